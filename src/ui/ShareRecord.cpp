#include "ui/ShareRecord.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace sw {

namespace {

std::string Digits(float value) {
  const double up = std::ceil(static_cast<double>(value));
  if (!(up > 0)) return "0";  // also NaN
  if (up >= 9.0e18) return std::to_string(INT64_MAX);
  return std::to_string(static_cast<int64_t>(up));
}

std::string Fail(eng::Log* log, const std::string& why) {
  if (log != nullptr) log->Error("share: " + why);
  return "";
}

// Written beside the old picture and renamed over it, so a failed write never leaves half a
// PNG where the last good one was.
bool Replace(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* why) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      *why = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    *why = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

std::string ShareRecord::Text(float bestScore) {
  return "My new record in #Shardwick is " + Digits(bestScore) + " Can you surpass my record ;) ?";
}

std::string ShareRecord::SavePicture(eng::ScreenCapture& screen, const std::string& cacheFolder, eng::Log* log) {
  eng::ScreenCapture::Picture picture;
  if (!screen.ReadScreen(&picture)) return Fail(log, "the screen could not be read");
  std::vector<uint8_t> png;
  if (!screen.EncodePng(picture, &png)) return Fail(log, "the picture could not be encoded");
  const std::filesystem::path path = std::filesystem::path(cacheFolder) / kFileName;
  std::string why;
  if (!Replace(path, png, &why)) return Fail(log, why);
  return path.string();
}

}  // namespace sw
