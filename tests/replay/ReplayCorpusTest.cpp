// Every input the replay fuzzer kept (tests/replay/corpus, grown by tools/fuzz-replay.sh) goes
// through the reader and the verifier again in every build: a crash or a hang found once stays
// found. The seeds are real recordings; the rest are the fuzzer's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "replay/HostileReplay.h"
#include "replay/Verifier.h"

namespace {

TEST(ReplayCorpus, EveryKeptInputIsReadOrRefusedWithAReason) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(SHARDWICK_REPLAY_CORPUS)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 3u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string why;
    test::FeedHostileReplay(bytes, &why);
    EXPECT_EQ(why, "");
    // A seed is a real recording: it verifies, or, once the game has moved on, it is refused
    // as another build's (record the seeds again then).
    if (file.filename().string().rfind("seed-", 0) == 0) {
      const replay::VerifyResult result = replay::Verify(bytes);
      EXPECT_TRUE(result.ok || result.error.find("game build") != std::string::npos) << result.error;
    }
  }
}

}  // namespace
