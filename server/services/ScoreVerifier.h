#pragma once
// What the score service asks of a replay: played through the game's own simulation, what did
// it end on. Kept behind this interface so the service does not know how replays are played.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct VerifyOutcome {
  // Invalid: not a replay this build can read. Mismatch: read, but its playback went another
  // way than it recorded.
  enum class Status { Reproduced, Invalid, Mismatch, Unavailable };
  Status status = Status::Unavailable;
  std::string message;
  std::int64_t score = 0;  // the run's score rounded up
  std::uint64_t seed = 0;
  double seconds = 0;  // the run's own length of play
};

class ScoreVerifier {
 public:
  virtual ~ScoreVerifier() = default;
  // `replayText` is the replay's URL-safe text form; hostile input.
  virtual VerifyOutcome Verify(std::string_view replayText) = 0;
  // The run's length of play as the replay's header states it, read without playing it: a
  // claim too long for its ticket is refused before it costs a playback. Nullopt when the text
  // cannot be read (the playback then says why).
  virtual std::optional<double> Length(std::string_view replayText) { return ReplayLength(replayText); }
  static std::optional<double> ReplayLength(std::string_view replayText);
};

// Refuses every score: no score is ever taken without being played back.
class UnavailableVerifier : public ScoreVerifier {
 public:
  VerifyOutcome Verify(std::string_view) override {
    return {VerifyOutcome::Status::Unavailable, "the replay verifier is not built into this server", 0, 0, 0};
  }
};

// The verifier this build was made with.
std::unique_ptr<ScoreVerifier> MakeBuiltInVerifier();

}  // namespace server
