#include "engine/TrailRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Painter.h"

namespace eng {

// Ring layout: head_ is the next write, the newest point sits just before it; the oldest
// points drop off the tail as they age past `time` or as the ring overwrites them.
void TrailRenderer::Update(float dt) {
  for (int i = 0; i < count_; ++i) points_[static_cast<std::size_t>((head_ - 1 - i + kMaxPoints) % kMaxPoints)].age += dt;
  while (count_ > 0) {
    const int oldest = (head_ - count_ + kMaxPoints) % kMaxPoints;
    if (points_[static_cast<std::size_t>(oldest)].age <= time) break;
    --count_;
  }
  points_[static_cast<std::size_t>(head_)] = {gameObject()->Position().xy(), 0};
  head_ = (head_ + 1) % kMaxPoints;
  count_ = std::min(count_ + 1, kMaxPoints);
}

void TrailRenderer::Draw(Painter& painter) {
  if (count_ < 2) return;
  std::array<Vec2, kMaxPoints> pos;
  std::array<Color, kMaxPoints> colors;
  std::array<float, kMaxPoints> widths;
  for (int i = 0; i < count_; ++i) {
    const Point& p = points_[static_cast<std::size_t>((head_ - 1 - i + kMaxPoints) % kMaxPoints)];
    const float t = time > 0 ? std::clamp(p.age / time, 0.0f, 1.0f) : 1.0f;
    const auto k = static_cast<std::size_t>(i);
    pos[k] = p.pos;
    colors[k] = colorGradient.Evaluate(t);
    widths[k] = startWidth + (endWidth - startWidth) * t;
  }
  painter.Strip(pos.data(), colors.data(), widths.data(), count_);
}

}  // namespace eng
