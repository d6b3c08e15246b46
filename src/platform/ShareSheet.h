#pragma once
// The platform's share sheet.
#include <string>

namespace eng {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Share(const std::string& imagePath, const std::string& subject, const std::string& text) = 0;
};

}  // namespace eng
