#include "fx/AudioController.h"

namespace sw {

AudioController* AudioController::instance = nullptr;

void AudioController::Awake() { }
void AudioController::Start() { }
void AudioController::BreakBlockSound() { }
void AudioController::BlackBlockSound() { }
void AudioController::CoinSound() { }
void AudioController::LoseGameSound() { }
void AudioController::ButtonClickSound() { }
eng::Routine AudioController::LoadSoundSettings() { co_return; }
void AudioController::Play(int index) { (void)index; }

}  // namespace sw
