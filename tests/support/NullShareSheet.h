#pragma once
// Share sheet double: keeps the last share, and keeps it open as a notice until closed.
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
    last_ = {image, subj, body, "", false};
    open_ = true;
  }
  const Shared* OpenNotice() const override { return open_ ? &last_ : nullptr; }
  void CloseNotice() override { open_ = false; }

 private:
  Shared last_;
  bool open_ = false;
};

}  // namespace test
