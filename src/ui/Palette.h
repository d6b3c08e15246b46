#pragma once
// The colours every screen shares, so the menu, the collection and the services screens stay
// one family when one of them is retuned.
#include "platform/Math.h"

namespace sw {

struct Palette {
  // The menu background that the circle mask paints around the field.
  static constexpr eng::Color kMenuBackground = eng::Color::Rgba8(24, 22, 44);
  static constexpr eng::Color kTitle = eng::Color::Rgba8(255, 208, 92);
  static constexpr eng::Color kLabel = eng::Color::Rgba8(236, 232, 255);
  static constexpr eng::Color kCaption = eng::Color::Rgba8(150, 144, 196);
  // Round buttons: their disc, rim and icon.
  static constexpr eng::Color kDisc = eng::Color::Rgba8(58, 52, 104);
  static constexpr eng::Color kDiscRim = eng::Color::Rgba8(118, 108, 196);
  static constexpr eng::Color kIcon = eng::Color::Rgba8(246, 244, 255);
  static constexpr eng::Color kGold = eng::Color::Rgba8(255, 196, 60);
};

}  // namespace sw
