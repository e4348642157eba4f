/*
 * Runs the hanging victims, their bottles and the birds of a level. A victim's drain is a chain of
 * one-second waits: Start begins it, Hurt takes one tick, and CheckStatus clamps the health,
 * redraws the bar and starts the next wait. Hits enter the same chain through Damage. Rescued and
 * Dead close it from outside, each reporting to the game manager, with isRescued and isDead
 * keeping the two outcomes from being counted twice. A bird moves in FixedUpdate until its own
 * Damage marks it dead and hands it over to gravity.
 */
#include "gibbet/victim.h"

#include "gibbet/game_manager.h"
#include "platform/fracture/explodable.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/random.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "presentation/sound_manager.h"

#include <algorithm>
#include <cmath>

// The drain per tick comes from the starting health, so a victim that begins at 0.6 with timeToDie
// 30 loses 0.02 a tick and still lasts 30 ticks. timeToDie must be above zero.
void Victim::Start() {
  reducePerSecond = health / timeToDie;
  StartCoroutine(Hurt(1.0f));
}

// One tick, not a loop: CheckStatus at the end starts the next one. Outside the Playing state the
// tick takes nothing but the chain goes on, so draining resumes by itself when play does.
tw::Routine Victim::Hurt(float time) {
  co_await tw::Wait(time);
  if (GIBBET::GameManager::CurrentState() == GIBBET::GameManager::GameState::Playing) {
    health -= reducePerSecond;
  }
  CheckStatus();
}

// More than a check: each call that finds health left starts another Hurt. After two hits three
// chains run side by side, and with timeToDie 30 the victim then loses about 0.1 a second instead
// of 0.033.
void Victim::CheckStatus() {
  // A hit at health 0.1 would leave -0.1; the clamp keeps the bar from being scaled to a negative
  // width.
  health = std::clamp(health, 0.0f, 1.0f);
  if (tw::Transform* bar = TimerBar.get()) bar->setLocalScale({health, 1.0f, 1.0f});
  if (health <= 0.0f) {
    // Stops every pending chain, including those added by hits. Empty health does not fail the
    // level here; that is left to Dead.
    StopAllCoroutines();
  } else {
    StartCoroutine(Hurt(1.0f));
  }
}

void Victim::Damage() {
  // A victim without hurt sounds stays silent and is still hurt.
  if (!soundGirl.empty()) {
    SoundManager::PlaySfx(soundGirl[tw::Random::Index(soundGirl.size())]);
  }
  // Tested after the sound, so a hit on a dead or rescued victim is still heard but changes no
  // health and starts no new chain.
  if (isDead || isRescued) return;
  health -= 0.2f;
  CheckStatus();
}

void Victim::Rescued() {
  // A victim may be reported rescued more than once; only the first report scores and counts.
  if (isRescued) return;
  isRescued = true;
  // The fraction is dropped: health 0.333 with score 500 gives 166.5, so 166 points. They are
  // added before the game manager hears of the rescue, so its total already holds them.
  GIBBET::GameManager::Score(GIBBET::GameManager::Score() +
                             static_cast<int>(std::trunc(health * static_cast<float>(score))));
  StopAllCoroutines();
  GIBBET::GameManager::Rescued();
  // Hides the bar's parent, which takes the bar away with its frame.
  if (tw::Transform* bar = TimerBar.get()) {
    if (tw::Transform* frame = bar->parent()) frame->gameObject().SetActive(false);
  }
  // The face turns happy for good: the face controllers let "rescued" outweigh a fright.
  if (tw::Animator* face = _animator.get()) face->SetBool("rescued", true);
}

void Victim::Dead() {
  // The struggle clip that calls this keeps playing after a rescue; a rescued (or already
  // dead) victim must not turn a cleared level into a failed one.
  if (isRescued || isDead) return;
  // The template is optional; without one the level still fails, and nothing is left at the
  // victim's position.
  if (deadVictim) {
    const tw::Vec3 at = transform().position();
    tw::Instantiate(deadVictim, at, 0.0f);
  }
  isDead = true;
  GIBBET::GameManager::Fail();
}

// The message strings are the names by which other objects and animation events reach these
// methods, so renaming a method must leave its string alone.
TW_COMPONENT(Victim)
    .field("timeToDie", &Victim::timeToDie)
    .field("TimerBar", &Victim::TimerBar)
    .field("deadVictim", &Victim::deadVictim)
    .field("score", &Victim::score)
    .field("soundGirl", &Victim::soundGirl)
    .field("health", &Victim::health)
    .field("reducePerSecond", &Victim::reducePerSecond)
    .field("isDead", &Victim::isDead)
    .field("isRescued", &Victim::isRescued)
    .field("_animator", &Victim::_animator)
    .message("Rescued", &Victim::Rescued)
    .message("Damage", &Victim::Damage)
    .message("Dead", &Victim::Dead)
    .message("CheckStatus", &Victim::CheckStatus);

// Other contacts, such as with another prop, neither break the bottle nor make a sound.
void VictimBottle::OnCollisionEnter2D(const tw::Collision2D& collision) {
  tw::GameObject* other = collision.gameObject.get();
  if (!other || !other->CompareTag("ground")) return;
  SoundManager::PlaySfx(bottleBreakSound);
  if (auto* explodable = GetComponent<tw::Explodable>()) explodable->explode();
}

// Sets the time scale to 1 whether or not a popup is assigned, so play cannot stay frozen for want
// of one.
void VictimBottle::closeTutorialPopup() {
  if (tw::GameObject* popup = TutorialPopUp.get()) popup->SetActive(false);
  tw::Time::timeScale = 1.0f;
}

TW_COMPONENT(VictimBottle)
    .field("TutorialPopUp", &VictimBottle::TutorialPopUp)
    .field("bottleBreakSound", &VictimBottle::bottleBreakSound)
    .message("closeTutorialPopup", &VictimBottle::closeTutorialPopup);

namespace GIBBET {

namespace {
// Moves `from` towards `to` by at most `step`.
tw::Vec3 moveTowards(tw::Vec3 from, tw::Vec3 to, float step) {
  // Never overshoots: from 0 towards 10 with step 0.04 it returns 0.04, but with 0.03 left it
  // returns the target itself. The test for zero length keeps the division below from dividing by
  // zero.
  const tw::Vec3 d = to - from;
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (length <= step || length == 0.0f) return to;
  return from + d * (step / length);
}

float distanceBetween(tw::Vec3 a, tw::Vec3 b) {
  const tw::Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
}  // namespace

// MoveRight picks the goal, pos2 when true and pos1 when false, and also the mirroring, wherever
// the two points really lie. The scale is overwritten on each step, so a size set on this
// transform does not last.
void Bird::FixedUpdate() {
  if (isDead) return;
  tw::Transform* target = MoveRight ? pos2.get() : pos1.get();
  transform().setLocalScale({MoveRight ? 1.0f : -1.0f, 1.0f, 1.0f});
  if (!target) return;
  const tw::Vec3 next =
      moveTowards(transform().position(), target->position(), speed * tw::Time::fixedDeltaTime);
  transform().setPosition(next);
  // Within 0.1 of the goal the bird turns; the next step then heads for the other point.
  if (distanceBetween(next, target->position()) < 0.1f) MoveRight = !MoveRight;
}

// isDead stops FixedUpdate from steering, which would otherwise keep pulling the falling body back
// onto its path. The collider goes off as well, so the falling bird no longer collides through it.
void Bird::Damage() {
  SoundManager::PlaySfx(deadSound);
  isDead = true;
  if (auto* circle = GetComponent<tw::CircleCollider2D>()) circle->setEnabled(false);
  if (auto* animator = GetComponent<tw::Animator>()) animator->setEnabled(false);
  StartCoroutine(fall());
}

// The bird hangs for a tenth of a second before gravity takes it. Without a Rigidbody2D it stays
// where it was hit.
tw::Routine Bird::fall() {
  co_await tw::Wait(0.1f);
  if (auto* body = GetComponent<tw::Rigidbody2D>()) body->setGravityScale(1.0f);
  setEnabled(false);
}

TW_COMPONENT_NAMED(Bird, "GIBBET.Bird")
    .field("pos1", &Bird::pos1)
    .field("pos2", &Bird::pos2)
    .field("speed", &Bird::speed)
    .field("deadSound", &Bird::deadSound)
    .field("MoveRight", &Bird::MoveRight)
    .field("isDead", &Bird::isDead)
    .message("Damage", &Bird::Damage);

}  // namespace GIBBET
