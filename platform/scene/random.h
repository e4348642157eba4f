// Random: the game's random draws (a cloud's drift speed, which hurt sound a victim plays).
//
// Each engine owns one generator, started from the same seed, so a run draws the same values in
// the same order as every other run of the same scenes, in one process or in many: headless runs,
// their state dumps and solved levels stay repeatable. The draws are made by hand rather than
// with the standard distributions, whose results may differ between standard libraries.
#pragma once

#include "platform/scene/engine_system.h"

#include <cstddef>
#include <cstdint>
#include <random>

namespace tw {

class Random : public EngineSystem {
 public:
  static constexpr std::uint32_t kSeed = 20261223u;

  // A value between `min` and `max` (both included; either order), from the current engine.
  static float Range(float min, float max);
  // An index below `count` (0 when count is 0), from the current engine.
  static std::size_t Index(std::size_t count);

  float range(float min, float max);
  std::size_t index(std::size_t count);

  // The current engine's generator.
  static Random& current();

 private:
  std::mt19937 generator_{kSeed};
};

}  // namespace tw
