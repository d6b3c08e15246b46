#pragma once
// Simple particle effect: Play emits a burst (and keeps emitting at `rate` per second for
// `duration` seconds); particles fly, fade and shrink over their lifetime. Particles live in
// a fixed pool and use their own generator, so effects never draw from the game's random
// source.
#include <cstdint>
#include <vector>

#include "engine/Renderer.h"
#include "platform/Math.h"

namespace eng {

class ParticleSystem : public Renderer {
 public:
  int maxParticles = 64;
  int burst = 20;
  float rate = 0;        // particles per second while playing
  float duration = 0.5f; // seconds of emission after Play
  float lifetime = 0.8f;
  float speedMin = 1, speedMax = 3;
  float sizeStart = 0.2f, sizeEnd = 0.0f;
  Vec2 gravity{0, 0};
  Color colorStart{1, 1, 1, 1};
  Color colorEnd{1, 1, 1, 0};
  float radius = 0;  // emission from a circle of this radius around the object

  void Awake() override;
  // withChildren also plays every ParticleSystem below this object.
  void Play(bool withChildren = true);
  void Stop();
  bool IsPlaying() const { return emitting_ || alive_ > 0; }
  int PlayCount() const { return playCount_; }
  int AliveCount() const { return alive_; }
  bool OnlyShows() const override { return true; }
  void Update(float dt) override;
  void Draw(Painter& painter) override;

 private:
  struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 0;
  };
  void Emit();
  void EnsurePool();
  float Rand01();
  std::vector<Particle> particles_;
  int alive_ = 0;
  bool emitting_ = false;
  float emitTime_ = 0, emitAccum_ = 0;
  int playCount_ = 0;
  uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace eng
