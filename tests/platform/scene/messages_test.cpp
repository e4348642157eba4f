/*
 * Checks the ways to reach components by name: SendMessage calls a registered operation on an
 * object's components at once, and Invoke schedules one on game time. The type registry supplies
 * the operations and fields, including inherited ones. Results show up in return counts, in the
 * fields of Stats, in the journal written by Recorder, and in captured error logs. The last test
 * covers looking up objects by name, path and tag.
 */
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using ::testing::ElementsAre;

class MessagesTest : public EngineTest {};

TEST_F(MessagesTest, SendMessageReachesEveryComponentWithTheOperationAndOnlyThose) {
  struct Case {
    int recorders;
    int expected;
  };
  // Each pass adds another object called Target, which does no harm because the message goes to o
  // directly. Clearing the journal keeps the counts of one pass out of the next.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
    journal().clear();
    GameObject& o = GameObject::Create("Target");
    o.AddComponent<Stats>();  // has no "Ping": must be skipped quietly
    // The label is set after AddComponent has run Awake, so those entries carry the object's name
    // and journalFor("r") counts just the Pings.
    for (int i = 0; i < c.recorders; ++i) o.AddComponent<Recorder>().label = "r" + std::to_string(i);
    EXPECT_EQ(o.SendMessage("Ping"), c.expected) << c.recorders << " receivers";
    EXPECT_EQ(journalFor("r").size(), static_cast<std::size_t>(c.expected))
        << "one Ping for each receiver";
  }
}

TEST_F(MessagesTest, ArgumentsAreConvertedOrRefusedByKind) {
  GameObject& o = GameObject::Create("Target");
  auto& stats = o.AddComponent<Stats>();
  auto& rec = o.AddComponent<Recorder>();
  rec.label = "r";
  // Must exist before the refused calls, since it is checked for the error they log.
  LogCapture log;
  // Stats starts with 10 hp, so 3 damage leaves 7. The result counts components that ran the
  // operation, and here just one of the two has it.
  EXPECT_EQ(o.SendMessage("Damage", 3), 1);
  EXPECT_EQ(stats.hp, 7);
  EXPECT_EQ(o.SendMessage("Hit", 360), 1) << "an int widens to a float";
  EXPECT_EQ(o.SendMessage("Hit", 12.5f), 1);
  EXPECT_EQ(o.SendMessage("Rename", std::string("king")), 1);
  EXPECT_EQ(stats.title, "king");
  EXPECT_EQ(o.SendMessage("Reset", 42), 1) << "an operation without a parameter ignores the argument";
  EXPECT_EQ(stats.hp, 10);
  EXPECT_EQ(o.SendMessage("Damage", 1.5f), 0) << "a float does not narrow to an int";
  EXPECT_TRUE(log.contains("error", "Damage"));
  EXPECT_EQ(o.SendMessage("Damage"), 0) << "a missing argument is refused";
  // Reset brought hp back to 10, and neither refused Damage may change it.
  EXPECT_EQ(stats.hp, 10);
  // The 12.5 arrives as a float and is written to the journal without its fraction.
  EXPECT_THAT(journalFor("r.Hit"), ElementsAre("r.Hit 360", "r.Hit 12"));
}

TEST_F(MessagesTest, InactiveObjectsReceiveNoMessage) {
  GameObject& o = GameObject::Create("Target");
  o.AddComponent<Recorder>();
  o.SetActive(false);
  EXPECT_EQ(o.SendMessage("Ping"), 0);
}

TEST_F(MessagesTest, OperationsAreInheritedFromARegisteredBase) {
  // Asked of Stats, found on its base: lookup goes up the chain of registered types.
  EXPECT_NE(TypeRegistry::instance().find("Stats")->findField("enabled"), nullptr)
      << "Behaviour's field";
  const TypeInfo* t = TypeRegistry::instance().find("Recorder");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isA(*TypeRegistry::instance().find("Behaviour")));
  EXPECT_FALSE(t->isA(*TypeRegistry::instance().find("Stats")));
}

TEST_F(MessagesTest, InvokeCallsByNameOnGameTimeAndRepeats) {
  GameObject& o = GameObject::Create("Target");
  auto& rec = o.AddComponent<Recorder>();
  rec.label = "r";
  rec.Invoke("Ping", 0.5f);
  rec.InvokeRepeating("Ping", 1.0f, 0.25f);
  EXPECT_TRUE(rec.IsInvoking("Ping"));
  // 29 frames are about 0.483 s, just short of the 0.5 s delay.
  frames(29);
  EXPECT_EQ(journalFor("r.Ping").size(), 0u);
  frames(1);  // t = 0.5
  EXPECT_EQ(journalFor("r.Ping").size(), 1u);
  // 75 frames in all make 1.25 s, so the single call and two repeats give 3 entries.
  frames(45);  // t = 1.25: repeats at 1.0 and 1.25
  EXPECT_EQ(journalFor("r.Ping").size(), 3u);
  rec.CancelInvoke("Ping");
  EXPECT_FALSE(rec.IsInvoking());
  // Without the cancel, this second would add four repeats, at 1.5, 1.75, 2.0 and 2.25.
  frames(60);
  EXPECT_EQ(journalFor("r.Ping").size(), 3u);
}

TEST_F(MessagesTest, InvokeStopsWithTimeScaleZeroAndDiesWithItsComponent) {
  GameObject& o = GameObject::Create("Target");
  auto& rec = o.AddComponent<Recorder>();
  rec.label = "r";
  rec.Invoke("Ping", 0.1f);
  Time::timeScale = 0.0f;
  frames(30);
  EXPECT_EQ(journalFor("r.Ping").size(), 0u);
  Time::timeScale = 1.0f;
  // Time runs again, so only the destruction can hold the call back. The object goes at the end of
  // the next frame, well before the six frames that make up 0.1 s.
  Destroy(&o);
  frames(30);
  EXPECT_EQ(journalFor("r.Ping").size(), 0u) << "destroying the object cancels its calls";
}

TEST_F(MessagesTest, InvokeOfAnUnknownOrParameterisedOperationIsLoggedNotScheduled) {
  auto& rec = GameObject::Create("Target").AddComponent<Recorder>();
  LogCapture log;
  rec.Invoke("NoSuchThing", 0.0f);
  // Hit needs a parameter and Invoke has none to pass. No frame runs in this test, so both errors
  // must be logged by the Invoke calls themselves.
  rec.Invoke("Hit", 0.0f);
  EXPECT_FALSE(rec.IsInvoking());
  EXPECT_TRUE(log.contains("error", "NoSuchThing"));
  EXPECT_TRUE(log.contains("error", "Hit"));
}

TEST_F(MessagesTest, FindLooksUpActiveObjectsByNamePathAndTag) {
  engine->loadSceneNow("First");
  EXPECT_NE(GameObject::Find("Child"), nullptr);
  EXPECT_NE(GameObject::Find("Root/Child"), nullptr);
  EXPECT_NE(GameObject::Find("/Root/Child"), nullptr);
  EXPECT_EQ(GameObject::Find("/Child"), nullptr) << "anchored at a root";
  EXPECT_EQ(GameObject::Find("Keeper/Child"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player"), GameObject::Find("Child"));
  GameObject::Find("Child")->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Player").empty());
  // Root, Child and Sleeper carry one Recorder each. With Child now off and Sleeper inactive from
  // the start, the default search counts just Root's, and passing true counts all three.
  EXPECT_EQ(GameObject::Find("Root")->GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(GameObject::Find("Root")->GetComponentsInChildren<Recorder>(true).size(), 3u);
}

}  // namespace
}  // namespace tw::test
