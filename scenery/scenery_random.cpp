#include "scenery/scenery_random.h"

#include "platform/scene/engine.h"

#include <memory>
#include <stdexcept>

namespace scenery {
namespace {
[[maybe_unused]] const bool kRegistered = [] {
  tw::EngineSystems::add(900, [] { return std::make_unique<SceneryRandom>(); });
  return true;
}();
}  // namespace

float SceneryRandom::range(float min, float max) {
  // The draw is made by hand rather than with a standard distribution, whose results may differ
  // between standard libraries.
  const double unit = static_cast<double>(generator_()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

SceneryRandom& SceneryRandom::current() {
  SceneryRandom* r = tw::Engine::current().system<SceneryRandom>();
  if (!r) throw std::logic_error("SceneryRandom: the engine has no scenery generator");
  return *r;
}

}  // namespace scenery
