/*
 * Runs a particle effect in a fixed pool, where a slot is free once its age has reached its life.
 * Play fires the burst and arms timed emission, Update emits and then ages and moves what is in
 * flight, and Draw paints it as circles. Emit and Update keep alive_ equal to the number of live
 * slots, which lets Update skip the pool at zero. Positions are in world space, so particles do
 * not follow the object after leaving it.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Painter.h"

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530717959f;
constexpr int kParticleSegments = 10;

void PlayBelow(const GameObject& o) {
  for (GameObject* child : o.Children()) {
    if (!child->ActiveSelf()) continue;
    for (Component* c : child->Components()) {
      // Play(false), because this walk descends by itself; passing true would start deeper systems
      // once per ancestor. An inactive child hides its whole subtree.
      if (auto* ps = dynamic_cast<ParticleSystem*>(c); ps != nullptr && !ps->Destroyed()) ps->Play(false);
    }
    PlayBelow(*child);
  }
}

}  // namespace

// The pool is sized once (or again if maxParticles changed), never during play.
void ParticleSystem::Awake() {
  Renderer::Awake();
  EnsurePool();
}

void ParticleSystem::EnsurePool() {
  const auto size = static_cast<std::size_t>(std::max(0, maxParticles));
  if (particles_.size() == size) return;
  // A resize drops the particles in flight. Fresh slots have age and life 0 and so count as free.
  particles_.assign(size, Particle{});
  alive_ = 0;
}

void ParticleSystem::Play(bool withChildren) {
  EnsurePool();
  ++playCount_;
  // Restarting resets only the emission clock; particles still in flight stay and keep their
  // slots.
  emitting_ = rate > 0 && duration > 0;
  emitTime_ = 0;
  emitAccum_ = 0;
  for (int i = 0; i < burst; ++i) Emit();
  if (withChildren) PlayBelow(*gameObject());
}

void ParticleSystem::Stop() { emitting_ = false; }

// xorshift32: the effect's own sequence, independent of the game's random source.
float ParticleSystem::Rand01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// When the pool is full the burst is cut short rather than recycling live particles.
void ParticleSystem::Emit() {
  auto it = std::find_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; });
  if (it == particles_.end()) return;
  const Vec2 origin = gameObject()->Position().xy();
  const float at = Rand01() * kTwoPi;
  // The square root spreads starts evenly over the disc: a draw of 0.25 lands at half the radius,
  // which encloses a quarter of the area.
  const float r = radius * std::sqrt(Rand01());
  const float dir = Rand01() * kTwoPi;
  const float speed = speedMin + (speedMax - speedMin) * Rand01();
  it->pos = origin + Vec2{std::cos(at), std::sin(at)} * r;
  it->vel = Vec2{std::cos(dir), std::sin(dir)} * speed;
  it->age = 0;
  it->life = lifetime;
  // A lifetime of zero or less leaves the slot free, so it must not be counted.
  if (it->life > 0) ++alive_;
}

void ParticleSystem::Update(float dt) {
  if (emitting_) {
    emitTime_ += dt;
    emitAccum_ += rate * dt;
    // The fraction carries over to the next step: rate 30 and dt 0.05 make 1.5, so one particle
    // leaves and 0.5 remains.
    while (emitAccum_ >= 1) {
      Emit();
      emitAccum_ -= 1;
    }
    if (emitTime_ >= duration) emitting_ = false;
  }
  // Most effects sit spent between plays; their pools need no walk.
  if (alive_ == 0) return;
  for (Particle& p : particles_) {
    if (p.age >= p.life) continue;
    p.age += dt;
    if (p.age >= p.life) {
      --alive_;
      continue;
    }
    // Velocity changes before position, so gravity already acts within this step; swapping the two
    // would alter every path.
    p.vel = p.vel + gravity * dt;
    p.pos = p.pos + p.vel * dt;
  }
}

void ParticleSystem::Draw(Painter& painter) {
  for (const Particle& p : particles_) {
    if (p.age >= p.life) continue;
    const float t = p.life > 0 ? p.age / p.life : 1.0f;
    const float size = sizeStart + (sizeEnd - sizeStart) * t;
    if (size <= 0) continue;
    painter.Circle(p.pos, size * 0.5f, Color::Lerp(colorStart, colorEnd, t), kParticleSegments);
  }
}

}  // namespace eng
