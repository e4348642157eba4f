/*
 * Registers a per-engine Mersenne Twister generator during static initialisation and scales its
 * raw 32-bit draws into float ranges and indexes. The static forms look up the current engine's
 * generator and throw when it has none. Each draw advances that generator, so adding one shifts
 * the later results.
 */
#include "platform/scene/random.h"

#include "platform/scene/engine.h"

#include <memory>
#include <stdexcept>

namespace tw {
namespace {
[[maybe_unused]] const bool kRegistered = [] {
  EngineSystems::add(900, [] { return std::make_unique<Random>(); });
  return true;
}();
}  // namespace

float Random::range(float min, float max) {
  const double unit = static_cast<double>(generator_()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

std::size_t Random::index(std::size_t count) {
  if (count == 0) return 0;
  // Scaled rather than taken modulo, so every index is equally likely for small counts too.
  const double unit = static_cast<double>(generator_()) /
                      (static_cast<double>(std::mt19937::max()) + 1.0);
  // The divisor is 2^32, so unit stays below 1: with count 4, a draw of 2^31 gives 0.5 and index
  // 2.
  return static_cast<std::size_t>(unit * static_cast<double>(count));
}

Random& Random::current() {
  Random* r = Engine::current().system<Random>();
  if (!r) throw std::logic_error("Random: the engine has no generator");
  return *r;
}

float Random::Range(float min, float max) {
  return current().range(min, max);
}

std::size_t Random::Index(std::size_t count) {
  return current().index(count);
}

}  // namespace tw
