#pragma once
// What the game asks of the operating system.
#include <string>

namespace eng {

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  // Lower-case ISO 639-1 code of the system language ("en", "ru", ...).
  virtual std::string Language() const = 0;
  virtual void OpenURL(const std::string& url) = 0;
  virtual std::string CacheFolder() const = 0;
  // The player plays by touch: hints speak of taps, not keys. The shell says so when it knows
  // (a finger has touched, or the command line asks for it).
  virtual bool TouchInput() const { return false; }
};

}  // namespace eng
