// LevelBuildup: assembles a Slingshot level piece by piece when it starts.
//
// It sits on the root of the level's pieces. Before its first frame it lists the root and every
// piece below it that is active (parents before their children) and hides all of them but the
// root; BuildIt() then shows them one after another, 0.2 s of game time apart, each but the root
// with the appearance effect `effect` at its place (removed 2 s later). A level of n pieces
// stands complete about 0.2 × (n + 1) s after the build starts. The build starts at once on
// every level but level 1 before its tutorial was shown (Global::tutorialDisplaye), where the
// tutorial's done button starts it. It runs once per scene.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/template.h"

#include <vector>

namespace tw {
class Transform;
}

class LevelBuildup : public tw::Behaviour {
 public:
  static constexpr float kPieceInterval = 0.2f;
  static constexpr float kEffectLife = 2.0f;

  enum class Phase { Hidden, Building, Complete };

  static inline tw::Ref<LevelBuildup> Instance;

  std::vector<tw::Ref<tw::Transform>> objs;
  tw::Template effect;

  // Starts the build-up; a build that has started already goes on alone.
  void BuildIt();
  Phase phase() const { return phase_; }

  void Start() override;

 private:
  tw::Routine build();
  Phase phase_ = Phase::Hidden;
};
