/*
 * Carries an arrow from the bow through flight to its end, with isFiring as the state that ties
 * the steps together. Fire sets it; a solid hit or a teleport clears it and then calls
 * ArrowFinish. Update turns the arrow only while it is set, and passArrowsInFlight and anyInTheAir
 * read it on the scene's other arrows.
 */
#include "gibbet/arrow.h"

#include "gibbet/game_manager.h"
#include "gibbet/levels_handler_gibbet.h"
#include "gibbet/victim.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "presentation/sound_manager.h"

#include <cmath>
#include <string>

namespace {

// Case-sensitive search anywhere in the name: "rope12" matches, "Rope" does not. Cutting goes by
// the tag "Rope" instead.
bool namesRopeOrBottle(const std::string& name) {
  return name.find("rope") != std::string::npos || name.find("bottle") != std::string::npos;
}

void disableBoxCollider(tw::GameObject& object) {
  if (auto* box = object.GetComponent<tw::BoxCollider2D>()) box->setEnabled(false);
}

}  // namespace

void Arrow::Awake() {
  rig = GetComponent<tw::Rigidbody2D>();
  if (tw::Rigidbody2D* body = rig.get()) body->setIsKinematic(true);
  Invoke("bootlesToNormal", 3.0f);
}

void Arrow::Fire(float force) {
  SoundManager::PlaySfx(fireSound);
  tw::Rigidbody2D* body = rig.get();
  // Covers a launch where rig is still empty; the body found here is used for this call only.
  if (!body) body = GetComponent<tw::Rigidbody2D>();
  // The body must stop being kinematic before the force is added, since a kinematic body does not
  // respond to forces.
  if (body) body->setIsKinematic(false);
  transform().SetParent(nullptr, true);
  passArrowsInFlight();  // arrows in the air never stop each other
  isFiring = true;
  launchPending = false;
  if (body) body->AddRelativeForce({force, 0.0f}, tw::ForceMode2D::Force);
}

void Arrow::Update() {
  if (isFiring) {
    if (tw::Rigidbody2D* body = rig.get()) {
      const tw::Vec2 v = body->velocity();
      // atan2 gives radians and 57.29578 is 180/pi: a velocity of (3, 3) gives 45 degrees, (0, -5)
      // gives -90.
      transform().setEulerZ(std::atan2(v.y, v.x) * 57.29578f);
    }
  }
  const tw::Vec2 right = transform().right();
  const tw::Vec3 here = transform().position();
  // The ray starts 1.3 units ahead and is 2 long, so an arrow at x = 2 pointing right looks from x
  // = 3.3 to 5.3.
  const tw::Vec2 origin{here.x + right.x * 1.3f, here.y + right.y * 1.3f};
  tw::RaycastHit2D hit = tw::Physics2D::Raycast(origin, right, 2.0f, tw::Physics2D::kAllLayers);
  // Once aimedBottle is set, this arrow frightens nobody else; bootlesToNormal resets the faces
  // but leaves aimedBottle as it is.
  if (!hit || aimedBottle) return;
  tw::GameObject& target = hit.collider->gameObject();
  if (!namesRopeOrBottle(target.name())) return;
  tw::log::info(" aims {}", target.name());
  Victim* victim = target.GetComponentInParent<Victim>();
  if (victim && victim->_animator) {
    victim->_animator->SetBool("scary", true);
    victim->_animator->SetBool("angry", false);
    aimedBottle = &target.transform();
  }
}

// Resets every victim in the active scene, including those that another arrow is aiming at.
void Arrow::bootlesToNormal() {
  for (tw::GameObject* object : tw::SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
    for (Victim* victim : object->GetComponents<Victim>()) {
      if (tw::Animator* animator = victim->_animator.get()) {
        animator->SetBool("scary", false);
        animator->SetBool("angry", true);
      }
    }
  }
}

void Arrow::passArrowsInFlight() {
  tw::Collider2D* own = GetComponent<tw::BoxCollider2D>();
  if (!own) return;
  for (tw::GameObject* object : tw::SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
    Arrow* other = object->GetComponent<Arrow>();
    // Stopped arrows have isFiring false and are skipped, so they keep colliding with this one.
    if (!other || other == this || !other->isFiring) continue;
    if (tw::Collider2D* box = other->GetComponent<tw::BoxCollider2D>()) {
      tw::Physics2D::IgnoreCollision(*own, *box);
    }
  }
}

bool Arrow::anyInTheAir() {
  for (tw::GameObject* object : tw::SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
    const Arrow* a = object->GetComponent<Arrow>();
    // launchPending covers the wait between an automatic bow making the arrow and Fire, when
    // isFiring is still false. Hidden arrows and those about to be destroyed do not count,
    // whatever their flags say.
    if (a && (a->isFiring || a->launchPending) && object->activeInHierarchy() &&
        !object->destroyPending()) {
      return true;
    }
  }
  return false;
}

void Arrow::DestroyArrow() {
  gameObject().SetActive(false);
}

void Arrow::ArrowFinishCall() {
  GIBBET::GameManager::ArrowFinish();
}

void Arrow::OnCollisionEnter2D(const tw::Collision2D& collision) {
  // Only the first solid contact of a flight counts; later ones would report the same flight
  // again.
  if (!isFiring) return;
  tw::GameObject* other = collision.gameObject.get();
  if (!other) return;
  const std::string tag = other->tag();
  const bool girl = tag == "Girl";
  const bool player = tag == "Player";
  if (girl) {
    disableBoxCollider(gameObject());
  } else if (tag != "Animal" && !player) {
    other->SendMessage("Damage");
    SoundManager::PlaySfx(staticSound);
    if (tw::Rigidbody2D* body = rig.get()) {
      body->setIsKinematic(false);
      // Taking the body out of the simulation holds the arrow where it struck. After a Girl,
      // Animal or Player hit it stays simulated and can fall.
      body->setSimulated(false);
    }
    Invoke("DestroyArrow", 1.0f);
  }
  if (!other->isStatic() && !player) transform().SetParent(&other->transform(), true);
  // Cleared before ArrowFinish is called, so anyInTheAir no longer counts this arrow by then.
  isFiring = false;
  const int level = LevelsHandler_Gibbet::level;
  // A girl hit has already switched the collider off above, on every level. An Animal hit on level
  // 12 switches it off here; on level 49 it stays on.
  if (!girl && level != 49 && level != 50) disableBoxCollider(gameObject());
  GIBBET::GameManager::ArrowFinish();
}

void Arrow::OnTriggerEnter2D(tw::Collider2D& other) {
  tw::GameObject& object = other.gameObject();
  if (object.CompareTag("Rope")) {
    tw::Transform* holder = object.transform().parent();
    if (!holder) return;
    const auto id = static_cast<std::int64_t>(holder->gameObject().instanceId());
    // GirlID remembers just the last holder: ropes of holders A, A, B, A send "Rescued" to A, B
    // and A. The repeated rope returns here, before its hinge is touched.
    if (id == GirlID) return;
    GirlID = id;
    SoundManager::PlaySfx(ropeSound);
    holder->gameObject().SendMessage("Rescued");
    if (auto* joint = object.GetComponent<tw::HingeJoint2D>()) joint->setEnabled(false);
    return;
  }
  // Other triggers do not stop the arrow; unless the tag is "Teleport" it flies on and can damage
  // the next one.
  object.SendMessage("Damage");
  if (object.CompareTag("Teleport")) {
    isFiring = false;  // its flight ends here
    GIBBET::GameManager::ArrowFinish();
    tw::Destroy(&gameObject());
  }
}

// The strings given to Invoke in Awake and OnCollisionEnter2D match message names registered here,
// so rename both together.
TW_COMPONENT(Arrow)
    .field("fireSound", &Arrow::fireSound)
    .field("ropeSound", &Arrow::ropeSound)
    .field("staticSound", &Arrow::staticSound)
    .field("isFiring", &Arrow::isFiring)
    .field("rig", &Arrow::rig)
    .field("aimedBottle", &Arrow::aimedBottle)
    .message("Fire", &Arrow::Fire)
    .message("DestroyArrow", &Arrow::DestroyArrow)
    .message("ArrowFinishCall", &Arrow::ArrowFinishCall)
    .message("bootlesToNormal", &Arrow::bootlesToNormal);
