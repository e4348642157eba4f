// Pig: a bottle, the target of the Slingshot game.
//
// A bottle counts as knocked down the first time it touches "ground" (once per level, kept in
// Global::botList); half a second later it shatters into pieces with a radial push. The bottle
// that completes the level's count clears the level on the spot (cleared panel, stars stored and
// shown); a bottle that falls into "water" fails the level on the spot.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <vector>

namespace tw {
class AudioSource;
class Explodable;
}  // namespace tw

namespace SLINGSHOT {
class GameManager;
}

class Pig : public tw::Behaviour {
 public:
  tw::Ref<tw::AudioSource> audioSource;
  tw::Ref<tw::GameObject> gameOverPanel;
  tw::Ref<tw::GameObject> pauseBtn;
  tw::Ref<tw::GameObject> replayBtn;
  tw::Ref<tw::GameObject> star0;
  tw::AudioClip broke;
  int bottleSoundCount = 10;
  std::vector<tw::Ref<tw::GameObject>> stars;
  static inline tw::Ref<SLINGSHOT::GameManager> gameMngr;

  // Contacts with a bottle carry the tag "pig" in some scenes and the bottles' own "Pig" in
  // others: both are a bottle.
  static bool isBottle(const tw::GameObject& object);

  void ShowStars(int count);
  void startSound();
  void explodebottle();

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const tw::Collision2D& collision) override;
  void OnTriggerEnter2D(tw::Collider2D& other) override;

 private:
  // The cleared panel, the sound, the stored and shown stars, at the contact that completes the
  // count.
  void clearLevel();

  tw::Ref<tw::Explodable> fracture_;
  // Fell into the water: the level is lost, and the bed of the pond it sinks to is not the
  // ground that knocks a bottle down (it would count, and might clear the level just failed).
  bool drowned_ = false;
};
