// An object that holds another scene file's objects under it ("include"): the included objects
// are built as they are when that scene loads alone, their references stay among themselves, the
// including scene reaches into them by path, and faults name both files.
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/serialization_context.h"
#include "platform/scene/transform.h"
#include "platform/scene/scene_paths.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using ::testing::HasSubstr;

const std::string kScenes = std::string(TW_TEST_FIXTURES) + "/scene/scenes/";

using scene_paths::at;
using scene_paths::need;

class SceneIncludeTest : public EngineTest {};

TEST_F(SceneIncludeTest, AnIncludedSceneIsBuiltUnderItsObjectWithItsOwnReferences) {
  engine->loadSceneNow("Pack", -1, kScenes + "Pack.json");
  ASSERT_EQ(engine->activeScene().rootObjects().size(), 3u) << "the included roots are children";
  // Each copy's references resolve inside that copy.
  for (const std::string den : {"Den A", "Den B"}) {
    SCOPED_TRACE(den);
    EXPECT_EQ(need<Stats>(den + "/Rex").buddy.get(), &need(den + "/Rex/Tail"));
    EXPECT_EQ(need<Stats>(den + "/Walker").buddy.get(), &need(den + "/Fido")) << "by #id";
    EXPECT_EQ(need<Stats>(den + "/Fido/Collar").buddy.get(), &need(den + "/Fido/Tail"));
  }
  // The included roots come first, then the object's own children.
  const Transform& denB = need("Den B").transform();
  ASSERT_EQ(denB.childCount(), 4);
  EXPECT_EQ(denB.GetChild(0)->gameObject().name(), "Rex");
  EXPECT_EQ(denB.GetChild(3)->gameObject().name(), "Sign");
  EXPECT_EQ(need<Stats>("Guard").buddy.get(), &need("Den B/Fido/Tail"));
  const Vec3 fido = need("Den B/Fido").transform().position();
  EXPECT_FLOAT_EQ(fido.x, 10.0f);
  EXPECT_FLOAT_EQ(fido.y, 3.0f);

  // An inactive holder keeps the included objects asleep until it is shown.
  EXPECT_EQ(GameObject::Find("Den B/Fido"), nullptr);
  EXPECT_NE(GameObject::Find("Den A/Fido"), nullptr);
  need("Den B").SetActive(true);
  EXPECT_NE(GameObject::Find("Den B/Fido"), nullptr);
}

TEST_F(SceneIncludeTest, FaultsOfAnIncludeAreRefusedNamingTheFiles) {
  struct Case {
    const char* file;
    const char* says;
  };
  const Case cases[] = {
      {"IncludesItself.json", "nest too deeply"},
      {"refused/include_missing.json", "included scene 'NoSuchScene'"},
      {"refused/include_path.json", "is not a scene name"},
      {"refused/include_number.json", "\"include\" must be a scene name"},
      {"refused/include_template.json", "a template instance cannot include a scene"},
      {"refused/include_broken.json", "no object 'Elsewhere' in this file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      engine->loadSceneNow("Refused", -1, kScenes + c.file);
      ADD_FAILURE() << "accepted";
    } catch (const SceneLoadError& e) {
      EXPECT_THAT(std::string(e.what()), HasSubstr(c.says));
      EXPECT_THAT(std::string(e.what()), HasSubstr(kScenes + c.file)) << "the including file";
    }
  }
  // The broken one also names the included file.
  try {
    engine->loadSceneNow("Refused", -1, kScenes + "refused/include_broken.json");
  } catch (const SceneLoadError& e) {
    EXPECT_THAT(std::string(e.what()), HasSubstr("Unfinished.json"));
  }
}

}  // namespace
}  // namespace tw::test
