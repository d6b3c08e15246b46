#pragma once
// Pictures of the start menu and the in-run display, drawn at start-up and registered with the
// scene. Each call draws a fresh sprite, so build each one once.
#include "engine/Scene.h"
#include "platform/Math.h"
#include "ui/Palette.h"

namespace sw {

class UiArt {
 public:
  static constexpr eng::Color kMenuBackground = Palette::kMenuBackground;
  static constexpr eng::Color kTitle = Palette::kTitle;
  static constexpr eng::Color kLabel = Palette::kLabel;
  static constexpr eng::Color kCaption = Palette::kCaption;

  // Round menu buttons of `worldSize` diameter.
  static const eng::Sprite* PlayButton(eng::Scene& scene, float worldSize);
  static const eng::Sprite* SpeakerOn(eng::Scene& scene);
  static const eng::Sprite* SpeakerOff(eng::Scene& scene);
  static const eng::Sprite* Trophy(eng::Scene& scene, float worldSize);
  static const eng::Sprite* Podium(eng::Scene& scene, float worldSize);
  static const eng::Sprite* Share(eng::Scene& scene, float worldSize);
  static const eng::Sprite* Chest(eng::Scene& scene, float worldSize);
  static const eng::Sprite* Video(eng::Scene& scene, float worldSize);
  // The run's pause button: two bars on a side disc.
  static const eng::Sprite* PauseIcon(eng::Scene& scene, float worldSize);
  // The settings button: a cog on a side disc.
  static const eng::Sprite* Gear(eng::Scene& scene, float worldSize);
  // Social icons: letters in a rounded square.
  static const eng::Sprite* VkIcon(eng::Scene& scene, float worldSize);
  static const eng::Sprite* FacebookIcon(eng::Scene& scene, float worldSize);

  static const eng::Sprite* Heart(eng::Scene& scene, float worldSize);
  static const eng::Sprite* Coin(eng::Scene& scene, float worldSize);
  // Hint arrow; pointing left unless `right`.
  static const eng::Sprite* Arrow(eng::Scene& scene, float worldSize, bool right);
  // White at the rim fading to clear a tenth of the width in: tinted, the lost-life glow.
  static const eng::Sprite* EdgeGlow(eng::Scene& scene, float worldWidth, float worldHeight);
  static const eng::Sprite* Panel(eng::Scene& scene, float worldWidth, float worldHeight);

  // Diameter of the round side buttons; the speaker icons are drawn at this size.
  static constexpr float kSideButtonSize = 0.72f;
};

}  // namespace sw
