/*
 * Applies each recorded press once, in order, before the first step that reaches it.
 */
#include "replay/Player.h"

#include "scene/MainScene.h"

namespace replay {

void Player::BeforeStep(eng::Scene& scene, uint32_t step) {
  while (next_ < replay_.presses.size() && replay_.presses[next_].step <= step) {
    sw::ApplyPlayAction(scene, replay_.presses[next_++].action);
  }
}

}  // namespace replay
