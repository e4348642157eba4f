#include "gibbet/gadgets.h"

#include "gibbet/bow_manager.h"
#include "platform/physics/collider_2d.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "presentation/sound_manager.h"

#include <algorithm>
#include <cstddef>

namespace {

// The first bow of the active scene that is in play (a bow of a level object that is switched
// off, as in a scene holding several levels, is not the player's).
BowManager* firstBowInScene() {
  for (tw::GameObject* object : tw::SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
    if (!object->activeInHierarchy()) continue;
    if (BowManager* bow = object->GetComponent<BowManager>()) return bow;
  }
  return nullptr;
}

void show(const tw::Ref<tw::GameObject>& object, bool shown) {
  if (tw::GameObject* o = object.get()) o->SetActive(shown);
}

// Moves `what` the fraction `t` (0..1) of the way left to `to`.
void approach(const tw::Ref<tw::Transform>& what, const tw::Ref<tw::Transform>& to, float t) {
  tw::Transform* moving = what.get();
  const tw::Transform* end = to.get();
  if (!moving || !end) return;
  moving->setPosition(tw::Vec3::lerp(moving->position(), end->position(), t));
}

}  // namespace

// --- ArrowTeleport ------------------------------------------------------------------------------

void ArrowTeleport::Start() {
  Bow = firstBowInScene();
  anim = GetComponent<tw::Animator>();
}

void ArrowTeleport::Damage() {
  // Each teleport works once: with its collider off, later arrows pass it by. A second message
  // in the same physics step (two arrows, or a hit reported twice) changes nothing either.
  if (used_) return;
  used_ = true;
  if (auto* circle = GetComponent<tw::CircleCollider2D>()) circle->setEnabled(false);
  SoundManager::PlaySfx(soundTeleport);
  if (BowManager* bow = Bow.get()) bow->transform().setPosition(transform().position());
  if (tw::Animator* animator = anim.get()) animator->SetTrigger("Effect");
}

// --- cannonblastplayerfor -----------------------------------------------------------------------

void cannonblastplayerfor::OnEnable() {
  StartCoroutine(blast());
}

void cannonblastplayerfor::StartMY() {
  StartCoroutine(blast());
}

tw::Routine cannonblastplayerfor::blast() {
  tw::log::line("1");
  co_await tw::Wait(timestart);
  // A list shorter than the blast plays the frames it has and still ends the blast on time;
  // an empty entry is a frame left out.
  auto frame = [this](int k) {
    const auto at = static_cast<std::size_t>(k);
    if (at >= BLAST_1IMG_1.size() || !BLAST_1IMG_1[at]) {
      if (!missingLogged_) tw::log::warn("{}: blast frame {} is missing", gameObject().name(), k);
      missingLogged_ = true;
      return;
    }
    tw::Instantiate(BLAST_1IMG_1[at], transform().position(), transform().eulerZ());
  };
  for (int k = 0; k < kFrames - 1; ++k) {
    frame(k);
    co_await tw::Wait(TIMEADJ);
  }
  frame(kFrames - 1);
  tw::Destroy(&gameObject());
}

// --- triggerbutton ------------------------------------------------------------------------------

void triggerbutton::OnTriggerEnter2D(tw::Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) move = true;
}

void triggerbutton::Update() {
  if (!move) return;
  const float t = std::clamp(speeda, 0.0f, 1.0f);
  approach(trigger, triggerendpos, t);
  approach(bottles, bottlesendpos, t);
}

// --- the switches -------------------------------------------------------------------------------

void activateontrigger::OnTriggerEnter2D(tw::Collider2D&) {
  show(a1, true);
  show(a2, true);
  show(a3, false);
}

void arrowhelperactivateontrigger::OnTriggerEnter2D(tw::Collider2D&) {
  show(a1, true);
  show(a2, true);
}

void Activatescript::Update() {
  timer += tw::Time::deltaTime;
  if (timer < timerset) return;
  for (const tw::Ref<tw::GameObject>& object : activefor) show(object, true);
}

TW_COMPONENT(ArrowTeleport)
    .field("soundTeleport", &ArrowTeleport::soundTeleport)
    .field("Bow", &ArrowTeleport::Bow)
    .field("anim", &ArrowTeleport::anim)
    .message("Damage", &ArrowTeleport::Damage);

TW_COMPONENT(cannonblastplayerfor)
    .field("TIMEADJ", &cannonblastplayerfor::TIMEADJ)
    .field("timestart", &cannonblastplayerfor::timestart)
    .field("BLAST_1IMG_1", &cannonblastplayerfor::BLAST_1IMG_1)
    .message("StartMY", &cannonblastplayerfor::StartMY);

TW_COMPONENT(triggerbutton)
    .field("trigger", &triggerbutton::trigger)
    .field("triggerendpos", &triggerbutton::triggerendpos)
    .field("bottles", &triggerbutton::bottles)
    .field("bottlesendpos", &triggerbutton::bottlesendpos)
    .field("move", &triggerbutton::move)
    .field("speeda", &triggerbutton::speeda);

TW_COMPONENT(activateontrigger)
    .field("a1", &activateontrigger::a1)
    .field("a2", &activateontrigger::a2)
    .field("a3", &activateontrigger::a3);

TW_COMPONENT(arrowhelperactivateontrigger)
    .field("a1", &arrowhelperactivateontrigger::a1)
    .field("a2", &arrowhelperactivateontrigger::a2);

TW_COMPONENT(Activatescript)
    .field("timerset", &Activatescript::timerset)
    .field("timer", &Activatescript::timer)
    .field("activefor", &Activatescript::activefor);
