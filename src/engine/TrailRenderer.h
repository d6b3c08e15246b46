#pragma once
// A fading ribbon behind a moving object: records the object's world position every frame
// into a fixed ring of points and draws them coloured by `colorGradient` (0 = newest).
// Cleared when the object is activated, so a reused object starts without an old tail.
#include <array>

#include "engine/Gradient.h"
#include "engine/Renderer.h"

namespace eng {

class TrailRenderer : public Renderer {
 public:
  static constexpr int kMaxPoints = 48;
  float time = 0.25f;  // seconds a point lives
  float startWidth = 0.35f;
  float endWidth = 0.0f;
  Gradient colorGradient = Gradient::Two(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});

  bool OnlyShows() const override { return true; }

  void Update(float dt) override;
  void OnEnable() override { Clear(); }
  void Draw(Painter& painter) override;
  void Clear() { count_ = 0; head_ = 0; }
  int PointCount() const { return count_; }

 private:
  struct Point {
    Vec2 pos;
    float age = 0;
  };
  std::array<Point, kMaxPoints> points_{};
  int count_ = 0;
  int head_ = 0;
};

}  // namespace eng
