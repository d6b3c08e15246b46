/*
 * Writes the run's lead over the ghost's score, or its distance behind, into the label on each
 * update. With no run, ghost or label it hides the text and forgets the last number.
 */
#include "ui/RunGhost.h"

#include <cmath>

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "ui/Strings.h"

namespace sw {

void RunGhost::Show(bool shown) {
  if (label != nullptr && label->gameObject()->ActiveSelf() != shown) label->gameObject()->SetActive(shown);
}

void RunGhost::Update(float dt) {
  (void)dt;
  eng::Replays* replays = scene().platform().replays;
  const GameCore* core = GameCore::instance;
  const std::optional<float> ghost = replays != nullptr && core != nullptr && core->isStartGame ? replays->GhostScore()
                                                                                               : std::nullopt;
  if (!ghost || label == nullptr) {
    Show(false);
    // No real score difference equals this value, so the next one is always written.
    shown_ = INT64_MIN;
    return;
  }
  // Each score is rounded up before subtracting: 10.2 against 7.9 gives 11 - 8 = 3.
  const int64_t ahead = static_cast<int64_t>(std::ceil(static_cast<double>(core->score))) -
                        static_cast<int64_t>(std::ceil(static_cast<double>(*ghost)));
  Show(true);
  if (ahead == shown_) return;
  shown_ = ahead;
  const int64_t size = ahead < 0 ? -ahead : ahead;
  label->SetText(Strings::Fill(ahead < 0 ? behindFormat : aheadFormat, std::to_string(size)));
}

}  // namespace sw
