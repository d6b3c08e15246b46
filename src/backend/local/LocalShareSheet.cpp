/*
 * Writes the text file first, then tries the clipboard and the system's sheet, and records the
 * share whatever each of them returned.
 */
#include "backend/local/LocalShareSheet.h"

#include <filesystem>

namespace backend {

void LocalShareSheet::Share(const std::string& imagePath, const std::string& subject, const std::string& text) {
  Shared shared{imagePath, subject, text, "", false};
  const std::filesystem::path textPath = std::filesystem::path(imagePath).parent_path() / "shared_text.txt";
  std::string error;
  if (files_->Write(textPath.string(), subject + "\n" + text + "\n", &error)) {
    shared.textPath = textPath.string();
  } else {
    log_.Error("share: " + error);
  }
  shared.copied = clipboard_ && clipboard_(text);
  // The sheet gets the record with textPath and copied already settled; textPath is empty when the
  // write failed.
  shared.systemSheet = systemSheet_ && systemSheet_(shared);
  log_.Info("share: " + imagePath + (shared.textPath.empty() ? "" : " with " + shared.textPath) +
            (shared.copied ? " (text copied to the clipboard)" : "") + (shared.systemSheet ? " through the system's sheet" : ""));
  noticeOpen_ = !shared.systemSheet;
  // May reallocate shares_, so a pointer from an earlier OpenNotice must not be kept across this
  // call.
  shares_.push_back(std::move(shared));
}

}  // namespace backend
