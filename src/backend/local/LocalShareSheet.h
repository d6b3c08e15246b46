#pragma once
// Stand-in for the share sheet: the text is written next to the image as shared_text.txt and
// handed to the clipboard (when the app gives one), and kept for an overlay to show.
#include <functional>
#include <string>

#include "platform/Log.h"
#include "platform/ShareSheet.h"

namespace backend {

class LocalShareSheet : public eng::ShareSheet {
 public:
  using Clipboard = std::function<bool(const std::string& text)>;

  explicit LocalShareSheet(eng::Log& log, Clipboard clipboard = nullptr) : log_(log), clipboard_(std::move(clipboard)) {}

  void Share(const std::string& imagePath, const std::string& subject, const std::string& text) override;

  int Shares() const { return shares_; }
  const std::string& LastImage() const { return lastImage_; }
  const std::string& LastText() const { return lastText_; }
  void SetClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }

 private:
  eng::Log& log_;
  Clipboard clipboard_;
  std::string lastImage_, lastText_;
  int shares_ = 0;
};

}  // namespace backend
