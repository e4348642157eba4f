// LooseRope: how a victim's rope looks once an arrow has cut it.
//
// A hanging rope is one straight, stiff piece (its sprite, a rigid body hinged to the hook, with
// the victim hinged below it); that is what the arrows cut and what holds the victim, and it is
// left exactly as it is. Cutting it only changes how it is drawn: the sprite is hidden and the
// rope is drawn as two loose lengths that split where the arrow went through it, each a chain of
// short links under gravity (verlet points joined by fixed lengths). The upper length hangs from
// the hook (from the body the rope's hinge held, so a rope hung from a moving cart keeps moving
// with it) and swings from the arrow's push; the lower length stays tied to the victim and trails
// and droops as the victim falls. Both are drawn as two lines like the rope's sprite (a dark
// outline under the rope's colour), in the sprite's sorting place.
//
// The component sits on the rope object (tag "Rope", a trigger collider, a HingeJoint2D to the
// hook) next to its SpriteRenderer; the cut is seen as the hinge being switched off. The links
// move on game time: with the time scale at 0 they stand still.
#pragma once

#include "platform/render/line_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"

#include <vector>

namespace tw {
class Transform;
class Collider2D;
}  // namespace tw

class LooseRope : public tw::Behaviour {
 public:
  // Links in each of the two lengths.
  int links = 8;
  // Widths and colours of the drawn rope (those of the rope sprite).
  float width = 0.045f;
  float outlineWidth = 0.105f;
  tw::Color ropeColor{0.918f, 0.773f, 0.537f, 1.0f};
  tw::Color outlineColor{0.18f, 0.133f, 0.212f, 1.0f};
  // Share of the speed a link keeps from one 1/60 s step to the next (air drag).
  float damping = 0.985f;
  // Share of the arrow's velocity the cut ends get when the arrow goes through.
  float push = 0.12f;

  bool isCut() const { return cut_; }
  // World points of the two lengths, from the end that is held (the hook; the victim) to the
  // loose end; empty until the cut.
  std::vector<tw::Vec2> upperPoints() const { return upper_.points; }
  std::vector<tw::Vec2> lowerPoints() const { return lower_.points; }
  // Where the rope was cut, in world units (valid once cut).
  tw::Vec2 cutPoint() const { return cutPoint_; }

  void OnTriggerEnter2D(tw::Collider2D& other) override;
  void LateUpdate() override;

 private:
  struct Length {
    std::vector<tw::Vec2> points;
    std::vector<tw::Vec2> previous;
    float link = 0.0f;
    tw::Ref<tw::Transform> holder;  // what the first point is tied to; none: a world point
    tw::Vec2 heldAt{};              // the first point, local to `holder` (or in the world)
    tw::Ref<tw::LineRenderer> outline;
    tw::Ref<tw::LineRenderer> core;
  };

  void cutNow();
  void makeLength(Length& length, tw::Vec2 from, tw::Vec2 to, tw::Transform* holder,
                  const char* name);
  void step(Length& length, float dt);
  static tw::Vec2 heldPoint(const Length& length);
  static void draw(const Length& length);

  bool cut_ = false;
  bool touched_ = false;
  tw::Vec2 touchAt_{};
  tw::Vec2 touchVelocity_{};
  tw::Vec2 cutPoint_{};
  Length upper_;
  Length lower_;
};
