// The engine's random draws: the same sequence in every engine, indices that stay in range and
// reach every value.
#include "platform/scene/random.h"
#include "support/engine_fixture.h"

#include <set>
#include <vector>

namespace tw::test {
namespace {

using RandomTest = EngineTest;

TEST_F(RandomTest, EveryEngineDrawsTheSameSequence) {
  std::vector<float> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(-1.0f, 1.0f));
  // Destroys the old engine first. Assigning the new one directly would construct it while the old
  // one was still alive.
  engine.reset();
  engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_TEST_FIXTURES) + "/scene"));
  std::vector<float> second;
  for (int i = 0; i < 20; ++i) second.push_back(Random::Range(-1.0f, 1.0f));
  EXPECT_EQ(first, second) << "a new engine starts from the same seed";
  // Twenty distinct values rule out a generator that repeats a constant, which would pass the
  // comparison above.
  EXPECT_EQ(std::set<float>(first.begin(), first.end()).size(), first.size()) << "and varies";
}

TEST_F(RandomTest, RangesAndIndicesStayInBoundsAndReachEveryIndex) {
  std::set<std::size_t> seen;
  for (int i = 0; i < 400; ++i) {
    // Both ends count as in range, and the narrow interval would show a rounding error past either
    // bound.
    const float v = Random::Range(0.005f, 0.009f);
    ASSERT_GE(v, 0.005f);
    ASSERT_LE(v, 0.009f);
    const std::size_t k = Random::Index(3);
    ASSERT_LT(k, 3u);
    seen.insert(k);
  }
  EXPECT_EQ(seen.size(), 3u);
  // Zero is no valid index into an empty list, so callers must check for emptiness themselves.
  EXPECT_EQ(Random::Index(0), 0u) << "no choice at all";
  EXPECT_EQ(Random::Index(1), 0u);
  // Bounds given in the wrong order are accepted and still yield a value between them.
  const float reversed = Random::Range(2.0f, 1.0f);
  EXPECT_GE(reversed, 1.0f);
  EXPECT_LE(reversed, 2.0f);
}

}  // namespace
}  // namespace tw::test
