#pragma once
// The result moment on the returning menu: this run's score big where the run's score ended,
// then how it stands against the best (a new best is celebrated), the coins won and the blocks
// broken in the run. It takes the title's place until the next run's end replaces it. A row
// is kept free for more result buttons and a line for a rank.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "platform/Math.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Text;
}  // namespace eng

namespace sw {

struct RunResult {
  int64_t score = 0;  // rounded up, as the score label showed it
  int64_t best = 0;   // the best after this run, rounded up
  int coins = 0;
  int blocks = 0;
  bool newBest = false;
  bool celebrate = true;  // false when shown again after a Watch: celebrated once, still a new best
};

class RunResultView : public eng::Component {
 public:
  // Scene references. The view's own object holds them all and stays active; each label is
  // shown by the view.
  eng::Text* caption = nullptr;
  eng::Text* score = nullptr;
  eng::GameObject* newBestMark = nullptr;
  eng::Text* gap = nullptr;
  eng::Text* stats = nullptr;
  eng::Text* rankLine = nullptr;          // left empty here, for an online rank
  eng::GameObject* buttonsRow = nullptr;  // left empty here, for more result buttons
  eng::ParticleSystem* confetti = nullptr;
  // The title gives way to the result; the best score moves under it.
  eng::GameObject* title = nullptr;
  eng::GameObject* bestCaption = nullptr;
  eng::GameObject* bestScore = nullptr;
  eng::Vec2 bestCaptionResultAt;  // local positions while the result is shown
  eng::Vec2 bestScoreResultAt;
  // "{}" stands for the number; statsFormat has "{coins}" and "{blocks}", and their words in
  // the forms of `language` ("{coins?COIN|COINS}").
  std::string gapFormat = "{}";
  std::string tieText;
  std::string statsFormat = "{coins} {blocks}";
  std::string language = "en";

  static constexpr float kPulseScale = 1.25f;
  static constexpr float kPulseSeconds = 0.35f;
  static constexpr float kCelebrateAfterSeconds = 1.0f;

  void Awake() override;
  void Show(const RunResult& result);
  bool Shown() const { return shown_; }
  // The result's buttons wait while the menu comes back: they sit in the menu's circle, so on
  // the way they would cross the closing field. They come when the menu takes presses again.
  void HoldButtons(bool held);
  const RunResult& Last() const { return last_; }

 private:
  void SetShown(bool shown);
  eng::Routine Celebrate();
  static std::string Fill(std::string format, const char* slot, int64_t value);
  std::string Stats(const RunResult& result) const;

  bool shown_ = false;
  bool buttonsHeld_ = false;
  RunResult last_;
  eng::Vec2 bestCaptionMenuAt_;
  eng::Vec2 bestScoreMenuAt_;
};

}  // namespace sw
