#pragma once
// Stand-in for the share sheet: the text is written next to the image as shared_text.txt and
// handed to the clipboard (when the app gives one); each share is kept, and the last one stays
// open as a notice for the game to draw until it is closed.
#include <functional>
#include <string>
#include <vector>

#include "backend/local/LocalFileWriter.h"
#include "platform/Log.h"
#include "platform/ShareSheet.h"

namespace backend {

class LocalShareSheet : public eng::ShareSheet {
 public:
  using Clipboard = std::function<bool(const std::string& text)>;

  // The text file goes through files (one of its own when null).
  explicit LocalShareSheet(eng::Log& log, Clipboard clipboard = nullptr, eng::FileWriter* files = nullptr)
      : log_(log), clipboard_(std::move(clipboard)), files_(files != nullptr ? files : &ownFiles_) {}

  void Share(const std::string& imagePath, const std::string& subject, const std::string& text) override;
  const Shared* OpenNotice() const override { return noticeOpen_ ? &shares_.back() : nullptr; }
  void CloseNotice() override { noticeOpen_ = false; }

  int Shares() const { return static_cast<int>(shares_.size()); }
  const std::vector<Shared>& All() const { return shares_; }
  const std::string& LastImage() const { return shares_.empty() ? empty_ : shares_.back().imagePath; }
  const std::string& LastText() const { return shares_.empty() ? empty_ : shares_.back().text; }
  void SetClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }
  // The system's own sheet, where there is one (the browser's share with the picture file):
  // true when it took the share, and then no notice opens. One that fails later, after it took
  // it, shows the notice after all with OpenLastNotice.
  using SystemSheet = std::function<bool(const Shared& shared)>;
  void SetSystemSheet(SystemSheet sheet) { systemSheet_ = std::move(sheet); }
  void OpenLastNotice() { noticeOpen_ = !shares_.empty(); }

 private:
  eng::Log& log_;
  Clipboard clipboard_;
  LocalFileWriter ownFiles_;
  eng::FileWriter* files_;
  SystemSheet systemSheet_;
  std::vector<Shared> shares_;
  std::string empty_;
  bool noticeOpen_ = false;
};

}  // namespace backend
