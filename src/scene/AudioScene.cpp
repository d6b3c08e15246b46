#include <vector>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "fx/AudioController.h"
#include "scene/SceneBuilders.h"
#include "scene/TapTargets.h"
#include "scene/art/SoundSynth.h"
#include "scene/art/UiArt.h"

namespace sw {

namespace {
struct SourceSpec {
  const char* name;
  eng::ClipMaker make;
  bool loop;
  float volume;
};

std::vector<float> BreakA() { return SoundSynth::BlockBreak(0x1234u, 1.0f); }
std::vector<float> BreakB() { return SoundSynth::BlockBreak(0x9e37u, 1.3f); }

// Order is the controller's index table: 0, 1 break, 2 ambient, 3 lose, 4 click, 5 black, 6 coin,
// then the later ones: 7 throw, 8 a block sunk past the spikes.
const SourceSpec kSources[] = {
    {"breakSound0", BreakA, false, 0.8f},        {"breakSound1", BreakB, false, 0.8f},
    {"ambientLoop", SoundSynth::AmbientLoop, true, 0.5f}, {"loseSound", SoundSynth::LoseTone, false, 0.9f},
    {"clickSound", SoundSynth::Click, false, 0.6f},       {"blackBlockSound", SoundSynth::Thud, false, 1.0f},
    {"coinSound", SoundSynth::CoinDing, false, 0.7f},     {"throwSound", SoundSynth::Whoosh, false, 0.45f},
    {"sinkSound", SoundSynth::Sink, false, 0.8f},
};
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
