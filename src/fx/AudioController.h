#pragma once
// The game's sound effects: sources found under this object, one per Sound in its order, and
// the stored sound setting applied at the end of the first frame.
#include <vector>

#include "engine/SceneSingleton.h"
#include "fx/Sound.h"

namespace eng {
class AudioSource;
struct Sprite;
}  // namespace eng

namespace sw {

class AudioController : public eng::SceneSingleton<AudioController> {
 public:
  const eng::Sprite* spriteOn = nullptr;
  const eng::Sprite* spriteOff = nullptr;
  std::vector<eng::AudioSource*> allAudio;

  std::vector<eng::AudioSource*>& AllAudio() { return allAudio; }

  void Awake() override;
  void Start() override;

  void BreakBlockSound();
  void BlackBlockSound();
  void CoinSound();
  void LoseGameSound();
  void ButtonClickSound();
  // A star leaves the ninja's hand.
  void ThrowSound();
  // A coloured block sank past the spikes and took a life.
  void SinkSound();
  // Any effect; the named ones above are the design's calls.
  void Play(Sound sound);
  // The ambient loop goes silent while the game is paused and comes back where it is.
  void HoldAmbient(bool held);

 private:
  eng::Routine LoadSoundSettings();
  eng::AudioSource* SourceOf(Sound sound) const;
};

}  // namespace sw
