#pragma once
// The menu's entry for today's challenge: shown while the games service can rank a run of it,
// and a press starts a run on the day's field, the same for every player.
#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace sw {

class DailyChallenge : public eng::Component {
 public:
  eng::GameObject* button = nullptr;  // "dailyButton": hidden with no challenge to play

  void Start() override;
  void Update(float dt) override;
  // The button's click.
  void Play();

 private:
  bool Ready() const;
  void Show(bool shown);
};

}  // namespace sw
