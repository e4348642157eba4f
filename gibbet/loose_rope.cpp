/*
 * Simulates and draws the two halves of a rope once its hinge has been switched off. The trigger
 * callback only records where and how fast an arrow passed; LateUpdate polls the hinge, and the
 * first time it finds it disabled, cutNow builds both halves from that record. From then on each
 * frame advances the halves with step and hands their points to the line renderers with draw. In
 * both halves point 0 is the held end and the last point the loose one, an order that stepping and
 * the arrow's push depend on.
 */
#include "gibbet/loose_rope.h"

#include "gibbet/arrow.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStep = 1.0f / 60.0f;  // the links move in steps of at most this (seconds)
constexpr int kMostSteps = 6;          // a long frame is not caught up beyond this
constexpr int kPasses = 12;            // passes over the link lengths per step
// The cut is kept this share of the rope's length away from either end, so both lengths show.
constexpr float kShortestShare = 0.15f;

float length(tw::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

tw::Vec2 xy(tw::Vec3 v) {
  return {v.x, v.y};
}

}  // namespace

// Each arrow before the cut overwrites the touch of the one before, so the cut uses the latest. An
// arrow without a body leaves the recorded velocity as it was, zero at first.
void LooseRope::OnTriggerEnter2D(tw::Collider2D& other) {
  if (cut_ || !other.gameObject().GetComponent<Arrow>()) return;
  touched_ = true;
  touchAt_ = xy(other.transform().position());
  if (tw::Rigidbody2D* body = other.attachedRigidbody()) touchVelocity_ = body->velocity();
}

// A rope with no hinge counts as uncut. In the frame the cut is seen the code runs on, so the
// halves are stepped and drawn in the same frame that hides the sprite.
void LooseRope::LateUpdate() {
  if (!cut_) {
    const tw::HingeJoint2D* hinge = GetComponent<tw::HingeJoint2D>();
    if (!hinge || hinge->enabled()) return;
    cutNow();
  }
  const float dt = std::max(tw::Time::deltaTime, 0.0f);
  if (dt > 0.0f) {
    // A frame of 0.04 s gives ceil(2.4) = 3 equal steps of about 0.0133 s.
    const int steps = std::clamp(static_cast<int>(std::ceil(dt / kStep)), 1, kMostSteps);
    for (int i = 0; i < steps; ++i) {
      step(upper_, dt / static_cast<float>(steps));
      step(lower_, dt / static_cast<float>(steps));
    }
  }
  draw(upper_);
  draw(lower_);
}

void LooseRope::cutNow() {
  cut_ = true;
  // The rope sprite runs from its pivot (the hook end) to (0, -1) in its own axes.
  const tw::Vec2 top = transform().TransformPoint({0.0f, 0.0f});
  const tw::Vec2 bottom = transform().TransformPoint({0.0f, -1.0f});
  const tw::Vec2 along = bottom - top;
  const float total = length(along);
  float share = 0.5f;
  // Projects the touch onto the rope: 0 is the top, 1 the bottom. For a rope from (0, 0) to (0,
  // -2) touched at (0.1, -0.5) this is 1 / 4 = 0.25. Without a touch, or with a rope of no length,
  // the middle stays.
  if (touched_ && total > 0.0f) {
    const tw::Vec2 d = touchAt_ - top;
    share = (d.x * along.x + d.y * along.y) / (total * total);
  }
  share = std::clamp(share, kShortestShare, 1.0f - kShortestShare);
  cutPoint_ = top + along * share;

  tw::Transform* hook = nullptr;
  if (const tw::HingeJoint2D* hinge = GetComponent<tw::HingeJoint2D>()) {
    if (tw::Rigidbody2D* body = hinge->connectedBody().get()) hook = &body->transform();
  }
  makeLength(upper_, top, cutPoint_, hook, "rope upper");
  // Built from the bottom up to the cut, so that point 0 is again the held end, here tied to the
  // rope object's parent.
  makeLength(lower_, bottom, cutPoint_, transform().parent(), "rope lower");

  // The arrow's push: the cut ends move on with part of its speed, less towards the held ends.
  const tw::Vec2 kick = touchVelocity_ * (push * kStep);
  // A point's speed is the gap between its present and previous position, so moving `previous`
  // back sets it going. An arrow at 10 units/s with push 0.12 gives 0.02 units per step at the
  // loose end and half of that midway. makeLength makes at least two points, so n - 1 is not zero.
  for (Length* l : {&upper_, &lower_}) {
    const std::size_t n = l->points.size();
    for (std::size_t i = 1; i < n; ++i) {
      l->previous[i] = l->points[i] - kick * (static_cast<float>(i) / static_cast<float>(n - 1));
    }
  }

  if (auto* sprite = GetComponent<tw::SpriteRenderer>()) sprite->setEnabled(false);
}

void LooseRope::makeLength(Length& l, tw::Vec2 from, tw::Vec2 to, tw::Transform* holder,
                           const char* name) {
  const int n = std::max(links, 1);
  l.points.clear();
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    l.points.push_back(from + (to - from) * t);
  }
  l.previous = l.points;
  l.link = length(to - from) / static_cast<float>(n);
  l.holder = holder;
  l.heldAt = holder ? holder->InverseTransformPoint(from) : from;

  // Drawn in the rope sprite's place: the outline first, the rope's colour over it.
  const tw::SpriteRenderer* sprite = GetComponent<tw::SpriteRenderer>();
  tw::Ref<tw::LineRenderer>* lines[2] = {&l.outline, &l.core};
  for (int k = 0; k < 2; ++k) {
    tw::GameObject& object = tw::GameObject::Create(std::string(name) + (k == 0 ? " outline" : ""));
    object.transform().SetParent(&transform(), true);
    auto& line = object.AddComponent<tw::LineRenderer>();
    const tw::Color c = k == 0 ? outlineColor : ropeColor;
    const float w = k == 0 ? outlineWidth : width;
    line.setColors(c, c);
    line.setWidth(w, w);
    if (sprite) {
      line.sortingLayer = sprite->sortingLayer;
      line.sortingOrder = sprite->sortingOrder;
    }
    *lines[k] = &line;
  }
}

tw::Vec2 LooseRope::heldPoint(const Length& l) {
  if (const tw::Transform* holder = l.holder.get()) return holder->TransformPoint(l.heldAt);
  return l.heldAt;
}

void LooseRope::step(Length& l, float dt) {
  if (l.points.empty()) return;
  const tw::Vec2 g = tw::Physics2D::gravity();
  // Damping is given per 1/60 s; a shorter step keeps proportionally more.
  const float keep = std::pow(std::clamp(damping, 0.0f, 1.0f), dt / kStep);
  l.points[0] = heldPoint(l);
  l.previous[0] = l.points[0];
  for (std::size_t i = 1; i < l.points.size(); ++i) {
    const tw::Vec2 moved = (l.points[i] - l.previous[i]) * keep;
    l.previous[i] = l.points[i];
    l.points[i] += moved + g * (dt * dt);
  }
  // Correcting one link disturbs its neighbours, hence the repeated passes. A link of 0.2
  // stretched to 0.3 needs 0.1: each end takes 0.05, except in the first link, where the free end
  // takes it all.
  for (int pass = 0; pass < kPasses; ++pass) {
    for (std::size_t i = 1; i < l.points.size(); ++i) {
      tw::Vec2& a = l.points[i - 1];
      tw::Vec2& b = l.points[i];
      const tw::Vec2 d = b - a;
      const float dist = length(d);
      // Points that coincide give no direction to push in, and the division below would blow up.
      if (dist <= 1e-6f) continue;
      const tw::Vec2 fix = d * ((dist - l.link) / dist);
      if (i == 1) {
        b -= fix;  // the held point does not move
      } else {
        a += fix * 0.5f;
        b -= fix * 0.5f;
      }
    }
  }
}

void LooseRope::draw(const Length& l) {
  std::vector<tw::Vec3> points;
  points.reserve(l.points.size());
  for (const tw::Vec2 p : l.points) points.push_back({p.x, p.y, 0.0f});
  for (const auto* line : {&l.outline, &l.core}) {
    if (tw::LineRenderer* r = line->get()) r->SetPositions(points);
  }
}

TW_COMPONENT(LooseRope)
    .field("links", &LooseRope::links)
    .field("width", &LooseRope::width)
    .field("outlineWidth", &LooseRope::outlineWidth)
    .field("ropeColor", &LooseRope::ropeColor)
    .field("outlineColor", &LooseRope::outlineColor)
    .field("damping", &LooseRope::damping)
    .field("push", &LooseRope::push);
