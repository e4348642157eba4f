/*
 * A bottle reacts to physics contacts and settles the level through shared state in Global and
 * GameManager. A ground contact adds the bottle to Global::botList and raises Global::count; the
 * contact that reaches Global::target goes on to clearLevel, which stores the stars and hands them
 * to ShowStars for the animation. The shattering follows on a timer, apart from the counting. A
 * water contact takes the other way out and opens the failed panel. Whichever panel is already
 * open stops the same result from being played out twice.
 */
#include "slingshot/pig.h"

#include "core/global.h"
#include "platform/audio/audio_source.h"
#include "platform/fracture/explodable.h"
#include "platform/fracture/explosion_force.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/tween/tween.h"
#include "presentation/localized_text.h"
#include "presentation/sounds_handler.h"
#include "presentation/texts.h"
#include "slingshot/blocks.h"
#include "slingshot/game_manager.h"
#include "slingshot/slingshot_sound.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

using SLINGSHOT::GameManager;

// An empty reference counts as not shown, so a missing panel does not block the result that checks
// it.
bool shown(const tw::Ref<tw::GameObject>& object) {
  const tw::GameObject* o = object.get();
  return o && o->activeSelf();
}

void setShown(const tw::Ref<tw::GameObject>& object, bool visible) {
  if (tw::GameObject* o = object.get()) o->SetActive(visible);
}

}  // namespace

void Pig::Start() {
  // Clinks stay silent for the first 2 s, while bottles settle into place: bottleSoundCount starts
  // at 10 by default, above the limit of 3, until startSound sets it to 0. The call stands outside
  // the try block, so a failed lookup does not cancel it.
  Invoke("startSound", 2.0f);
  // A failure part-way leaves the remaining references empty. The methods below test each one
  // before use, so the bottle still counts but may lack its sound, panels or shattering.
  try {
    gameMngr = GameManager::instance;
    // A bottle placed from its template cannot name the level's panels: it takes the manager's.
    if (GameManager* m = gameMngr.get()) {
      if (!gameOverPanel) gameOverPanel = m->gameOverPanel;
      if (!pauseBtn) pauseBtn = m->pauseBtn;
      if (!replayBtn) replayBtn = m->replayBtn;
      if (!star0) star0 = m->star0;
      if (stars.empty()) stars = m->stars;
    }
    if (!audioSource) audioSource = GetComponent<tw::AudioSource>();
    if (tw::AudioSource* source = audioSource.get()) {
      source->setPlayOnAwake(false);
      source->setClip(broke);
    }
    fracture_ = GetComponent<tw::Explodable>();
  } catch (const std::exception& e) {
    tw::log::warn("Pig '{}': start-up lookup failed: {}", gameObject().name(), e.what());
  }
}

void Pig::startSound() {
  bottleSoundCount = 0;
}

bool Pig::isBottle(const tw::GameObject& object) {
  return object.CompareTag("pig") || object.CompareTag("Pig");
}

void Pig::OnCollisionEnter2D(const tw::Collision2D& collision) {
  const tw::GameObject* other = collision.gameObject.get();
  if (!other) return;
  const std::string& tag = other->tag();

  // The count is tested before it is raised, so after startSound the values 0, 1, 2 and 3 each let
  // one clink through: four for this bottle, then no more.
  if (isBottle(*other) && bottleSoundCount <= 3) {
    ++bottleSoundCount;
    if (tw::AudioSource* clink = slingshot::source(&AudioManager::bottleBottle)) {
      clink->setVolume(2.0f);
      clink->Play();
    }
  }
  if (tag == "Bird") slingshot::play(&AudioManager::ballToBottle);
  if (tag != "ground" || drowned_) return;

  tw::GameObject& self = gameObject();
  // A bottle that bounces or rolls touches the ground many times. Finding itself in the list ends
  // the call here, so the sound, the count and the shattering timer happen once.
  const bool counted = std::any_of(Global::botList.begin(), Global::botList.end(),
                                   [&](const tw::Ref<tw::GameObject>& b) { return b == &self; });
  if (counted) return;
  if (slingshot::soundOn()) {
    if (tw::AudioSource* source = audioSource.get()) source->Play();
  }

  // The count must rise before the target test, so that the last bottle sees itself included: with
  // a target of 3 and a count of 2, this contact makes it 3 and clears the level.
  Global::count += 1;
  Global::isBottleCollission = true;
  Global::botList.emplace_back(&self);

  // Further bottles may fall after the level is cleared, taking the count past the target. The
  // open panel keeps them from storing and showing the stars again.
  if (Global::count >= Global::target && !shown(gameOverPanel)) clearLevel();
  if (fracture_) Invoke("explodebottle", 0.5f);
}

void Pig::clearLevel() {
  if (Global::useAnalytics) {
    GameManager::sendEvent(std::to_string(Global::currentLevel) + "- Completed2 ", "LEVEL",
                           Global::retryCount);
  }
  setShown(GameManager::blackBg2, true);
  setShown(gameOverPanel, true);
  slingshot::play(&AudioManager::LevClear);
  setShown(pauseBtn, false);
  setShown(replayBtn, false);
  if (tw::GameObject* label = GameManager::txt2.get()) {
    LocalizedText::show(*label, texts::levelClearedTableFor(Global::currentLevel));
  }
  // The rule works on the difference of the two counters: a TotalbirdCount of 5 and a birdCount of
  // 2 pass 3. The result is stored before the animation starts, so it does not depend on the stars
  // finishing their entrance.
  const int earned = GameManager::earnedStars(Global::TotalbirdCount - Global::birdCount,
                                              Global::currentLevel, GameManager::StarRule::Bottle);
  GameManager::storeStars(Global::currentLevel, earned);
  ShowStars(earned);
}

void Pig::explodebottle() {
  tw::Explodable* fracture = fracture_.get();
  if (!fracture) return;
  // The push starts from the middle of the glass (its centre of mass), so the pieces fly out
  // all round rather than up from the base the bottle stands on.
  tw::Vec3 at = transform().position();
  // Without a rigid body the push starts from the object's own position. The z value is kept in
  // both cases, as the centre of mass has only x and y.
  if (auto* body = GetComponent<tw::Rigidbody2D>()) {
    const tw::Vec2 c = body->worldCenterOfMass();
    at = {c.x, c.y, at.z};
  }
  // The glass has to break first, so that there are pieces for the push to move.
  fracture->explode();
  if (tw::ExplosionForce* push = sceneExplosionForce()) push->doExplosion(at);
  // The bottle's own Explodable goes with its object at the end of this frame; the list holds
  // a keeper that shares the pieces, so that the ball and the slingshot can delete them later.
  if (tw::Component* keeper = keepPieces(*fracture)) {
    Global::brokenBotList.emplace_back(keeper);
  }
}

void Pig::OnTriggerEnter2D(tw::Collider2D& other) {
  if (other.tag() != "water") return;
  // Set ahead of the early return below, so that a bottle sinking after the failed panel has
  // opened is also barred from counting.
  drowned_ = true;
  GameManager* m = gameMngr.get();
  if (m) {
    if (tw::GameObject* label = m->gameFailedMsg.get()) {
      LocalizedText::show(*label, texts::getLevelFailedText);
    }
  }
  // With no manager the static gameFailed2 stands in for the panel, and the message, menu and
  // retry objects are left as they are.
  const tw::Ref<tw::GameObject> failed = m ? m->gameFailed : GameManager::gameFailed2;
  if (shown(failed)) return;
  setShown(failed, true);
  setShown(star0, true);
  slingshot::play(&AudioManager::LevFail);
  setShown(pauseBtn, false);
  setShown(replayBtn, false);
  setShown(GameManager::blackBg2, true);
  if (m) {
    setShown(m->failMenu, true);
    setShown(m->failRetry, true);
  }
}

void Pig::Update() {
  // Both conditions are needed: the count alone can be reached a moment before the panel is up,
  // and the panel's upkeep has to run on every frame it stays open.
  if (Global::count >= Global::target && shown(gameOverPanel)) {
    GameManager::clearedPanelUpkeep(GameManager::txt2, GameManager::retry2, GameManager::levelup2,
                                    Global::currentLevel);
  }
}

void Pig::ShowStars(int count) {
  tw::log::info("Show Stars{}", count);
  // The smaller of count and the list's size wins: 3 stars earned with 2 objects in the list shows
  // 2.
  for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
    tw::GameObject* star = stars[static_cast<std::size_t>(i)].get();
    if (!star) continue;
    star->SetActive(true);
    tw::Transform& t = star->transform();
    // The index staggers the entrance. Star 0 turns from 0 s and drops and grows from 0.5 s; star
    // 2 turns from 0.84 s, drops from 1.1 s and grows from 1.5 s, ending at 2.7 s. Each tween ends
    // at the pose read here, so a call during a running entrance would take a half-way pose as the
    // final one.
    const float f = static_cast<float>(i);
    // The star turns in from facing away, half a turn, and clinks when it faces the player.
    tw::Tween::rotateLocal(t, t.localEulerZ(), 0.8f)
        .from(t.localEulerZ() + 180.0f)
        .delay(0.42f * f)
        .ease(tw::Ease::OutBounce)
        .onComplete([] {
          // The switch is read when the star lands, so muting during the entrance silences the
          // stars still to come.
          if (!slingshot::soundOn()) return;
          if (SoundsHandler* sounds = SoundsHandler::Instance.get()) sounds->PlaySource1Clip(0, 0.0f);
        });
    tw::Tween::moveLocalY(t, t.localPosition().y, 1.2f)
        .from(500.0f)
        .delay(0.5f + 0.3f * f)
        .ease(tw::Ease::OutBounce);
    tw::Tween::scale(t, t.localScale(), 1.2f)
        .from(0.0f)
        .delay(0.5f + 0.5f * f)
        .ease(tw::Ease::OutCirc);
  }
}

TW_COMPONENT(Pig)
    .field("audioSource", &Pig::audioSource)
    .field("gameOverPanel", &Pig::gameOverPanel)
    .field("pauseBtn", &Pig::pauseBtn)
    .field("replayBtn", &Pig::replayBtn)
    .field("star0", &Pig::star0)
    .field("broke", &Pig::broke)
    .field("bottleSoundCount", &Pig::bottleSoundCount)
    .field("stars", &Pig::stars)
    .message("ShowStars", &Pig::ShowStars)
    .message("startSound", &Pig::startSound)
    .message("explodebottle", &Pig::explodebottle);
