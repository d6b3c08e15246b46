#pragma once
// Colour gradient over 0..1 with up to 8 keys (a trail's colour from head to tail).
#include <array>

#include "platform/Math.h"

namespace eng {

struct Gradient {
  struct Key {
    float time = 0;
    Color color;
  };
  std::array<Key, 8> keys{};
  int count = 0;

  static Gradient Two(Color head, Color tail) {
    Gradient g;
    g.Add(0, head);
    g.Add(1, tail);
    return g;
  }
  void Add(float time, Color c) {
    if (count < static_cast<int>(keys.size())) keys[count++] = {time, c};
  }
  Color Evaluate(float t) const;
};

}  // namespace eng
