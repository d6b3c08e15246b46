#include "backend/local/LocalShareSheet.h"

#include <filesystem>
#include <fstream>

namespace backend {

void LocalShareSheet::Share(const std::string& imagePath, const std::string& subject, const std::string& text) {
  ++shares_;
  lastImage_ = imagePath;
  lastText_ = text;
  const std::filesystem::path textPath = std::filesystem::path(imagePath).parent_path() / "shared_text.txt";
  std::ofstream out(textPath, std::ios::binary | std::ios::trunc);
  out << subject << "\n" << text << "\n";
  if (!out) log_.Error("share: cannot write " + textPath.string());
  const bool copied = clipboard_ && clipboard_(text);
  log_.Info("share: " + imagePath + " with " + textPath.string() + (copied ? " (text copied to the clipboard)" : ""));
}

}  // namespace backend
