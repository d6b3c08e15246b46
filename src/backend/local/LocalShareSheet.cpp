#include "backend/local/LocalShareSheet.h"

#include <filesystem>
#include <fstream>

namespace backend {

void LocalShareSheet::Share(const std::string& imagePath, const std::string& subject, const std::string& text) {
  Shared shared{imagePath, subject, text, "", false};
  const std::filesystem::path textPath = std::filesystem::path(imagePath).parent_path() / "shared_text.txt";
  std::ofstream out(textPath, std::ios::binary | std::ios::trunc);
  out << subject << "\n" << text << "\n";
  out.close();
  if (out) {
    shared.textPath = textPath.string();
  } else {
    log_.Error("share: cannot write " + textPath.string());
  }
  shared.copied = clipboard_ && clipboard_(text);
  shared.systemSheet = systemSheet_ && systemSheet_(shared);
  log_.Info("share: " + imagePath + (shared.textPath.empty() ? "" : " with " + shared.textPath) +
            (shared.copied ? " (text copied to the clipboard)" : "") + (shared.systemSheet ? " through the system's sheet" : ""));
  noticeOpen_ = !shared.systemSheet;
  shares_.push_back(std::move(shared));
}

}  // namespace backend
