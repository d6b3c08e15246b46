#pragma once
// A random stream that gives the same numbers on every compiler, standard library and CPU:
// PCG32 words mapped onto ranges with integer arithmetic only (Lemire's multiply-and-reject),
// never std::uniform_*_distribution, whose algorithm differs between libstdc++ and libc++.
#include <cstdint>
#include <functional>

#include "platform/Random.h"

namespace backend {

class PortableRandom : public eng::Random {
 public:
  explicit PortableRandom(uint64_t seed, uint64_t stream = 0) { Reseed(seed, stream); }
  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;

  void Reseed(uint64_t seed, uint64_t stream = 0);
  uint32_t NextWord();
  // Words taken since the last reseed: part of a run's play-state hash.
  uint64_t Draws() const { return draws_; }

  // Uniform in [0, n) from one or more words; n = 0 gives 0.
  uint32_t Below(uint32_t n);
  // Maps the top 24 bits of a word onto [min, max]: 0 gives min, the largest gives max.
  static float Scale(uint32_t word, float minInclusive, float maxInclusive);
  // A 64-bit mix (SplitMix64's finaliser): derives independent seeds from one.
  static uint64_t Mix(uint64_t x);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
  uint64_t draws_ = 0;
};

// The play stream: each run is laid out from its own seed, worked out from the session's seed
// and the run's number, or handed in for the next run (a server's ticket).
class RunRandom : public PortableRandom {
 public:
  explicit RunRandom(uint64_t sessionSeed) : PortableRandom(SeedOfRun(sessionSeed, 0)), session_(sessionSeed) {}
  void BeginRun() override;
  // Asked at each run's start, before its seed is chosen: may hand in the seed (a ticket's).
  std::function<void()> beforeRun;
  // The next run (only) is laid out from this seed instead.
  void SetNextRunSeed(uint64_t seed) { next_ = seed; hasNext_ = true; }
  // The seed of the run laid out last (0 before the first).
  uint64_t RunSeed() const { return runSeed_; }
  int RunNumber() const { return run_; }
  static uint64_t SeedOfRun(uint64_t sessionSeed, int run);

 private:
  uint64_t session_;
  uint64_t next_ = 0;
  bool hasNext_ = false;
  uint64_t runSeed_ = 0;
  int run_ = 0;
};

// The streams a session hands the scene: play (per run), cosmetics (sound variants, flying
// pieces) and the collection (chests), so a chest or a sound never moves a run's blocks.
struct SessionRandom {
  explicit SessionRandom(uint64_t sessionSeed)
      : play(sessionSeed), cosmetics(sessionSeed, 2), collection(sessionSeed, 3) {}
  RunRandom play;
  PortableRandom cosmetics;
  PortableRandom collection;
};

}  // namespace backend
