#include "slingshot/hazards.h"

#include "platform/anim/animator.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "presentation/audio_manager.h"
#include "presentation/sound_manager.h"
#include "slingshot/slingshot_sound.h"

#include <cmath>

namespace {

// The hazards' sounds go through the Gibbet sound player. A Slingshot level carries none (its
// sounds are the AudioManager's, under the "SOUND" switch), and the blast or the bleat would
// never be heard there: without a Gibbet player the clip plays once on the AudioManager's click
// source, whose pitch nothing changes.
void playHazardSound(const tw::AudioClip& clip) {
  if (SoundManager::instance) {
    SoundManager::PlaySfx(clip);
    return;
  }
  if (tw::AudioSource* source = slingshot::source(&AudioManager::ClickSound)) {
    if (clip) source->PlayOneShot(clip);
  }
}

}  // namespace

// ---- Destroyer ----

void Destroyer::OnTriggerEnter2D(tw::Collider2D& other) {
  tw::GameObject& object = other.gameObject();
  if (object.CompareTag("Bird") || object.CompareTag("Pig") || object.CompareTag("Brick")) {
    tw::Destroy(&object);
  }
}

TW_COMPONENT(Destroyer);

// ---- TNTBomb ----

void TNTBomb::OnCollisionEnter2D(const tw::Collision2D& collision) {
  tw::Collider2D* collider = collision.collider.get();
  if (collider && collider->gameObject().CompareTag("Player")) {
    tw::Destroy(&collider->gameObject());
    BlowUp();
  } else if (collision.relativeVelocity.magnitude() >= kBlowUpSpeed) {
    BlowUp();
  }
}

void TNTBomb::OnTriggerEnter2D(tw::Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) other.gameObject().SetActive(false);
}

void TNTBomb::Damage() {
  BlowUp();
}

void TNTBomb::BlowUp() {
  // An arrow's strike brings its "Damage" and a hard contact in the same step: one blast.
  if (blownUp_) return;
  blownUp_ = true;
  playHazardSound(soundExplosion);
  if (auto* sprite = GetComponent<tw::SpriteRenderer>()) sprite->setEnabled(false);
  if (ExplosionFX) tw::Instantiate(ExplosionFX, transform().position(), 0.0f);
  tw::Destroy(&gameObject());
}

TW_COMPONENT(TNTBomb)
    .field("soundExplosion", &TNTBomb::soundExplosion)
    .field("ExplosionFX", &TNTBomb::ExplosionFX)
    .message("Damage", &TNTBomb::Damage)
    .message("BlowUp", &TNTBomb::BlowUp);

// ---- Sheep ----

void Sheep::Start() {
  animator = GetComponent<tw::Animator>();
  const float facing = transform().localScale().x;
  speed = -(speed * facing);
  if (tw::Transform* hint = Tutorial.get()) hint->setLocalScale({facing, 1.0f, 1.0f});
}

void Sheep::Damage() {
  playHazardSound(soundSheep);
  hited = true;
  if (tw::Animator* a = animator.get()) a->SetBool("Run", true);
  if (tw::Transform* hint = Tutorial.get()) hint->gameObject().SetActive(false);
}

void Sheep::Update() {
  if (!hited) return;
  // `speed` is a distance per frame at the level's 60 frames per second; scaled by the frame
  // time the sheep runs as fast on a 120 Hz display (and stands still while the game is paused).
  const float step = speed * kReferenceFrameRate * tw::Time::deltaTime;
  const float turn = transform().eulerZ() * 0.017453292f;
  transform().Translate({step * std::cos(turn), step * std::sin(turn), 0.0f});
}

TW_COMPONENT(Sheep)
    .field("Tutorial", &Sheep::Tutorial)
    .field("soundSheep", &Sheep::soundSheep)
    .field("speed", &Sheep::speed)
    .field("hited", &Sheep::hited)
    .field("animator", &Sheep::animator)
    .message("Damage", &Sheep::Damage);

// ---- BlastEffect ----

void BlastEffect::Start() {
  tw::Destroy(&gameObject(), lifetime);
}

TW_COMPONENT(BlastEffect)
    .field("lifetime", &BlastEffect::lifetime);
