// SceneryRandom: the random draws of the scenery components (a cloud's drift speed).
//
// Each engine owns one generator, started from the same seed, so a run draws the same values in
// the same order as every other run of the same scenes: headless runs and their state dumps stay
// repeatable. Components draw in their Start, which the engine runs in creation order.
#pragma once

#include "platform/scene/engine_system.h"

#include <cstdint>
#include <random>

namespace scenery {

class SceneryRandom : public tw::EngineSystem {
 public:
  static constexpr std::uint32_t kSeed = 20261223u;

  // A value between `min` and `max` (both included; either order).
  float range(float min, float max);
  // The current engine's generator.
  static SceneryRandom& current();

 private:
  std::mt19937 generator_{kSeed};
};

}  // namespace scenery
