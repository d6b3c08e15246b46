#pragma once
// A stand-in for the replay verifier in this test program only (the shipped server never has
// it): a "replay" here is the text "t-SEED-SCORE-MILLISECONDS" and reproduces exactly that.
#include "services/ScoreVerifier.h"

#include <cstdio>
#include <string>

namespace servertest {

class TestVerifier : public server::ScoreVerifier {
 public:
  server::VerifyOutcome Verify(std::string_view text) override {
    unsigned long long seed = 0, score = 0, ms = 0;
    char tail = 0;
    std::string copy(text.substr(0, 100));
    if (std::sscanf(copy.c_str(), "t-%llu-%llu-%llu%c", &seed, &score, &ms, &tail) != 3)
      return {server::VerifyOutcome::Status::Invalid, "not a test replay", 0, 0, 0};
    return {server::VerifyOutcome::Status::Reproduced, "", std::int64_t(score), seed, double(ms) / 1000.0};
  }
  std::optional<double> Length(std::string_view text) override {
    server::VerifyOutcome o = Verify(text);
    if (o.status != server::VerifyOutcome::Status::Reproduced) return std::nullopt;
    return o.seconds;
  }
  static std::string Replay(std::uint64_t seed, std::int64_t score, std::int64_t ms = 0) {
    return "t-" + std::to_string(seed) + "-" + std::to_string(score) + "-" + std::to_string(ms);
  }
};

}  // namespace servertest
