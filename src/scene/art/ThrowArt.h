#pragma once
// Pictures of the throwing side: the nine star skins, the nine tails (trail colours and
// icons), the ninja's six body parts in both looks and the throw buttons' arrow. Each call
// draws a fresh sprite and registers it with the scene, so build each one once.
#include "engine/Gradient.h"
#include "engine/Scene.h"

namespace sw {

class ThrowArt {
 public:
  static constexpr int kSkinCount = 9;
  static constexpr float kStarSize = 0.62f;

  static const eng::Sprite* StarSkin(eng::Scene& scene, int index);
  static eng::Gradient TailGradient(int index);
  static const eng::Sprite* TailIcon(eng::Scene& scene, int index, float worldSize);
  // Cells of the collection grid: the star, or the trail's swatch under its icon, on a tile.
  static const eng::Sprite* StarTile(eng::Scene& scene, int index, float worldSize);
  static const eng::Sprite* TailTile(eng::Scene& scene, int index, float worldSize);

  enum class Part { Head, Body, LeftHand, RightHand, LeftFoot, RightFoot };
  static constexpr int kPartCount = 6;
  // World size of a part at the ninja's scale 1, and where it sits relative to the body.
  static eng::Vec2 PartSize(Part part);
  static eng::Vec2 PartOffset(Part part);
  // alternative: the red and gold look unlocked by a high best score.
  static const eng::Sprite* NinjaPart(eng::Scene& scene, Part part, bool alternative);

  static const eng::Sprite* ThrowArrow(eng::Scene& scene, float worldSize, bool right);
};

}  // namespace sw
