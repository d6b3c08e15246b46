#include "platform/Math.h"

namespace eng {

Quat Quat::Euler(Vec3 d) {
  auto axis = [](float deg, float ax, float ay, float az) {
    const float h = deg * kDeg2Rad * 0.5f;
    const float s = std::sin(h);
    return Quat{ax * s, ay * s, az * s, std::cos(h)};
  };
  // Applied Z first, then X, then Y: q = qy * qx * qz.
  return axis(d.y, 0, 1, 0) * axis(d.x, 1, 0, 0) * axis(d.z, 0, 0, 1);
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v); most of the scene is unrotated, and for q = 0 the
  // formula gives v back, so skip it.
  if (x == 0 && y == 0 && z == 0) return v;
  const Vec3 q{x, y, z};
  auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
  const Vec3 t = cross(q, v) * 2.0f;
  return v + t * w + cross(q, t);
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler() for the Z-X-Y order.
  const float sinx = 2.0f * (w * x - y * z);
  float ex, ey, ez;
  if (std::fabs(sinx) >= 0.9999f) {
    ex = std::copysign(90.0f, sinx);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) / kDeg2Rad;
    ez = 0;
  } else {
    ex = std::asin(sinx) / kDeg2Rad;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) / kDeg2Rad;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) / kDeg2Rad;
  }
  // Careful: a tiny negative angle plus 360 rounds to 360 in float, and fmod keeps -0.
  auto wrap = [](float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    return a >= 360.0f ? 0.0f : a + 0.0f;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace eng
