/*
 * Paints a close button on a 120-pixel raster: a dark disc over a lighter one, leaving a 6-pixel
 * rim, then two crossed strokes on top. The raster becomes a sprite registered with the scene.
 */
#include "scene/art/ServicesArt.h"

#include "scene/art/Raster.h"

namespace sw {

const eng::Sprite* ServicesArt::CloseButton(eng::Scene& scene, float worldSize) {
  constexpr int kPixels = 120;
  constexpr float c = kPixels * 0.5f;
  Raster r(kPixels, kPixels);
  r.FillCircle(c, c, c - 2, eng::Color::Rgba8(118, 108, 196));
  r.FillCircle(c, c, c - 8, eng::Color::Rgba8(58, 52, 104));
  const float arm = kPixels * 0.2f;
  const eng::Color cross = eng::Color::Rgba8(246, 244, 255);
  r.StrokeLine(c - arm, c - arm, c + arm, c + arm, 11, cross);
  r.StrokeLine(c - arm, c + arm, c + arm, c - arm, 11, cross);
  return scene.AddSprite(r.ToSprite("services_close", worldSize, worldSize));
}

}  // namespace sw
