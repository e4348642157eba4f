/*
 * Simulates and draws a pool of particles in world space. simulate ages and moves the live ones,
 * drops the expired and then emits new ones through Emit and spawn; worldBounds and draw just read
 * the result. Playing governs the timed emission alone, so particles keep moving after Stop, and
 * Emit works while stopped.
 */
#include "platform/render/particle_system.h"

#include "platform/render/draw_list.h"
#include "platform/scene/type_registry.h"

#include <algorithm>
#include <cmath>

namespace tw {

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Calling Play on a running system changes nothing; after a stop it starts the clock and the
  // emission debt afresh.
  if (!playing_) {
    playTime_ = 0.0f;
    emitDebt_ = 0.0f;
  }
  playing_ = true;
}

void ParticleSystem::Stop() {
  playing_ = false;
}

float ParticleSystem::random01() {
  if (!seeded_) {
    // Seeded on first use, so a randomSeed set before the first particle takes effect and a later
    // change does not.
    rng_.seed(static_cast<std::uint32_t>(randomSeed) * 2654435761u + 1u);
    seeded_ = true;
  }
  return static_cast<float>(rng_() - std::minstd_rand::min()) /
         static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

void ParticleSystem::spawn() {
  // At the limit the request is dropped, not put off until there is room.
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  Particle p;
  const Vec2 origin = transform().position().xy();
  // The square root spreads particles evenly over the disc's area instead of crowding the middle:
  // a draw of 0.25 lands at half the radius. With no radius the draw is skipped, so the random
  // sequence differs.
  const float ring = shapeRadius > 0.0f ? shapeRadius * std::sqrt(random01()) : 0.0f;
  const float ringAngle = random01() * 2.0f * kPi;
  p.position = origin + Vec2{std::cos(ringAngle), std::sin(ringAngle)} * ring;
  const float spread = (random01() * 2.0f - 1.0f) * shapeAngle;
  // The 90 turns the angle from +x to the object's up. With shapeAngle 25, a draw of 0.75 leans
  // 12.5 degrees, giving 102.5 for an unrotated object.
  const float dir = (transform().eulerZ() + 90.0f + spread) * kDeg2Rad;
  p.velocity = Vec2{std::cos(dir), std::sin(dir)} * startSpeed;
  // Kept above zero because draw divides by it.
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.size = startSize;
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0.0f) return;
  const float fall = gravityModifier * 9.81f * dt;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= fall;
    p.position += p.velocity * dt;
  }
  // Expired particles go before emission, so their places count as free under maxParticles. New
  // ones first move on the next call.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  playTime_ += dt;
  if (!looping && playTime_ > duration) {
    playing_ = false;
    return;
  }
  if (!emissionEnabled || rateOverTime <= 0.0f) return;
  // The fraction carries over between frames. At 10 a second and 0.016 s a frame the debt grows by
  // 0.16; the seventh frame reaches 1.12, emits one and keeps 0.12.
  emitDebt_ += rateOverTime * dt;
  const int due = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(due);
  Emit(due);
}

bool ParticleSystem::worldBounds(Rect2& out) const {
  if (particles_.empty()) return false;
  out = {particles_[0].position.x, particles_[0].position.y, particles_[0].position.x,
         particles_[0].position.y};
  float pad = 0.0f;
  for (const Particle& p : particles_) {
    out.minX = std::min(out.minX, p.position.x);
    out.minY = std::min(out.minY, p.position.y);
    out.maxX = std::max(out.maxX, p.position.x);
    out.maxY = std::max(out.maxY, p.position.y);
    pad = std::max(pad, p.size);
  }
  if (sprite) {
    const Rect2 b = sprite.bounds();
    // The sprite's farthest extent from its origin, times the largest particle size, covers every
    // particle.
    pad *= std::max({std::fabs(b.minX), std::fabs(b.maxX), std::fabs(b.minY), std::fabs(b.maxY)});
  } else {
    pad *= 0.5f;
  }
  out.minX -= pad;
  out.minY -= pad;
  out.maxX += pad;
  out.maxY += pad;
  return true;
}

void ParticleSystem::draw(RenderContext& ctx) {
  if (particles_.empty()) return;
  Mesh dots;
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Color c = Color::lerp(startColor, endColor, t);
    if (c.a <= 0.0f) continue;
    if (sprite) {
      ctx.list.addMesh(*sprite.mesh(),
                       ctx.worldToPixels * Affine2::trs(p.position, 0.0f, {p.size, p.size}), c,
                       sprite.tint());
    } else {
      const float radiusPx = p.size * 0.5f * ctx.pixelsPerUnit;
      // Sides follow the size on screen: a radius of 8 pixels gets 12, below 4 pixels it stays at
      // 6, and from 16 on at 24.
      tessellate::fillDisc(dots, p.position, p.size * 0.5f,
                           std::clamp(static_cast<int>(radiusPx * 1.5f), 6, 24), c);
    }
  }
  // All round dots go out as one mesh, with their colours already in the vertices.
  ctx.list.addMesh(dots, ctx.worldToPixels, Color{});
}

TW_COMPONENT(ParticleSystem)
    .base<Renderer>()
    .field("playOnAwake", &ParticleSystem::playOnAwake)
    .field("looping", &ParticleSystem::looping)
    .field("duration", &ParticleSystem::duration)
    .field("emissionEnabled", &ParticleSystem::emissionEnabled)
    .field("rateOverTime", &ParticleSystem::rateOverTime)
    .field("startLifetime", &ParticleSystem::startLifetime)
    .field("startSpeed", &ParticleSystem::startSpeed)
    .field("startSize", &ParticleSystem::startSize)
    .field("startColor", &ParticleSystem::startColor)
    .field("endColor", &ParticleSystem::endColor)
    .field("gravityModifier", &ParticleSystem::gravityModifier)
    .field("shapeAngle", &ParticleSystem::shapeAngle)
    .field("shapeRadius", &ParticleSystem::shapeRadius)
    .field("maxParticles", &ParticleSystem::maxParticles)
    .field("randomSeed", &ParticleSystem::randomSeed)
    .field("sprite", &ParticleSystem::sprite);

}  // namespace tw
