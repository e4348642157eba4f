// Fields and operations registered in a loop under names made at run time: a scene file sets
// the fields of a table by name, a clone keeps them pointing into itself, and each numbered
// operation calls with its own number.
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene.h"
#include "platform/scene/serialization_context.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

namespace tw::test {

// Three numbered slots and counts kept in tables, and "Take1".."Take3".
class Shelves : public Behaviour {
 public:
  Shelves() {
    for (int n = 1; n <= 3; ++n) {
      slots[n];
      counts[n] = 0;
    }
  }
  std::map<int, Ref<GameObject>> slots;
  std::map<int, int> counts;
  std::vector<int> taken;
};

namespace {

[[maybe_unused]] const bool shelvesRegistered = [] {
  auto type = registerComponent<Shelves>("Shelves");
  for (int n = 1; n <= 3; ++n) {
    const std::string i = std::to_string(n);
    type.fieldAt<Ref<GameObject>>("slot" + i, [n](auto& c) -> auto& { return c.slots.at(n); });
    type.fieldAt<int>("count" + i, [n](auto& c) -> auto& { return c.counts.at(n); });
    type.messageAt("Take" + i, [n](Shelves& c) { c.taken.push_back(n); });
  }
  return true;
}();

const std::string kScenes = std::string(TW_TEST_FIXTURES) + "/scene/scenes/";

class FieldFamilyTest : public EngineTest {
 protected:
  Shelves& rack() {
    for (GameObject* root : engine->activeScene().rootObjects()) {
      if (root->name() == "Rack") return *root->GetComponent<Shelves>();
    }
    throw std::runtime_error("no rack");
  }
};

TEST_F(FieldFamilyTest, AFileSetsTheFieldsOfATableByTheirNames) {
  engine->loadSceneNow("Shelves", -1, kScenes + "Shelves.json");
  Shelves& s = rack();
  GameObject& r = s.gameObject();
  EXPECT_EQ(s.slots.at(1).get(), &r.transform().Find("Jar 1")->gameObject());
  EXPECT_EQ(s.slots.at(2).get(), nullptr) << "a field the file does not name keeps its value";
  EXPECT_EQ(s.slots.at(3).get(), &r.transform().Find("Jar 3")->gameObject());
  EXPECT_EQ(s.counts, (std::map<int, int>{{1, 0}, {2, 4}, {3, 7}}));

  // A clone's references point into the clone; its values are copied.
  GameObject* copy = Instantiate(r);
  ASSERT_NE(copy, nullptr);
  const Shelves& c = *copy->GetComponent<Shelves>();
  EXPECT_EQ(c.slots.at(3).get(), &copy->transform().Find("Jar 3")->gameObject());
  EXPECT_EQ(c.counts.at(3), 7);
}

TEST_F(FieldFamilyTest, EachNumberedOperationCallsWithItsOwnNumber) {
  engine->loadSceneNow("Shelves", -1, kScenes + "Shelves.json");
  Shelves& s = rack();
  EXPECT_TRUE(callOperation(s, "Take3"));
  EXPECT_TRUE(callOperation(s, "Take1"));
  EXPECT_FALSE(callOperation(s, "Take4"));
  EXPECT_THAT(s.taken, ::testing::ElementsAre(3, 1));
}

}  // namespace
}  // namespace tw::test
