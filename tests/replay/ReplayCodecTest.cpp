/*
 * Builds a synthetic five-minute replay and checks that the codec returns it unchanged and small
 * enough for a link, then that damaged, foreign or oversized input is refused. The same generated
 * run is the basis of most cases: a test copies it, alters one thing, encodes it again where
 * needed and looks for the reason in the error text. Base64url, the text form used in links, is
 * checked on its own.
 */
#include "replay/ReplayCodec.h"

#include <gtest/gtest.h>

#include "backend/local/PortableRandom.h"
#include "replay/Base64Url.h"
#include "replay/Verifier.h"

namespace {

using replay::Replay;
using replay::ReplayCodec;

// A good player's five minutes: 2.5 presses a second at uneven gaps, a pause, a hash a second.
Replay FiveMinutes() {
  backend::PortableRandom gaps(9);
  Replay r;
  r.seed = 0xFEDCBA9876543210ull;
  r.start = {true, 3, 8};
  uint32_t step = 0;
  const uint32_t end = 300 * replay::kStepsPerSecond;
  while (true) {
    step += static_cast<uint32_t>(gaps.Range(6, 90));  // 48 steps on average: 2.5 a second
    if (step >= end) break;
    r.presses.push_back({step, gaps.Range(0, 2) == 0 ? sw::PlayAction::Left : sw::PlayAction::Right});
  }
  // Each insert shifts what follows, so the old press 10 is at index 11 when Resume copies its
  // step. Pause shares press 9's step and Resume the next press's, which keeps the steps from ever
  // going backwards.
  r.presses.insert(r.presses.begin() + 10, {r.presses[9].step, sw::PlayAction::Pause});
  r.presses.insert(r.presses.begin() + 11, {r.presses[11].step, sw::PlayAction::Resume});
  r.steps = end;
  r.end = replay::RunEnd::Lost;
  // One hash per whole second, 300 here. Tripling a value of about 2^30 at most stays below 2^32,
  // so nothing wraps.
  for (uint32_t i = 0; i < end / replay::kStepsPerSecond; ++i) r.hashes.push_back(gaps.Range(0, 1 << 30) * 3u);
  r.endHash = 0xDEADBEEF;
  return r;
}

TEST(ReplayCodec, RoundTripsAndFitsALink) {
  const Replay r = FiveMinutes();
  const std::vector<uint8_t> bytes = ReplayCodec::Encode(r);
  std::string error;
  const auto back = ReplayCodec::Decode(bytes, &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, r);
  EXPECT_LE(bytes.size(), 3000u) << r.presses.size() << " presses";
  const std::string text = replay::EncodeText(bytes);
  // Four characters carry three bytes, so 3000 bytes would already make 4000 characters.
  EXPECT_LT(text.size(), 4000u);
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
  EXPECT_EQ(replay::DecodeText(text), bytes);
}

TEST(Base64Url, MatchesTheStandardAndRefusesWhatNoEncodingGives) {
  const std::string hello = "hello?>";
  const std::vector<uint8_t> bytes(hello.begin(), hello.end());
  EXPECT_EQ(replay::Base64Url::Encode(bytes), "aGVsbG8_Pg");
  // Lengths 0 to 7 cover the empty input and each remainder modulo three.
  for (size_t n = 0; n <= bytes.size(); ++n) {
    const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_EQ(replay::Base64Url::Decode(replay::Base64Url::Encode(part)), part);
  }
  // Refused in turn: padding, a plus sign, a lone character (six bits, less than a byte), a slash,
  // leftover bits that are not zero (the final 9 is 61, binary 111101, whose low two bits belong
  // to no byte), and a space.
  for (const char* bad : {"aGVsbG8_Pg==", "aGVsb+8", "a", "aGVsbG8/Pg", "aGVsbG9", "aGVs bG8"}) {
    EXPECT_FALSE(replay::Base64Url::Decode(bad).has_value()) << bad;
  }
}

// Another game's or another format's replay is refused by name, never played wrong.
TEST(ReplayCodec, RefusesOtherBuildsAndFormats) {
  std::vector<uint8_t> bytes = ReplayCodec::Encode(FiveMinutes());
  std::string error;
  std::vector<uint8_t> format = bytes;
  // The checksum is left stale here, yet the error must still name the version.
  format[4] = replay::kFormatVersion + 1;
  EXPECT_FALSE(ReplayCodec::Decode(format, &error));
  EXPECT_NE(error.find("format version"), std::string::npos) << error;
  Replay other = FiveMinutes();
  other.gameBuild = replay::kGameBuild + 1;
  EXPECT_FALSE(ReplayCodec::Decode(ReplayCodec::Encode(other), &error));
  EXPECT_NE(error.find("game build"), std::string::npos) << error;
  other = FiveMinutes();
  other.stepsPerSecond = 60;
  EXPECT_FALSE(ReplayCodec::Decode(ReplayCodec::Encode(other), &error));
  EXPECT_NE(error.find("steps a second"), std::string::npos) << error;
  EXPECT_FALSE(ReplayCodec::Decode(std::vector<uint8_t>{'P', 'K', 3, 4, 0, 0}, &error));
  EXPECT_EQ(error, "replay: not a Shardwick replay");
  const replay::VerifyResult result = replay::Verify(format);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("format version"), std::string::npos);
}

// Cut anywhere, or any one byte changed: a clear error, never a replay read wrong.
TEST(ReplayCodec, EveryCutAndEveryChangedByteIsAnError) {
  Replay small = FiveMinutes();
  small.presses.resize(30);
  small.steps = small.presses.back().step + 5;
  // The hash count has to follow the shortened run, one per whole second.
  small.hashes.resize(small.steps / replay::kStepsPerSecond);
  const std::vector<uint8_t> bytes = ReplayCodec::Encode(small);
  std::string error;
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(ReplayCodec::Decode(std::span(bytes).first(n), &error)) << n;
    EXPECT_FALSE(error.empty());
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::vector<uint8_t> changed = bytes;
    // The mask is not zero, so the byte really changes, and a CRC-32 catches any change confined
    // to one byte.
    changed[i] ^= 0x24;
    EXPECT_FALSE(ReplayCodec::Decode(changed, &error)) << "byte " << i;
  }
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(ReplayCodec::Decode(longer, &error));
}

// Counts that claim more than the input holds are refused before anything is reserved.
TEST(ReplayCodec, HugeCountsAndLongRunsAreRefused) {
  std::vector<uint8_t> head(ReplayCodec::Encode(Replay{}));
  head.resize(head.size() - 4 - 4 - 1 - 1 - 1 - 1);  // up to the press count
  std::vector<uint8_t> huge = head;
  // As a varint of seven bits a byte, nine 0xff and a 0x01 make 2^64 - 1.
  for (int i = 0; i < 9; ++i) huge.push_back(0xff);
  huge.push_back(0x01);
  std::string error;
  EXPECT_FALSE(ReplayCodec::Decode(huge, &error));
  EXPECT_NE(error.find("press count"), std::string::npos) << error;
  Replay endless;
  endless.steps = ReplayCodec::kMaxSteps + 1;
  // Hashes match the step count, leaving its size as the thing to refuse.
  endless.hashes.resize(endless.steps / replay::kStepsPerSecond);
  EXPECT_FALSE(ReplayCodec::Decode(ReplayCodec::Encode(endless), &error));
  EXPECT_NE(error.find("step count"), std::string::npos) << error;
  EXPECT_FALSE(ReplayCodec::Decode(std::vector<uint8_t>(ReplayCodec::kMaxBytes + 1, 0), &error));
}

}  // namespace
