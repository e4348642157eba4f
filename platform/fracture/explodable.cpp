/*
 * Turns one object into a set of physics-driven pieces. The outline is taken to world space and
 * cut there into cells, and each cell becomes a new object placed at its own centroid, with points
 * relative to it. Mass, motion, surface and colour are read from the original once, before the
 * loop, and handed to each piece. The original is disabled and destroyed only after the last piece
 * exists, because the loop still reads from it.
 */
#include "platform/fracture/explodable.h"

#include "platform/fracture/fragment_look.h"
#include "platform/fracture/fragment_piece.h"
#include "platform/fracture/shatter.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/polygon_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/colored.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

#include <algorithm>
#include <string>

namespace tw {
namespace {

Color colorOf(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (const auto* colored = dynamic_cast<const Colored*>(c.get())) return colored->color();
  }
  return Color{};
}

}  // namespace

void Explodable::explode() {
  if (exploded_) return;
  // Set before any work: the object lives on until the end of the frame, so a second call can
  // still arrive and must not add another set of pieces.
  exploded_ = true;
  GameObject& self = gameObject();
  const Transform& t = transform();

  const Collider2D* collider = GetComponent<Collider2D>();
  polygon2d::Polygon outline =
      collider ? collider->localOutline(24)
               : polygon2d::Polygon{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  const Affine2 toWorld = t.localToWorld();
  for (Vec2& p : outline) p = toWorld.apply(p);
  // A mirroring scale (one negative axis) flips the winding, so the order is restored to give
  // shatter() a non-negative signed area.
  if (polygon2d::signedArea(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
  const std::vector<polygon2d::Polygon> cells =
      detail::shatter(outline, fragmentCount, static_cast<std::uint32_t>(seed));

  const Rigidbody2D* source = collider ? collider->attachedRigidbody() : nullptr;
  if (!source) source = GetComponent<Rigidbody2D>();
  const float totalMass = source ? source->mass() : 1.0f;
  const float gravityScale = source ? source->gravityScale() : 1.0f;
  const Vec2 velocity = source ? source->velocity() : Vec2{};
  const float spin = source ? source->angularVelocity() : 0.0f;  // degrees per second
  const Vec2 centre = source ? source->worldCenterOfMass() : t.position().xy();
  // The floor keeps the mass division below finite when the outline has collapsed to zero area.
  const float totalArea = std::max(polygon2d::area(outline), 1e-9f);
  const Color color = colorOf(self);
  const float z = t.position().z;
  const detail::FragmentLook look(self, totalArea);

  for (std::size_t i = 0; i < cells.size(); ++i) {
    const polygon2d::Polygon& cell = cells[i];
    const Vec2 c = polygon2d::centroid(cell);
    std::vector<Vec2> local;
    local.reserve(cell.size());
    // These points already include the original's rotation and scale, so the piece is given only a
    // position; copying the rotation too would apply it twice.
    for (Vec2 p : cell) local.push_back(p - c);

    GameObject& piece = GameObject::Create(self.name() + " fragment " + std::to_string(i));
    piece.setLayer(self.layer());
    piece.transform().setPosition({c, z});
    auto& rb = piece.AddComponent<Rigidbody2D>();
    // With mass 6 and total area 3, a cell of area 1 weighs 2.
    rb.setMass(totalMass * polygon2d::area(cell) / totalArea);
    rb.setGravityScale(gravityScale);
    // The velocity of the original's material at the piece's centre.
    const Vec2 r = c - centre;
    const float w = spin * kDeg2Rad;
    // A spin of 90 degrees per second gives w of about 1.57; a piece at r = (2, 0) gains about (0,
    // 3.14).
    rb.setVelocity(velocity + Vec2{-w * r.y, w * r.x});
    rb.setAngularVelocity(spin);
    auto& shape = piece.AddComponent<PolygonCollider2D>();
    shape.setPoints(local);
    if (collider) {
      shape.setFriction(collider->friction());
      shape.setBounciness(collider->bounciness());
    }
    auto& data = piece.AddComponent<FragmentPiece>();
    data.points = std::move(local);
    data.color = color;
    // Takes data.points because local has been moved from by now.
    look.dress(piece, data.points, color);
    fragments.add(piece);
  }
  // The original stays until the end of the frame; its shapes must not meet the pieces that now
  // fill the same place in a physics step before then.
  for (Collider2D* c : self.GetComponentsInChildren<Collider2D>()) c->setEnabled(false);
  Destroy(&self);
}

TW_COMPONENT(Explodable)
    .field("fragmentCount", &Explodable::fragmentCount)
    .field("seed", &Explodable::seed)
    .field("fragments", &Explodable::fragments)
    .message("explode", &Explodable::explode)
    .message("deleteFragments", &Explodable::deleteFragments);

}  // namespace tw
