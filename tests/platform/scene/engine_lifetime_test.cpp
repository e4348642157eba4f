// Several engines alive at once: the game's static helpers always reach the newest live one, and
// an engine being torn down is the one its own objects see.
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace tw::test {
namespace {

TEST(EngineLifetimeTest, TheCurrentEngineIsTheNewestAliveWhateverOrderTheyGoIn) {
  std::array<int, 3> order{0, 1, 2};
  do {
    SCOPED_TRACE("destroyed in the order " + std::to_string(order[0]) + std::to_string(order[1]) +
                 std::to_string(order[2]));
    std::array<std::unique_ptr<Engine>, 3> engines;
    for (auto& e : engines) e = std::make_unique<Engine>();
    EXPECT_EQ(Engine::currentOrNull(), engines[2].get());
    for (int gone : order) {
      engines[static_cast<std::size_t>(gone)].reset();
      Engine* newest = nullptr;
      for (const auto& e : engines) {
        if (e) newest = e.get();
      }
      EXPECT_EQ(Engine::currentOrNull(), newest);
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

// Looks for a neighbour of its own scene while its engine tears down.
struct NeighbourLooker : Behaviour {
  static inline std::string seen;
  void OnDestroy() override {
    GameObject* n = GameObject::Find("Neighbour");
    seen = n ? n->name() : "nothing";
  }
};

TEST(EngineLifetimeTest, AnEngineReplacedByANewOneTearsDownAsTheCurrentOne) {
  // The new engine is built before the assignment frees the old one.
  auto engine = std::make_unique<Engine>();
  GameObject::Create("Neighbour");
  GameObject::Create("Looker").AddComponent<NeighbourLooker>();
  engine->step(1.0f / 60.0f);
  NeighbourLooker::seen.clear();
  engine = std::make_unique<Engine>();
  EXPECT_EQ(NeighbourLooker::seen, "Neighbour");
  EXPECT_EQ(Engine::currentOrNull(), engine.get());
  EXPECT_EQ(GameObject::Find("Neighbour"), nullptr) << "the old scene went with its engine";
  engine.reset();
  EXPECT_EQ(Engine::currentOrNull(), nullptr);
}

}  // namespace
}  // namespace tw::test
