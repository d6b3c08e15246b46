#include "fx/AudioController.h"

#include "core/GameCore.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/UIController.h"

namespace sw {

AudioController* AudioController::instance = nullptr;

namespace {
// Source indices in allAudio; the scene arranges the sources in this order.
constexpr int kBreakA = 0;
constexpr int kBreakB = 1;
constexpr int kAmbient = 2;
constexpr int kLose = 3;
constexpr int kClick = 4;
constexpr int kBlackBlock = 5;
constexpr int kCoin = 6;
constexpr int kThrow = 7;
constexpr int kSink = 8;
// Lets the break sound lead the coin sound by a hair: 1000 samples at 44.1 kHz.
constexpr int kCoinDelaySamples = 1000;
}  // namespace

void AudioController::Awake() {
  if (instance != nullptr && instance != this) {
    Destroy();
    return;
  }
  instance = this;
}

void AudioController::Start() {
  gameObject()->GetComponentsInChildren(allAudio);
  for (eng::AudioSource* s : allAudio) s->SetMute(true);
  StartRoutine(LoadSoundSettings());
  Play(kAmbient);
}

void AudioController::BreakBlockSound() {
  eng::Random* random = scene().platform().random;
  const int variant = random != nullptr ? random->Range(0, 2) : 0;
  Play(variant == 1 ? kBreakB : kBreakA);
}

void AudioController::BlackBlockSound() { Play(kBlackBlock); }

void AudioController::CoinSound() {
  if (kCoin >= static_cast<int>(allAudio.size())) return;
  allAudio[kCoin]->PlayDelayed(kCoinDelaySamples);
}

void AudioController::LoseGameSound() { Play(kLose); }

void AudioController::ButtonClickSound() { Play(kClick); }

void AudioController::ThrowSound() { Play(kThrow); }

void AudioController::SinkSound() { Play(kSink); }

void AudioController::HoldAmbient(bool held) {
  if (kAmbient < static_cast<int>(allAudio.size())) allAudio[kAmbient]->SetHeld(held);
}

// Every source stays silent through the first frame, whatever the stored setting says.
eng::Routine AudioController::LoadSoundSettings() {
  co_await eng::EndOfFrame{};
  const bool on = GameCore::instance != nullptr && GameCore::instance->Sound();
  for (eng::AudioSource* s : allAudio) {
    s->SetMute(!on);
    if (UIController::instance != nullptr) UIController::instance->ChangeMusicSprite(on);
  }
}

// A scene with fewer sources than effects plays nothing for the missing ones.
void AudioController::Play(int index) {
  if (index < 0 || index >= static_cast<int>(allAudio.size())) return;
  allAudio[index]->Play();
}

}  // namespace sw
