#include "platform/Math.h"

namespace eng {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// pi/2 split in two so that k * kHalfPiHi is exact for the k a float angle can need.
constexpr double kHalfPiHi = 1.5707963267341256;
constexpr double kHalfPiLo = 6.077100506506192e-11;

// Taylor series on |r| <= pi/4, Horner form: the error is far below a float's last bit.
double SinSeries(double r) {
  const double r2 = r * r;
  double p = 1.0 / 6227020800.0;
  p = p * r2 - 1.0 / 39916800.0;
  p = p * r2 + 1.0 / 362880.0;
  p = p * r2 - 1.0 / 5040.0;
  p = p * r2 + 1.0 / 120.0;
  p = p * r2 - 1.0 / 6.0;
  return r + r * r2 * p;
}

double CosSeries(double r) {
  const double r2 = r * r;
  double p = 1.0 / 87178291200.0;
  p = p * r2 - 1.0 / 479001600.0;
  p = p * r2 + 1.0 / 3628800.0;
  p = p * r2 - 1.0 / 40320.0;
  p = p * r2 + 1.0 / 720.0;
  p = p * r2 - 1.0 / 24.0;
  p = p * r2 + 0.5;
  return 1.0 - r2 * p;
}

// x = k * pi/2 + r with |r| <= pi/4 (about; large angles lose precision, never determinism).
double Reduce(double x, long long* quadrant) {
  const double k = std::floor(x / kHalfPi + 0.5);
  *quadrant = static_cast<long long>(std::fmod(k, 4.0));
  if (*quadrant < 0) *quadrant += 4;
  return (x - k * kHalfPiHi) - k * kHalfPiLo;
}

double SinD(double x) {
  long long q = 0;
  const double r = Reduce(x, &q);
  switch (q) {
    case 0: return SinSeries(r);
    case 1: return CosSeries(r);
    case 2: return -SinSeries(r);
    default: return -CosSeries(r);
  }
}

// atan on [0, 1]: halve the angle twice (atan u = 2 atan(u / (1 + sqrt(1 + u^2)))) so the
// series converges in a few terms.
double AtanUnit(double t) {
  double u = t / (1.0 + std::sqrt(1.0 + t * t));
  u = u / (1.0 + std::sqrt(1.0 + u * u));
  const double u2 = u * u;
  double p = 0;
  for (int n = 12; n >= 1; --n) p = p * u2 + ((n % 2 == 0) ? 1.0 : -1.0) / (2.0 * n + 1.0);
  return 4.0 * (u + u * u2 * p);
}

double Atan2D(double y, double x) {
  if (x == 0 && y == 0) return std::signbit(x) ? std::copysign(kPi, y) : std::copysign(0.0, y);
  const double ax = std::fabs(x), ay = std::fabs(y);
  double a = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
  if (std::signbit(x)) a = kPi - a;
  return std::signbit(y) ? -a : a;
}

}  // namespace

float Sin(float radians) { return static_cast<float>(SinD(radians)); }
float Cos(float radians) { return static_cast<float>(SinD(static_cast<double>(radians) + kHalfPi)); }
float Atan2(float y, float x) { return static_cast<float>(Atan2D(y, x)); }
float Asin(float v) {
  const double d = v > 1 ? 1.0 : (v < -1 ? -1.0 : static_cast<double>(v));
  return static_cast<float>(Atan2D(d, std::sqrt(1.0 - d * d)));
}

namespace {

Quat Axis(float deg, float ax, float ay, float az) {
  const float h = deg * kDeg2Rad * 0.5f;
  const float s = Sin(h);
  return Quat{ax * s, ay * s, az * s, Cos(h)};
}

// Most turns are about z alone: the y and x factors of +0 degrees are worked out once, by the
// same formula, so the product keeps every bit (-0 takes the formula, its zeros may differ).
bool PlusZero(float v) { return v == 0 && !std::signbit(v); }

}  // namespace

Quat Quat::Euler(Vec3 d) {
  static const Quat kNoTurnY = Axis(0.0f, 0, 1, 0);
  static const Quat kNoTurnX = Axis(0.0f, 1, 0, 0);
  const Quat qy = PlusZero(d.y) ? kNoTurnY : Axis(d.y, 0, 1, 0);
  const Quat qx = PlusZero(d.x) ? kNoTurnX : Axis(d.x, 1, 0, 0);
  // Applied Z first, then X, then Y: q = qy * qx * qz.
  return qy * qx * Axis(d.z, 0, 0, 1);
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler() for the Z-X-Y order.
  const float sinx = 2.0f * (w * x - y * z);
  float ex, ey, ez;
  if (std::fabs(sinx) >= 0.9999f) {
    ex = std::copysign(90.0f, sinx);
    ey = Atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) / kDeg2Rad;
    ez = 0;
  } else {
    ex = Asin(sinx) / kDeg2Rad;
    ey = Atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) / kDeg2Rad;
    ez = Atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) / kDeg2Rad;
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
