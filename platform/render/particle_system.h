// ParticleSystem: short-lived dots (or small sprites) thrown out from its object.
//
// While playing with emission on, it emits `rateOverTime` particles a second; Emit(n) adds n at
// once whatever the emission switch says. Each particle starts at the object (within
// `shapeRadius`), moves along the object's up direction turned by up to `shapeAngle` degrees
// either way at `startSpeed`, falls with `gravityModifier` times 9.81 units/s², and lives
// `startLifetime` seconds while its colour goes from startColor to endColor. Particles live in
// world space: moving the object does not drag them along. Time is the game clock (frame by
// frame, in the render phase), so a paused game freezes them.
//
// Randomness comes from the system's own generator, seeded from `randomSeed`, so identical runs
// give identical particles.
#pragma once

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

#include <cstdint>
#include <random>
#include <vector>

namespace tw {

class ParticleSystem : public Renderer {
 public:
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;  // seconds of emission per cycle when not looping
  bool emissionEnabled = true;
  float rateOverTime = 10.0f;
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.2f;  // diameter, world units
  Color startColor{};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravityModifier = 0.0f;
  float shapeAngle = 25.0f;
  float shapeRadius = 0.0f;
  int maxParticles = 1000;
  int randomSeed = 1;
  Sprite sprite;  // drawn per particle, scaled to its size; none: a round dot

  void Awake() override;

  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emissionEnabled; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.2f;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void simulate(float dt) override;
  bool worldBounds(Rect2& out) const override;
  void draw(RenderContext& ctx) override;

 private:
  void spawn();
  float random01();

  std::vector<Particle> particles_;
  std::minstd_rand rng_;
  bool seeded_ = false;
  bool playing_ = false;
  float playTime_ = 0.0f;
  float emitDebt_ = 0.0f;
};

}  // namespace tw
