#pragma once
// Small value types shared by the platform interfaces, the engine and the game.
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  // Component-wise product, the way scales combine.
  constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
};

// Rotation as a unit quaternion; Euler angles are degrees, applied Z, then X, then Y
// (the convention of the engines the game was designed around).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static Quat Euler(Vec3 degrees);
  static Quat Identity() { return {}; }
  // Inline: the transform chain calls these for every object on every move.
  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // v' = v + 2w(q x v) + 2 q x (q x v); most of the scene is unrotated, and for q = 0 the
  // formula gives v back, so skip it.
  Vec3 Rotate(Vec3 v) const {
    if (x == 0 && y == 0 && z == 0) return v;
    const Vec3 t = Vec3{y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x} * 2.0f;
    return v + t * w + Vec3{y * t.z - z * t.y, z * t.x - x * t.z, x * t.y - y * t.x};
  }
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Vec3 EulerAngles() const;  // degrees, each in [0, 360)
  bool operator==(const Quat&) const = default;
};

// Colour with float channels 0..1; Rgba8 builds one from the 8-bit values the scene uses.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color Rgba8(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  uint8_t R8() const { return To8(r); }
  uint8_t G8() const { return To8(g); }
  uint8_t B8() const { return To8(b); }
  uint8_t A8() const { return To8(a); }

 private:
  static uint8_t To8(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(std::lround(v * 255.0f));
  }
};

constexpr float kDeg2Rad = 0.017453292f;

// Trigonometry for whatever can change play. libm's sinf/cosf/atan2f differ in the last bit
// between C libraries (glibc, musl, emscripten's), so these are our own: IEEE double sums
// and products only (and sqrt, which IEEE rounds exactly), giving the same bits everywhere.
float Sin(float radians);
float Cos(float radians);
float Atan2(float y, float x);
float Asin(float v);

}  // namespace eng
