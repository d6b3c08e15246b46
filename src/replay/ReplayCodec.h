#pragma once
// Replay bytes, both ways. Little-endian; lengths and step gaps as LEB128 varints:
//
//   "SWRP"  u8 format  varint build  varint stepsPerSecond  varint seed
//   u8 flags (bit 0: tutorial done)  u8 star skin  u8 tail skin
//   varint presses, each varint (gap << 3 | action), the gap counted from the press before
//   varint steps  u8 end  varint hashes, each u32  u32 end hash  u32 CRC-32 of all before it
//
// Reading treats the bytes as hostile: every length is checked against what is left and
// against the longest run the game would ever record, so a truncated, huge or random input
// gets a clear error in time proportional to its size, never a crash or a long loop.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "replay/Replay.h"

namespace replay {

class ReplayCodec {
 public:
  // A replay longer than the longest recording is refused: a verifier must not be held by it.
  static constexpr uint32_t kMaxSteps = kMaxRecordedSteps;
  static constexpr std::size_t kMaxBytes = 1u << 20;

  static std::vector<uint8_t> Encode(const Replay& replay);
  // The replay, or nothing with *error saying why.
  static std::optional<Replay> Decode(std::span<const uint8_t> bytes, std::string* error);
  static uint32_t Crc32(std::span<const uint8_t> bytes);
};

}  // namespace replay
