#pragma once
// A picture made by the game's own code: RGBA pixels and the world size it covers at scale 1.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace eng {

struct Sprite {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // RGBA8888 as produced by PackRgba
  Vec2 size{1, 1};               // world units at scale 1, centred on the object's origin
  // Pixels not drawn yet: this fills them when the sprite is first shown, or when the scene
  // draws its sprites ahead (Scene::DrawSprites), and is cleared.
  std::function<void(Sprite&)> drawOnFirstUse;
  // A picture that many sessions never show (a skin nobody looks at) waits until it is shown.
  bool drawnWhenShown = false;

  // Runs drawOnFirstUse once, if set.
  void Realize() {
    if (!drawOnFirstUse) return;
    const std::function<void(Sprite&)> draw = std::move(drawOnFirstUse);
    drawOnFirstUse = nullptr;
    draw(*this);
  }

  static uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | uint32_t(a);
  }
};

}  // namespace eng
