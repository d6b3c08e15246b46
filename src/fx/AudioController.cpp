#include "fx/AudioController.h"

#include "core/GameCore.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/UIController.h"

namespace sw {

namespace {
// Lets the break sound lead the coin sound by a hair: 1000 samples at 44.1 kHz.
constexpr int kCoinDelaySamples = 1000;
}  // namespace

void AudioController::Awake() {
  if (!Register()) return;
}

void AudioController::Start() {
  gameObject()->GetComponentsInChildren(allAudio);
  for (eng::AudioSource* s : allAudio) s->SetMute(true);
  StartRoutine(LoadSoundSettings());
  Play(Sound::Ambient);
}

void AudioController::BreakBlockSound() {
  eng::Random* random = scene().platform().Cosmetics();
  const int variant = random != nullptr ? random->Range(0, 2) : 0;
  Play(variant == 1 ? Sound::BreakB : Sound::BreakA);
}

void AudioController::BlackBlockSound() { Play(Sound::BlackBlock); }

void AudioController::CoinSound() {
  if (eng::AudioSource* source = SourceOf(Sound::Coin)) source->PlayDelayed(kCoinDelaySamples);
}

void AudioController::LoseGameSound() { Play(Sound::Lose); }

void AudioController::ButtonClickSound() { Play(Sound::Click); }

void AudioController::ThrowSound() { Play(Sound::Throw); }

void AudioController::SinkSound() { Play(Sound::Sink); }

void AudioController::HoldAmbient(bool held) {
  if (eng::AudioSource* source = SourceOf(Sound::Ambient)) source->SetHeld(held);
}

// Every source stays silent through the first frame, whatever the stored setting says.
eng::Routine AudioController::LoadSoundSettings() {
  co_await eng::EndOfFrame{};
  const bool on = GameCore::instance->Sound();
  for (eng::AudioSource* s : allAudio) {
    s->SetMute(!on);
    if (UIController::instance != nullptr) UIController::instance->ChangeMusicSprite(on);
  }
}

void AudioController::Play(Sound sound) {
  if (eng::AudioSource* source = SourceOf(sound)) source->Play();
}

// A scene with fewer sources than effects plays nothing for the missing ones.
eng::AudioSource* AudioController::SourceOf(Sound sound) const {
  const auto index = static_cast<std::size_t>(sound);
  return index < allAudio.size() ? allAudio[index] : nullptr;
}

}  // namespace sw
