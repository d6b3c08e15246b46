#pragma once
// Pictures of the collection screen: its backdrop, tabs, buttons, the lock of a locked skin,
// and the two chests. Each call draws a fresh sprite, so build each one once.
#include "engine/Scene.h"
#include "platform/Math.h"

namespace sw {

class CollectionArt {
 public:
  // The look of one chest: wood, metal bands and the colour of the light inside.
  struct ChestLook {
    eng::Color wood;
    eng::Color woodDark;
    eng::Color band;
    eng::Color light;
  };
  static const ChestLook kStarChest;
  static const ChestLook kTailChest;

  static const eng::Sprite* Backdrop(eng::Scene& scene, float worldWidth, float worldHeight);
  // A tab of the page bar; lit is the mark of the page shown.
  static const eng::Sprite* Tab(eng::Scene& scene, float worldWidth, float worldHeight, bool lit);
  // A wide rounded button, drawn white so that its image's colour gives it its hue.
  static const eng::Sprite* WideButton(eng::Scene& scene, float worldWidth, float worldHeight);
  static const eng::Sprite* CloseIcon(eng::Scene& scene, float worldSize);
  static const eng::Sprite* Lock(eng::Scene& scene, float worldSize);
  // Outline around the skin that is worn.
  static const eng::Sprite* WornMark(eng::Scene& scene, float worldSize);
  static const eng::Sprite* Glow(eng::Scene& scene, float worldSize);
  // A soft ray of light, pointing up from its bottom centre.
  static const eng::Sprite* Ray(eng::Scene& scene, float worldWidth, float worldHeight);
  // The chest's box (without lid) and its lid.
  static const eng::Sprite* ChestBody(eng::Scene& scene, const ChestLook& look, float worldWidth, float worldHeight);
  static const eng::Sprite* ChestLid(eng::Scene& scene, const ChestLook& look, float worldWidth, float worldHeight);
};

}  // namespace sw
