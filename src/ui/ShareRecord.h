#pragma once
// The pieces of a record share: the line about the best score, and the picture of the drawn
// frame written into the cache folder.
#include <string>

#include "platform/FileWriter.h"
#include "platform/Log.h"
#include "platform/ScreenCapture.h"

namespace sw {

class ShareRecord {
 public:
  static constexpr const char* kFileName = "shared_img.png";
  static constexpr const char* kSubject = "MyBestScore";

  // "My new record in #Shardwick is 1235 Can you surpass my record ;) ?": the best score
  // rounded up, in plain digits.
  static std::string Text(float bestScore);
  // Reads the drawn frame, encodes it as PNG and replaces cacheFolder/shared_img.png with it
  // through files. The path, or empty when a step failed (the reason goes to the log).
  static std::string SavePicture(eng::ScreenCapture& screen, eng::FileWriter& files, const std::string& cacheFolder,
                                 eng::Log* log);
};

}  // namespace sw
