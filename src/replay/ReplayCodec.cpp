/*
 * Writes a Replay as compact bytes and reads it back, refusing damaged input with a message.
 * Encode lays out header, presses, end and checksum; Decode walks the same order through one
 * Reader, so a change to either must be mirrored in the other, and a new layout needs a new
 * kFormatVersion. Failure travels two ways: Reader keeps the first damage it meets, while
 * ReadHeader writes straight to the error text when the data belongs to another format, build or
 * step rate.
 */
#include "replay/ReplayCodec.h"

#include <array>

namespace replay {

namespace {

constexpr std::array<uint8_t, 4> kMagic = {'S', 'W', 'R', 'P'};

// Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02.
void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads from a span; the first failure sticks and names what was being read.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  std::size_t Left() const { return bytes_.size() - at_; }
  std::size_t At() const { return at_; }

  // After a failure this returns 0 and moves no further, so callers may read several fields and
  // test Ok() once.
  uint8_t U8(const char* what) {
    if (!Ok()) return 0;
    if (Left() < 1) return Fail(what), 0;
    return bytes_[at_++];
  }
  uint32_t U32(const char* what) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8(what)) << (8 * i);
    return v;
  }
  // At most ten bytes; a longer run of continuation bits, bits past 64, or a number written
  // longer than it needs (a last byte of 0) is damage: every replay has one spelling, so
  // equal runs are equal bytes.
  uint64_t Varint(const char* what) {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = U8(what);
      if (!Ok()) return 0;
      if (shift == 63 && b > 1) break;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) {
        if (b == 0 && shift > 0) break;
        return v;
      }
    }
    Fail(what, "is not a valid number");
    return 0;
  }
  uint64_t Bounded(const char* what, uint64_t max) {
    const uint64_t v = Varint(what);
    if (Ok() && v > max) Fail(what, "is out of range");
    return Ok() ? v : 0;
  }
  void Fail(const char* what, const char* how = "is cut short") {
    if (Ok()) error_ = std::string("replay: ") + what + " " + how + " (at byte " + std::to_string(at_) + ")";
  }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t at_ = 0;
  std::string error_;
};

// The order matters: format, build and step rate are judged before the fields that depend on them
// are read, so a replay from another build is named as such rather than as damaged.
void ReadHeader(Reader& in, Replay& r, std::string* error) {
  for (uint8_t m : kMagic) {
    // Input that ends here reads as 0 and differs too; the Ok() test leaves that case to the
    // cut-short message.
    if (in.U8("the header") != m && in.Ok()) {
      *error = "replay: not a Shardwick replay";
      return;
    }
  }
  const uint8_t format = in.U8("the format version");
  if (in.Ok() && format != kFormatVersion) {
    *error = "replay: format version " + std::to_string(format) + " is not this game's (" +
             std::to_string(kFormatVersion) + ")";
    return;
  }
  r.gameBuild = static_cast<uint32_t>(in.Bounded("the game build", UINT32_MAX));
  if (in.Ok() && r.gameBuild != kGameBuild) {
    *error = "replay: recorded by game build " + std::to_string(r.gameBuild) + ", this is build " +
             std::to_string(kGameBuild) + ": its runs play differently";
    return;
  }
  r.stepsPerSecond = static_cast<uint32_t>(in.Bounded("the step rate", UINT32_MAX));
  if (in.Ok() && r.stepsPerSecond != kStepsPerSecond) {
    *error = "replay: " + std::to_string(r.stepsPerSecond) + " steps a second, this game steps " +
             std::to_string(kStepsPerSecond);
    return;
  }
  r.seed = in.Varint("the seed");
  const uint8_t flags = in.U8("the starting state");
  r.start.tutorialDone = (flags & 1) != 0;
  r.start.indexSprite = in.U8("the star skin");
  r.start.indexTail = in.U8("the tail skin");
  // Only bit 0 of flags has a meaning; other bits are refused, so one state keeps one spelling.
  if (in.Ok() && (flags > 1 || r.start.indexSprite > 8 || r.start.indexTail > 8)) in.Fail("the starting state", "is out of range");
}

void ReadPresses(Reader& in, Replay& r) {
  // Each press takes at least a byte, so the count cannot pass what is left.
  const uint64_t count = in.Bounded("the press count", in.Left());
  r.presses.reserve(static_cast<std::size_t>(count));
  uint64_t step = 0;
  for (uint64_t i = 0; i < count && in.Ok(); ++i) {
    const uint64_t word = in.Varint("a press");
    const uint64_t action = word & ((1u << kActionBits) - 1);
    // The low three bits are the action, the rest the steps since the press before: 82 is action
    // 2, ten steps on.
    step += word >> kActionBits;
    if (!in.Ok()) break;
    if (action >= static_cast<uint64_t>(sw::kPlayActionCount)) return in.Fail("a press", "has an unknown action");
    if (step > ReplayCodec::kMaxSteps) return in.Fail("a press", "is past the longest run");
    r.presses.push_back({static_cast<uint32_t>(step), static_cast<sw::PlayAction>(action)});
  }
}

void ReadEnd(Reader& in, Replay& r) {
  r.steps = static_cast<uint32_t>(in.Bounded("the step count", ReplayCodec::kMaxSteps));
  // A press at r.steps itself is allowed: it can end the run before that step is played.
  if (in.Ok() && !r.presses.empty() && r.presses.back().step > r.steps) return in.Fail("a press", "is after the end");
  const uint8_t end = in.U8("the end");
  if (in.Ok() && end > 1) return in.Fail("the end", "is out of range");
  r.end = static_cast<RunEnd>(end);
  // 300 steps at 120 a second call for exactly 2 hashes. The divisor cannot be 0, because
  // ReadHeader lets only kStepsPerSecond through.
  const uint64_t hashes = in.Bounded("the hash count", r.steps / r.stepsPerSecond);
  if (in.Ok() && hashes != r.steps / r.stepsPerSecond) return in.Fail("the hash count", "does not match the steps");
  if (in.Ok() && in.Left() < hashes * 4) return in.Fail("the hashes");
  r.hashes.reserve(static_cast<std::size_t>(hashes));
  for (uint64_t i = 0; i < hashes && in.Ok(); ++i) r.hashes.push_back(in.U32("the hashes"));
  r.endHash = in.U32("the end hash");
}

}  // namespace

// The common reflected CRC-32, bit by bit: 0u - (crc & 1u) is all ones when the low bit is set, so
// the polynomial is mixed in only then.
uint32_t ReplayCodec::Crc32(std::span<const uint8_t> bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::vector<uint8_t> ReplayCodec::Encode(const Replay& r) {
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  out.push_back(kFormatVersion);
  PutVarint(out, r.gameBuild);
  PutVarint(out, r.stepsPerSecond);
  PutVarint(out, r.seed);
  out.push_back(r.start.tutorialDone ? 1 : 0);
  out.push_back(r.start.indexSprite);
  out.push_back(r.start.indexTail);
  PutVarint(out, r.presses.size());
  uint32_t last = 0;
  for (const Press& p : r.presses) {
    // Presses must be in step order, or the unsigned difference wraps. Gaps below 16 steps fit one
    // byte: (15 << 3) | 7 is 127.
    PutVarint(out, (static_cast<uint64_t>(p.step - last) << kActionBits) | static_cast<uint64_t>(p.action));
    last = p.step;
  }
  PutVarint(out, r.steps);
  out.push_back(static_cast<uint8_t>(r.end));
  PutVarint(out, r.hashes.size());
  for (uint32_t h : r.hashes) PutU32(out, h);
  PutU32(out, r.endHash);
  // Crc32 runs before PutU32 appends, so it covers every byte but its own four.
  PutU32(out, Crc32(out));
  return out;
}

std::optional<Replay> ReplayCodec::Decode(std::span<const uint8_t> bytes, std::string* error) {
  std::string ignored;
  // The text doubles as a flag below: ReadHeader's refusal shows as a non-empty string, so it
  // needs a place to go and must start empty.
  if (error == nullptr) error = &ignored;
  error->clear();
  if (bytes.size() > kMaxBytes) {
    *error = "replay: larger than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  Replay r;
  Reader in(bytes);
  ReadHeader(in, r, error);
  if (!error->empty()) return std::nullopt;
  if (in.Ok()) ReadPresses(in, r);
  if (in.Ok()) ReadEnd(in, r);
  // Marks the end of what the checksum covers, before the checksum itself is read.
  const std::size_t body = in.At();
  const uint32_t crc = in.U32("the checksum");
  if (!in.Ok()) {
    *error = in.Error();
    return std::nullopt;
  }
  if (in.Left() != 0) {
    *error = "replay: " + std::to_string(in.Left()) + " bytes after the end";
    return std::nullopt;
  }
  if (crc != Crc32(bytes.first(body))) {
    *error = "replay: damaged (checksum does not match)";
    return std::nullopt;
  }
  return r;
}

}  // namespace replay
