#pragma once
// Pictures of the services screens, drawn at start-up and registered with the scene.
#include "engine/Scene.h"

namespace sw {

class ServicesArt {
 public:
  // A round close button with a cross, `worldSize` across.
  static const eng::Sprite* CloseButton(eng::Scene& scene, float worldSize);
};

}  // namespace sw
