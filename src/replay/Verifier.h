#pragma once
// Checks a replay by playing it again: the game's own scene, headless, with no canvas, no
// sound and no services, stepped as fast as it goes from the start press to the run's end.
// What it reports comes from that playback, never from the replay's say-so. Links no SDL:
// the games server calls this.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

struct VerifyResult {
  bool ok = false;            // read, played, and every hash matched
  std::string error;          // why not, when not
  std::int64_t score = 0;     // rounded up, as the game shows it
  double scoreExact = 0;
  int lives = 0;
  std::uint64_t seed = 0;
  double seconds = 0;         // of the run, paused time included
  std::int64_t firstMismatchStep = -1;
  int breakWhite = 0, breakDebuff = 0, breakGold = 0, breakImmun = 0;
  bool lost = false;          // the run ended (rather than the recording stopping)
  std::int64_t steps = 0;
  std::int64_t coins = 0;     // won in the run
  // The playback's play-state hash after each second (what the recording's hashes are
  // compared with); for tables that set builds side by side.
  std::vector<std::uint32_t> hashes;
};

VerifyResult Verify(std::span<const std::uint8_t> bytes);
// base64url without padding, as a link carries a replay.
std::optional<std::vector<std::uint8_t>> DecodeText(std::string_view urlSafe);
std::string EncodeText(std::span<const std::uint8_t> bytes);
// The result as one line of JSON (what --verify prints); withHashes adds "hashes", the
// playback's per-second hashes as 8-digit hex.
std::string ToJson(const VerifyResult& result, bool withHashes = false);

}  // namespace replay
