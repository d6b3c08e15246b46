/*
 * Plays a decoded replay through a fresh scene while a second recorder listens, then compares the
 * new recording with the one supplied. Verify decodes, builds the scene, hooks a Playback to the
 * core as its listener, presses start and steps until the run ends or the recorded length is
 * reached. Score and counts are captured at that moment and the rest is filled in afterwards.
 * FirstMismatch decides the verdict, and ToJson turns the result into text.
 */
#include "replay/Verifier.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/GameCore.h"
#include "replay/Base64Url.h"
#include "replay/Player.h"
#include "replay/Recorder.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayScene.h"
#include "scene/MainScene.h"

namespace replay {

namespace {

// Records the playback as the game records a run, and keeps the run's result as it ends
// (the game clears score and counts right after).
class Playback : public sw::PlayListener {
 public:
  explicit Playback(ReplayScene& rs) : recorder(rs.scene(), rs.play()) {}
  void RunStarted() override { recorder.RunStarted(); }
  void Applied(sw::PlayAction action) override { recorder.Applied(action); }
  // Copies the result before passing the event on, since the core's counters are readable only
  // until the run has finished ending. A run cut off by its recorded length never comes here, so
  // lost stays false for it.
  void RunEnding(const sw::GameCore& core) override {
    Take(core, result);
    result.lost = true;
    recorder.RunEnding(core);
  }
  static void Take(const sw::GameCore& core, VerifyResult& r) {
    r.scoreExact = core.score;
    // A fractional score rounds up: 12.2 gives 13, while 12.0 stays 12.
    r.score = static_cast<std::int64_t>(std::ceil(static_cast<double>(core.score)));
    r.lives = core.lives;
    r.breakWhite = core.breakWhiteBlock;
    r.breakDebuff = core.breakDebuffBlock;
    r.breakGold = core.breakGoldBlock;
    r.breakImmun = core.breakImmunBlock;
  }
  Recorder recorder;
  VerifyResult result;
};

// The first step at which the playback and the recording part; -1 when they agree.
std::int64_t FirstMismatch(const Replay& want, const Replay& got) {
  // Several checks may each name a step, and note keeps the smallest, so their order does not
  // matter.
  std::int64_t first = -1;
  auto note = [&first](std::int64_t step) {
    if (first < 0 || step < first) first = step;
  };
  const std::size_t n = std::min(want.hashes.size(), got.hashes.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (want.hashes[i] != got.hashes[i]) {
      // Hash i is taken at the end of second i + 1, so at 60 steps per second a difference in hash
      // 2 reports step 180. The playbacks may have parted up to a second earlier; a differing
      // press can bring the answer down.
      note(static_cast<std::int64_t>((i + 1) * want.stepsPerSecond));
      break;
    }
  }
  const std::size_t presses = std::min(want.presses.size(), got.presses.size());
  for (std::size_t i = 0; i < presses; ++i) {
    if (!(want.presses[i] == got.presses[i])) {
      note(std::min(want.presses[i].step, got.presses[i].step));
      break;
    }
  }
  // When one list is longer, its first press without a partner marks the parting.
  if (want.presses.size() != got.presses.size()) {
    const std::size_t i = presses;
    note(i < want.presses.size() ? want.presses[i].step : got.presses[i].step);
  }
  if (want.steps != got.steps || want.end != got.end || want.endHash != got.endHash) {
    note(std::min(want.steps, got.steps));
  }
  return first;
}

}  // namespace

VerifyResult Verify(std::span<const std::uint8_t> bytes) {
  VerifyResult out;
  std::string error;
  const std::optional<Replay> replay = ReplayCodec::Decode(bytes, &error);
  // A replay that cannot be decoded leaves the other fields at their defaults, firstMismatchStep
  // at -1 included, so callers must test ok rather than the step.
  if (!replay) {
    out.error = error;
    return out;
  }
  out.seed = replay->seed;
  ReplayScene rs(*replay);
  Playback playback(rs);
  sw::GameCore* core = sw::GameCore::instance;
  if (core == nullptr) {
    out.error = "replay: the game did not build";
    return out;
  }
  // Has to be set before the start press: RunStarted reaches the recorder through it, and the
  // check below expects recording to be on.
  core->playListener = &playback;
  const int coinsAtStart = core->money;
  if (!sw::PressStart(rs.scene()) || !playback.recorder.Recording()) {
    out.error = "replay: the run did not start";
    return out;
  }
  Player player(*replay);
  Recorder& recorder = playback.recorder;
  for (uint32_t step = 0;; ++step) {
    player.BeforeStep(rs.scene(), step);
    // The presses just delivered may themselves have ended the run, in which case there is nothing
    // left to step.
    if (!recorder.Recording()) break;
    // A lost run ended in the tick of its last step; a stopped one before it.
    if (step > replay->steps || (step == replay->steps && replay->end == RunEnd::Stopped)) {
      Playback::Take(*core, playback.result);
      recorder.Stop();
      break;
    }
    rs.Step();
    recorder.AfterStep();
    if (!recorder.Recording()) break;
  }
  core->playListener = nullptr;
  // Each way out of the loop leaves the recorder finished, which is what makes its last recording
  // available here.
  const Replay& got = *recorder.Last();
  VerifyResult result = playback.result;
  result.seed = replay->seed;
  result.steps = got.steps;
  result.seconds = static_cast<double>(got.steps) / replay->stepsPerSecond;
  result.coins = static_cast<std::int64_t>(core->money) - coinsAtStart;
  result.hashes = got.hashes;
  result.firstMismatchStep = FirstMismatch(*replay, got);
  result.ok = result.firstMismatchStep < 0;
  if (!result.ok) result.error = "replay: the playback parts from the recording at step " + std::to_string(result.firstMismatchStep);
  return result;
}

std::optional<std::vector<std::uint8_t>> DecodeText(std::string_view urlSafe) { return Base64Url::Decode(urlSafe); }

std::string EncodeText(std::span<const std::uint8_t> bytes) { return Base64Url::Encode(bytes); }

std::string ToJson(const VerifyResult& r, bool withHashes) {
  nlohmann::json j;
  j["ok"] = r.ok;
  if (!r.error.empty()) j["error"] = r.error;
  j["score"] = r.score;
  j["scoreExact"] = r.scoreExact;
  j["lives"] = r.lives;
  j["seed"] = r.seed;
  j["seconds"] = r.seconds;
  j["steps"] = r.steps;
  j["lost"] = r.lost;
  j["coins"] = r.coins;
  j["firstMismatchStep"] = r.firstMismatchStep;
  j["breaks"] = {{"white", r.breakWhite}, {"debuff", r.breakDebuff}, {"gold", r.breakGold}, {"immun", r.breakImmun}};
  if (withHashes) {
    nlohmann::json list = nlohmann::json::array();
    char hex[9];
    for (const std::uint32_t h : r.hashes) {
      // Eight digits and the terminator fill the buffer exactly; leading zeros are kept, so 0x1f
      // becomes 0000001f.
      std::snprintf(hex, sizeof hex, "%08x", h);
      list.push_back(hex);
    }
    j["hashes"] = list;
  }
  return j.dump();
}

}  // namespace replay
