/*
 * Turns run events into short visual effects and haptic pulses. Awake hides the pooled objects and
 * Start takes positions from the UI; after that the event methods pick a pool entry and set it
 * going. Popups and the shake are advanced by Update, while coin flights and flashes are left to
 * the scene's tween runner. The pools must be filled before Awake, which sizes the popup state to
 * match.
 */
#include "fx/HitFeedback.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "fx/HapticFeedback.h"
#include "ui/SettingsController.h"
#include "ui/UIController.h"

namespace sw {

namespace {

constexpr float kHeartFlashScale = 2.0f;
constexpr float kCoinPulseScale = 1.3f;
constexpr float kCoinPulseSeconds = 0.2f;
// The label's centre is this far right of its coin icon.
constexpr float kCoinIconOffset = 0.54f;

// Round robin: when the list has been used up, the entry handed out longest ago is taken again,
// even if its effect is still running. An empty list gives null, so callers must check.
template <typename T>
T* Next(std::vector<T*>& list, std::size_t& next) {
  if (list.empty()) return nullptr;
  T* item = list[next % list.size()];
  next = (next + 1) % list.size();
  return item;
}

}  // namespace

void HitFeedback::Awake() {
  if (!Register()) return;
  // Runs parallel to popups: UpdatePopups indexes both with the same i and no further check, so
  // the two must keep the same length.
  popupState_.assign(popups.size(), Popup{});
  for (eng::Text* popup : popups) popup->color.a = 0;
  for (eng::GameObject* coin : coins) coin->SetActive(false);
  for (eng::Image* flash : heartFlashes) flash->color.a = 0;
  if (edgeFlash != nullptr) edgeFlash->color.a = 0;
}

void HitFeedback::Start() {
  const UIController* ui = UIController::instance;
  if (ui == nullptr) return;
  if (ui->moneyTextBG != nullptr) {
    coinLabel = ui->moneyTextBG->gameObject();
    const eng::Vec3 at = coinLabel->Position();
    coinTarget = {at.x - kCoinIconOffset, at.y};
  }
  // Stops at the shorter of the flash list and the first three hearts.
  for (std::size_t i = 0; i < heartFlashes.size() && i < 3; ++i) {
    const eng::Image* heart = ui->redHeart[i];
    if (heart == nullptr) continue;
    heartFlashes[i]->gameObject()->SetPosition(heart->gameObject()->Position());
    heartFlashes[i]->size = heart->size;
  }
}

void HitFeedback::Update(float dt) {
  UpdatePopups(dt);
  UpdateShake(dt);
}

// The view must not stay shifted if the effects stop mid-shake.
void HitFeedback::OnDisable() {
  shakeLeft_ = 0;
  scene().MainCamera().drawOffset = {0, 0};
}

void HitFeedback::BlockBroken(eng::Vec2 at, eng::Color colour) {
  eng::ParticleSystem* ps = Next(chips, nextChip_);
  if (ps == nullptr) return;
  ps->gameObject()->SetPosition({at.x, at.y, 0});
  // Both ends share one colour and differ only in alpha, so the chips fade out without changing
  // hue.
  ps->colorStart = colour.WithAlpha(1);
  ps->colorEnd = colour.WithAlpha(0);
  ps->Play(false);
}

void HitFeedback::BlockHit(eng::Vec2 at, bool gold) {
  ShowPopup(at);
  if (gold) SendCoin(at);
  HapticFeedback::Hit(scene());
}

void HitFeedback::LifeLost(int index) {
  // Felt whatever the motion setting: vibration has a setting of its own.
  HapticFeedback::LifeLost(scene());
  // The return comes before shakeLeft_ is set, so Update has no shake to play either.
  if (SettingsController::ReducedMotion()) return;
  shakeLeft_ = kShakeSeconds;
  if (edgeFlash != nullptr) {
    // A fade left from an earlier loss would go on lowering the alpha set here.
    scene().Tweens().Cancel(edgeFlash->gameObject());
    edgeFlash->color.a = kEdgeFlashAlpha;
    scene().Tweens().AlphaTo(edgeFlash, 0, kEdgeFlashSeconds, eng::Ease::OutQuad);
  }
  // Checked only now, so an index without a flash still gets the shake and the edge glow.
  if (index < 0 || static_cast<std::size_t>(index) >= heartFlashes.size()) return;
  eng::Image* flash = heartFlashes[static_cast<std::size_t>(index)];
  eng::GameObject* go = flash->gameObject();
  eng::TweenRunner& tweens = scene().Tweens();
  tweens.Cancel(go);
  // A cancelled flash may have stopped part-way through growing, so scale and alpha both restart
  // from known values.
  go->SetLocalScale({1, 1, 1});
  flash->color.a = 1;
  tweens.Scale(go, {kHeartFlashScale, kHeartFlashScale, 1}, kFlashSeconds, eng::Ease::OutQuad);
  tweens.AlphaTo(flash, 0, kFlashSeconds, eng::Ease::OutQuad);
}

void HitFeedback::ShowPopup(eng::Vec2 at) {
  if (popups.empty()) return;
  const std::size_t i = nextPopup_;
  nextPopup_ = (nextPopup_ + 1) % popups.size();
  popupState_[i] = Popup{0, at, true};
  popups[i]->gameObject()->SetPosition({at.x, at.y, 0});
  popups[i]->color.a = 1;
}

// The coin label already shows the new count; the flight only says where the coin went.
void HitFeedback::SendCoin(eng::Vec2 from) {
  eng::GameObject* coin = Next(coins, nextCoin_);
  if (coin == nullptr) return;
  eng::TweenRunner& tweens = scene().Tweens();
  // A reused coin may still be flying, and its old moves would compete with the new ones.
  tweens.Cancel(coin);
  coin->SetPosition({from.x, from.y, 0});
  coin->SetActive(true);
  eng::GameObject* label = coinLabel;
  // The two axes ease differently over the same time, which bends the path into a curve. Only the
  // y move carries the arrival callback, so it runs once per flight.
  tweens.MoveX(coin, coinTarget.x, kCoinSeconds, eng::Ease::InOutSine);
  tweens.MoveY(coin, coinTarget.y, kCoinSeconds, eng::Ease::OutQuad, [coin, label] {
    coin->SetActive(false);
    if (label == nullptr) return;
    label->SetLocalScale({kCoinPulseScale, kCoinPulseScale, 1});
    label->scene().Tweens().Scale(label, {1, 1, 1}, kCoinPulseSeconds);
  });
}

// Rises fast and slows; stays opaque for the first half, then fades out.
void HitFeedback::UpdatePopups(float dt) {
  for (std::size_t i = 0; i < popups.size(); ++i) {
    Popup& p = popupState_[i];
    if (!p.live) continue;
    p.age += dt;
    const float t = std::min(1.0f, p.age / kPopupSeconds);
    // Quadratic ease-out: at t = 0.5 the popup has made 1 - 0.25 = 0.75 of its rise, about 0.41
    // units. At t = 0.75 the alpha below is 0.5.
    const float rise = kPopupRise * (1 - (1 - t) * (1 - t));
    popups[i]->gameObject()->SetPosition({p.from.x, p.from.y + rise, 0});
    popups[i]->color.a = t < 0.5f ? 1.0f : 2.0f * (1 - t);
    if (t >= 1) p.live = false;
  }
}

// A few quick swings that die away; the view ends exactly where it was.
void HitFeedback::UpdateShake(float dt) {
  eng::Camera& cam = scene().MainCamera();
  if (shakeLeft_ <= 0) return;
  // Clamping to zero makes the last step land on the zero offset below; later calls return early
  // and leave the camera alone.
  shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
  // Strength falls linearly with the time left: with 0.15 s to go k is 0.5, so the sideways swing
  // is at most 0.04 units.
  const float k = shakeLeft_ / kShakeSeconds;
  const float phase = (kShakeSeconds - shakeLeft_) * 60.0f;
  cam.drawOffset = shakeLeft_ > 0 ? eng::Vec2{std::sin(phase), 0.6f * std::cos(phase * 1.3f)} * (kShakeSize * k)
                                  : eng::Vec2{0, 0};
}

}  // namespace sw
