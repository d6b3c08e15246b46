/*
 * Builds the sound objects from one table: a controller at the root and, beneath it, a looping or
 * one-shot source for each row. BuildAudio walks the table in order, and a compile-time check ties
 * that order to the Sound enum. The clips come from synthesiser functions handed to the audio
 * device, so a scene without a device gets sources with no clip.
 */
#include <iterator>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "fx/AudioController.h"
#include "fx/Sound.h"
#include "scene/SceneBuilders.h"
#include "scene/TapTargets.h"
#include "scene/art/SoundSynth.h"
#include "scene/art/UiArt.h"

namespace sw {

namespace {
struct SourceSpec {
  Sound sound;
  const char* name;
  eng::ClipMaker make;
  bool loop;
  float volume;
};

// The table stores functions called without arguments, so these two fix the arguments that tell
// the break sounds apart.
std::vector<float> BreakA() { return SoundSynth::BlockBreak(0x1234u, 1.0f); }
std::vector<float> BreakB() { return SoundSynth::BlockBreak(0x9e37u, 1.3f); }

constexpr SourceSpec kSources[] = {
    {Sound::BreakA, "breakSound0", BreakA, false, 0.8f},
    {Sound::BreakB, "breakSound1", BreakB, false, 0.8f},
    {Sound::Ambient, "ambientLoop", SoundSynth::AmbientLoop, true, 0.5f},
    {Sound::Lose, "loseSound", SoundSynth::LoseTone, false, 0.9f},
    {Sound::Click, "clickSound", SoundSynth::Click, false, 0.6f},
    {Sound::BlackBlock, "blackBlockSound", SoundSynth::Thud, false, 1.0f},
    {Sound::Coin, "coinSound", SoundSynth::CoinDing, false, 0.7f},
    {Sound::Throw, "throwSound", SoundSynth::Whoosh, false, 0.45f},
    {Sound::Sink, "sinkSound", SoundSynth::Sink, false, 0.8f},
};

// The controller plays a Sound by its position among the sources, which are built in this
// table's order.
constexpr bool ListsEverySoundInOrder() {
  // The size test catches a missing or extra row. With sizes equal, a match at each position also
  // rules out duplicates, so a new Sound needs its row at the same place as in the enum.
  if (std::size(kSources) != static_cast<std::size_t>(kSoundCount)) return false;
  for (std::size_t i = 0; i < std::size(kSources); ++i) {
    if (kSources[i].sound != static_cast<Sound>(i)) return false;
  }
  return true;
}
static_assert(ListsEverySoundInOrder(), "kSources must list every Sound once, in the order of its enum");
}  // namespace

void BuildAudio(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  eng::GameObject* root = scene.CreateObject("AudioController");
  auto* controller = root->AddComponent<AudioController>();
  eng::AudioDevice* device = scene.platform().audio;
  for (const SourceSpec& spec : kSources) {
    auto* source = scene.CreateObject(spec.name, root)->AddComponent<eng::AudioSource>();
    source->loop = spec.loop;
    source->volume = spec.volume;
    // Without a device the source is still created, which keeps the positions of the later sources
    // right.
    if (device != nullptr) source->clip = device->CreateClip(spec.make);
  }
  controller->spriteOn = UiArt::SpeakerOn(scene);
  controller->spriteOff = UiArt::SpeakerOff(scene);
  // The sound button shows the "on" picture until the stored setting is applied.
  if (eng::GameObject* button = scene.Find(tap::kSoundButton)) {
    if (auto* image = button->GetComponent<eng::Image>()) image->sprite = controller->spriteOn;
  }
}

}  // namespace sw
