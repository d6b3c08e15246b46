#include "ui/ShareRecord.h"

#include <cmath>
#include <cstdint>
#include <string_view>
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

}  // namespace

std::string ShareRecord::Text(float bestScore) {
  return "My new record in #Shardwick is " + Digits(bestScore) + " Can you surpass my record ;) ?";
}

std::string ShareRecord::SavePicture(eng::ScreenCapture& screen, eng::FileWriter& files, const std::string& cacheFolder,
                                     eng::Log* log) {
  eng::ScreenCapture::Picture picture;
  if (!screen.ReadScreen(&picture)) return Fail(log, "the screen could not be read");
  std::vector<uint8_t> png;
  if (!screen.EncodePng(picture, &png)) return Fail(log, "the picture could not be encoded");
  if (cacheFolder.empty()) return Fail(log, "there is no cache folder");
  const std::string path = cacheFolder + (cacheFolder.back() == '/' ? "" : "/") + kFileName;
  // The writer puts it beside the old picture and renames it over, so a failed write never
  // leaves half a PNG where the last good one was.
  std::string why;
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  if (!files.Write(path, bytes, &why)) return Fail(log, why);
  return path;
}

}  // namespace sw
