#include "backend/local/LocalSystemInfo.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace backend {

LocalSystemInfo::LocalSystemInfo(const std::filesystem::path& dataDir, std::string langOverride, eng::Log& log)
    : log_(log), cache_(dataDir / "cache") {
  std::error_code ec;
  std::filesystem::create_directories(cache_, ec);
  if (ec) log_.Error("system: cannot create " + cache_.string() + ": " + ec.message());
  language_ = Normalize(langOverride);
  if (language_.empty()) language_ = SystemLanguage();
  if (language_.empty()) language_ = "en";
}

std::string LocalSystemInfo::Normalize(const std::string& locale) {
  if (locale.size() < 2) return "";
  const auto a = static_cast<unsigned char>(locale[0]);
  const auto b = static_cast<unsigned char>(locale[1]);
  if (!std::isalpha(a) || !std::isalpha(b)) return "";
  // "C" and "POSIX" say nothing about a language; three-letter codes are not ISO 639-1.
  if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) return "";
  return {static_cast<char>(std::tolower(a)), static_cast<char>(std::tolower(b))};
}

std::string LocalSystemInfo::SystemLanguage() {
  // Works without SDL_Init: on Linux SDL reads the locale variables itself.
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string first;
    if (locales[0].language != nullptr) first = Normalize(locales[0].language);
    SDL_free(locales);
    if (!first.empty()) return first;
  }
  const char* lang = std::getenv("LANG");
  return lang != nullptr ? Normalize(lang) : "";
}

void LocalSystemInfo::OpenURL(const std::string& url) {
  opened_.push_back(url);
  // SDL hands the address to the desktop's opener as one argument; nothing here builds a
  // command line from it.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_OpenURL(url.c_str()) == 0) {
    log_.Info("system: opened " + url);
    return;
  }
  log_.Info("system: would open " + url);
}

}  // namespace backend
