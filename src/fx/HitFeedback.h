#pragma once
// What a player sees of a hit beyond the block's own split: chips in the block's colour where
// it broke, a short "+8" that rises and fades at the block, a coin that flies to the run's coin
// label for a gold block; and for a lost life a slight shake of the view, a flash of the heart
// that goes and a red glow at the screen's edges (none of the three with reduced motion: the
// heart then just fades). A hit and a lost life each have their pulse for the hand
// (HapticFeedback). It only shows things: no rule of the run reads it.
#include <vector>

#include "engine/SceneSingleton.h"
#include "platform/Math.h"

namespace eng {
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace eng

namespace sw {

class HitFeedback : public eng::SceneSingleton<HitFeedback> {
 public:

  // Scene references; each list is used in turn, so a few breaks in quick succession each
  // get their own.
  std::vector<eng::ParticleSystem*> chips;
  std::vector<eng::Text*> popups;
  std::vector<eng::GameObject*> coins;
  std::vector<eng::Image*> heartFlashes;  // one over each heart, index as the hearts
  // A red glow round the screen's edges when a life goes: once per lost life, and a lost life
  // starts a 3 s shield, so it never comes near three flashes a second.
  eng::Image* edgeFlash = nullptr;
  // Found when the scene starts: the run's coin label (coins fly to its icon and it pulses as
  // one arrives) and the hearts the flashes stand on.
  eng::Vec2 coinTarget{0, 0};
  eng::GameObject* coinLabel = nullptr;

  static constexpr float kPopupSeconds = 0.6f;
  static constexpr float kPopupRise = 0.55f;
  static constexpr float kCoinSeconds = 0.5f;
  static constexpr float kShakeSeconds = 0.3f;
  static constexpr float kShakeSize = 0.08f;  // world units
  static constexpr float kFlashSeconds = 0.45f;
  static constexpr float kEdgeFlashAlpha = 0.75f;
  static constexpr float kEdgeFlashSeconds = 0.5f;

  void Awake() override;
  void Start() override;
  bool OnlyShows() const override { return true; }
  void Update(float dt) override;
  void OnDisable() override;

  // A block broke along height `at.y`; `at.x` is where the field meets its inner edge.
  void BlockBroken(eng::Vec2 at, eng::Color colour);
  // A star scored on a block: the "+8", and the coin when the block was gold.
  void BlockHit(eng::Vec2 at, bool gold);
  // The life shown by heart `index` has gone.
  void LifeLost(int index);

  float ShakeLeft() const { return shakeLeft_; }

 private:
  struct Popup {
    float age = 0;
    eng::Vec2 from;
    bool live = false;
  };
  void ShowPopup(eng::Vec2 at);
  void SendCoin(eng::Vec2 from);
  void UpdatePopups(float dt);
  void UpdateShake(float dt);

  std::vector<Popup> popupState_;
  std::size_t nextChip_ = 0;
  std::size_t nextPopup_ = 0;
  std::size_t nextCoin_ = 0;
  float shakeLeft_ = 0;
};

}  // namespace sw
