// The game's own verifier behind the score service's interface, when this build has it.
#include "services/ScoreVerifier.h"

#if SHARDWICK_SERVER_HAS_VERIFIER
#include "replay/ReplayCodec.h"
#include "replay/Verifier.h"

#include <mutex>

namespace server {

namespace {

class ReplayVerifier : public ScoreVerifier {
 public:
  VerifyOutcome Verify(std::string_view replayText) override {
    auto bytes = replay::DecodeText(replayText);
    if (!bytes) return {VerifyOutcome::Status::Invalid, "the replay is not valid text", 0, 0, 0};
    replay::VerifyResult result;
    {
      // The game's controllers live in per-class statics: one playback at a time in a process.
      static std::mutex oneAtATime;
      std::lock_guard lock(oneAtATime);
      result = replay::Verify(*bytes);
    }
    if (!result.ok) {
      std::string message = result.error.empty() ? "the replay does not play back" : result.error;
      // Read whole but played another way than it recorded: the run is not what it claims.
      if (result.firstMismatchStep >= 0) {
        message += " (first mismatch at step " + std::to_string(result.firstMismatchStep) + ")";
        return {VerifyOutcome::Status::Mismatch, message, 0, 0, 0};
      }
      return {VerifyOutcome::Status::Invalid, message, 0, 0, 0};
    }
    return {VerifyOutcome::Status::Reproduced, "", result.score, result.seed, result.seconds};
  }
};

}  // namespace

std::unique_ptr<ScoreVerifier> MakeBuiltInVerifier() { return std::make_unique<ReplayVerifier>(); }

// The reader is the game's own, made for hostile input: it runs in the server's process.
std::optional<double> ScoreVerifier::ReplayLength(std::string_view replayText) {
  auto bytes = replay::DecodeText(replayText);
  if (!bytes) return std::nullopt;
  const std::optional<replay::Replay> r = replay::ReplayCodec::Decode(*bytes, nullptr);
  if (!r || r->stepsPerSecond == 0) return std::nullopt;
  return static_cast<double>(r->steps) / r->stepsPerSecond;
}

}  // namespace server
#else
namespace server {

std::unique_ptr<ScoreVerifier> MakeBuiltInVerifier() { return std::make_unique<UnavailableVerifier>(); }

std::optional<double> ScoreVerifier::ReplayLength(std::string_view) { return std::nullopt; }

}  // namespace server
#endif
