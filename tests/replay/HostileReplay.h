#pragma once
// What the fuzzer and the corpus test feed every input through: the reader as it is, the
// reader past the checksum (the checksum is put right first, so the fuzzer reaches the fields
// behind it), the link text, and a playback of whatever reads as a short replay. None of them
// may crash, hang or read out of bounds; a refusal must say why.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "replay/ReplayCodec.h"
#include "replay/Verifier.h"

namespace test {

// Replays up to this long are played too: enough for every rule of a run's start, short
// enough for thousands of inputs a second.
constexpr uint32_t kPlayedSteps = 6 * replay::kStepsPerSecond;

// false when the input got past the reader (a replay that reads), true when it was refused.
inline bool FeedHostileReplay(std::span<const uint8_t> input, std::string* why) {
  std::string error;
  bool refused = !replay::ReplayCodec::Decode(input, &error).has_value();
  if (refused && error.empty()) {
    *why = "refused without a reason";
    return refused;
  }
  std::vector<uint8_t> fixed(input.begin(), input.end());
  if (fixed.size() >= 4) {
    const uint32_t crc = replay::ReplayCodec::Crc32(std::span(fixed).first(fixed.size() - 4));
    for (int i = 0; i < 4; ++i) fixed[fixed.size() - 4 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
  }
  const auto replay = replay::ReplayCodec::Decode(fixed, &error);
  if (!replay && error.empty()) *why = "refused without a reason";
  if (replay) {
    // What reads must write back to the same bytes: nothing is read loosely.
    if (replay::ReplayCodec::Encode(*replay) != fixed) *why = "read back differently";
    if (replay->steps <= kPlayedSteps) {
      const replay::VerifyResult result = replay::Verify(fixed);
      if (!result.ok && result.error.empty()) *why = "failed without a reason";
    }
  }
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  if (const auto bytes = replay::DecodeText(text)) {
    if (replay::EncodeText(*bytes) != text) *why = "link text read back differently";
  }
  return refused;
}

}  // namespace test
