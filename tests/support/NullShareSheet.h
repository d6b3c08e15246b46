#pragma once
// Share sheet double: keeps the last share.
#include <string>

#include "platform/ShareSheet.h"

namespace test {

class NullShareSheet : public eng::ShareSheet {
 public:
  int shares = 0;
  std::string imagePath, subject, text;
  void Share(const std::string& image, const std::string& subj, const std::string& body) override {
    ++shares;
    imagePath = image;
    subject = subj;
    text = body;
  }
};

}  // namespace test
