#pragma once
// What the game asks of the system, answered on the desktop: language from an override, the
// system's preferred locales or $LANG; links handed to the desktop's browser through SDL (never
// a shell), every one of them recorded; a cache folder in the data folder.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SystemInfo.h"

namespace backend {

class LocalSystemInfo : public eng::SystemInfo {
 public:
  // langOverride: empty to ask the system.
  LocalSystemInfo(const std::filesystem::path& dataDir, std::string langOverride, eng::Log& log);

  std::string Language() const override { return language_; }
  void OpenURL(const std::string& url) override;
  std::string CacheFolder() const override { return cache_.string(); }
  bool TouchInput() const override { return touch_; }
  void SetTouchInput(bool touch) { touch_ = touch; }

  // "pt_BR.UTF-8" -> "pt"; empty when the text does not start with two letters.
  static std::string Normalize(const std::string& locale);
  const std::string& LastUrl() const { return opened_.empty() ? empty_ : opened_.back(); }
  // Every address asked to open, in order, whether or not a browser took it.
  const std::vector<std::string>& OpenedUrls() const { return opened_; }

 private:
  static std::string SystemLanguage();

  eng::Log& log_;
  std::filesystem::path cache_;
  std::string language_;
  std::vector<std::string> opened_;
  std::string empty_;
  bool touch_ = false;
};

}  // namespace backend
