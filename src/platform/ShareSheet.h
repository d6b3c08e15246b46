#pragma once
// The platform's share sheet.
#include <string>

namespace eng {

class ShareSheet {
 public:
  struct Shared {
    std::string imagePath, subject, text;
    std::string textPath;     // where a sheet that keeps the text beside the picture put it
    bool copied = false;      // the text went to the clipboard
    bool systemSheet = false;  // the system's own sheet took it, picture and all
  };
  virtual ~ShareSheet() = default;
  virtual void Share(const std::string& imagePath, const std::string& subject, const std::string& text) = 0;
  // A sheet that the game draws for it (the local stand-in) keeps its last share on screen as
  // a notice until it is closed; a real sheet shows itself and answers null.
  virtual const Shared* OpenNotice() const { return nullptr; }
  virtual void CloseNotice() {}
};

}  // namespace eng
