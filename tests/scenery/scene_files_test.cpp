/*
 * Loads one scene that fills in the fields of the scenery components by name, runs a frame, and
 * compares the names found in the state dump with a table kept by hand. The table and the scene
 * text have to change together: a component listed in the table but absent from the scene stops
 * the test. Names alone are compared, so the values in the scene only need to be of a kind that
 * loads.
 */
#include "platform/scene/state_dump.h"
#include "scenery_fixture.h"

#include <map>
#include <set>
#include <string>

namespace tw::test {
namespace {

// Level scenes place every scenery component by its name and set its fields by theirs; a wrong
// name would refuse the whole level. One scene sets every field of every component, and the
// state dump shows them all back.
TEST_F(SceneryTest, EveryComponentAndFieldLoadsFromASceneFileByName) {
  // Maps each type to its field names, spelled exactly as in the scene text, odd capitals
  // included, since the lookups at the end compare whole strings. Just the listed names are
  // required; a further field in the dump does not fail the test.
  const std::map<std::string, std::set<std::string>> expected = {
      {"MoveLeftandRight", {"speed", "transfB", "childTransf", "posA", "posB", "nextPosition"}},
      {"MoveUpandDown", {"speed", "transfB", "childTransf", "posA", "posB", "nextPosition"}},
      {"MovePlanks11",
       {"speed", "positionA", "positionB", "positionC", "posA", "posB", "posC", "nextPosition"}},
      {"cBigMove", {"speed", "transfB", "childTransf", "posA", "posB", "nextPosition"}},
      {"cSmall1Move", {"speed", "transfB", "childTransf", "posA", "posB", "nextPosition"}},
      {"moveClouds", {"speed", "transfB", "childTransf", "posA", "posB", "nextPosition"}},
      {"cSmallMove",
       {"speed", "transfB", "childTransf", "nextLoopObj", "posA", "posB", "nextPosition",
        "nextLoopStart"}},
      {"moveClouds1",
       {"speed", "transfB", "childTransf", "cloudSmall", "posA", "posCloudSmall", "posB",
        "nextPosition"}},
      {"moveToRight",
       {"time", "speed", "bottle1", "bottle2", "bottle3", "bottle4", "targetPosObj", "posB",
        "nextPosition"}},
      {"WindMill", {"DirectRight", "speed"}},
      {"RotateWheel", {"ObjectPosition", "reverse"}},
      {"swingscript", {"body2d", "leftPushRange", "rightPushRange", "velocityThreshold"}},
      {"Cloud", {"speedMin", "speedMax", "speed"}},
      {"FOLLOW", {"targ", "speed"}},
  };
  // M1 to M3 are bare objects that give the reference fields something to name, and components
  // share them because no motion is checked here. body2d names Swing, which carries a Rigidbody2D.
  // Positions are lists of three numbers in the first component and of two in the others, so both
  // forms have to load.
  loadScene(R"({"objects": [
    {"name": "M1"}, {"name": "M2"}, {"name": "M3"},
    {"name": "Swing", "components": [{"type": "Rigidbody2D"}]},
    {"name": "Scenery", "components": [
      {"type": "MoveLeftandRight", "fields": {"speed": 1, "transfB": "M1", "childTransf": "M2",
        "posA": [0, 0, 0], "posB": [0, 0, 0], "nextPosition": [0, 0, 0]}},
      {"type": "MoveUpandDown", "fields": {"speed": 1, "transfB": "M1", "childTransf": "M2",
        "posA": [0, 0], "posB": [0, 0], "nextPosition": [0, 0]}},
      {"type": "MovePlanks11", "fields": {"speed": 1, "positionA": "M1", "positionB": "M2",
        "positionC": "M3", "posA": [0, 0], "posB": [0, 0], "posC": [0, 0],
        "nextPosition": [0, 0]}},
      {"type": "cBigMove", "fields": {"speed": 1, "transfB": "M1", "childTransf": "M2",
        "posA": [0, 0], "posB": [0, 0], "nextPosition": [0, 0]}},
      {"type": "cSmall1Move", "fields": {"speed": 1, "transfB": "M1", "childTransf": "M2",
        "posA": [0, 0], "posB": [0, 0], "nextPosition": [0, 0]}},
      {"type": "moveClouds", "fields": {"speed": 1, "transfB": "M1", "childTransf": "M2",
        "posA": [0, 0], "posB": [0, 0], "nextPosition": [0, 0]}},
      {"type": "cSmallMove", "fields": {"speed": 1, "transfB": "M1", "childTransf": "M2",
        "nextLoopObj": "M3", "posA": [0, 0], "posB": [0, 0], "nextPosition": [0, 0],
        "nextLoopStart": [0, 0]}},
      {"type": "moveClouds1", "fields": {"speed": 1, "transfB": "M1", "childTransf": "M2",
        "cloudSmall": "M3", "posA": [0, 0], "posCloudSmall": [0, 0], "posB": [0, 0],
        "nextPosition": [0, 0]}},
      {"type": "moveToRight", "fields": {"time": 0, "speed": 1, "bottle1": "M1",
        "bottle2": "M2", "bottle3": "M3", "bottle4": "M1", "targetPosObj": "M2",
        "posB": [0, 0], "nextPosition": [0, 0]}},
      {"type": "WindMill", "fields": {"DirectRight": false, "speed": 20}},
      {"type": "RotateWheel", "fields": {"ObjectPosition": "M1", "reverse": true}},
      {"type": "swingscript", "fields": {"body2d": "Swing", "leftPushRange": -0.1,
        "rightPushRange": 0.1, "velocityThreshold": 30}},
      {"type": "Cloud", "fields": {"speedMin": 0.001, "speedMax": 0.002, "speed": 0}},
      {"type": "FOLLOW", "fields": {"targ": "M1", "speed": 2}}]}]})");
  // The components start and update once with these values before the dump is taken.
  frames(1);
  const nlohmann::json dump = StateDump::build(*engine);
  std::map<std::string, std::set<std::string>> shown;
  for (const auto& o : dump["objects"]) {
    // Passes over M1 to M3 and Swing, which are there to be referred to.
    if (o["path"] != "Scenery") continue;
    for (const auto& c : o["components"]) {
      std::set<std::string> names;
      for (const auto& [key, value] : c["fields"].items()) names.insert(key);
      // Keyed by type, so a type should stand once in Scenery: a second one would replace the
      // names collected from the first.
      shown[c["type"].get<std::string>()] = names;
    }
  }
  for (const auto& [type, fields] : expected) {
    // Stops at a missing type. Going on would let shown[type] create an empty set and report its
    // fields one by one as well.
    ASSERT_TRUE(shown.count(type)) << type;
    // EXPECT carries on after a failure, so one run lists the missing fields together, in the form
    // moveToRight.bottle4.
    for (const std::string& f : fields) EXPECT_TRUE(shown[type].count(f)) << type << "." << f;
  }
}

}  // namespace
}  // namespace tw::test
