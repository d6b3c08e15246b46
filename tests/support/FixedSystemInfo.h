#pragma once
// System double: a chosen language, a fixed cache folder, and the addresses asked to open.
#include <string>
#include <vector>

#include "platform/SystemInfo.h"

namespace test {

class FixedSystemInfo : public eng::SystemInfo {
 public:
  std::string language = "en";
  std::string cacheFolder = "/tmp";
  std::vector<std::string> opened;
  bool touch = false;
  bool TouchInput() const override { return touch; }
  std::string Language() const override { return language; }
  void OpenURL(const std::string& url) override { opened.push_back(url); }
  std::string CacheFolder() const override { return cacheFolder; }
};

}  // namespace test
