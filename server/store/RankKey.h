#pragma once
// The order of a board: higher score first, then who reached it first (lower seq). Packed into
// one double for Redis: 22 bits of score above 31 bits of reversed seq stay exact in 53 bits.
#include <cstdint>
#include <tuple>

namespace server {

struct RankKey {
  std::int64_t score = 0;
  std::int64_t seq = 0;

  static constexpr std::int64_t maxScore = (std::int64_t{1} << 22) - 1;
  static constexpr std::int64_t maxSeq = (std::int64_t{1} << 31) - 1;

  // Ascending order of this comparison is the board's order.
  bool operator<(const RankKey& other) const {
    return std::tuple(-score, seq) < std::tuple(-other.score, other.seq);
  }
  bool operator==(const RankKey&) const = default;

  double Packed() const { return double(score) * double(maxSeq + 1) + double(maxSeq - seq); }
  static RankKey Unpack(double packed) {
    auto whole = static_cast<std::int64_t>(packed);
    return {whole / (maxSeq + 1), maxSeq - whole % (maxSeq + 1)};
  }
};

}  // namespace server
