/*
 * Turns a JSON object description, from a template or from describeForClone() of a live object,
 * into a new tree in a scene. The public overloads choose the description and the pose; build()
 * does the rest in a fixed order: build the tree, rename and place the root, hand the objects to
 * the engine, then activate.
 */
#include "platform/scene/instantiate.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/template.h"
#include "platform/scene/transform.h"
#include "platform/system/log.h"

#include <optional>

namespace tw {
namespace {

struct Pose {
  Vec3 position;
  float rotation = 0;
};

GameObject* build(const nlohmann::json& spec, const std::string& file, Transform* parent,
                  std::optional<Pose> pose) {
  Engine& engine = Engine::current();
  Scene& scene = parent ? parent->gameObject().scene() : engine.activeScene();
  SceneBuilder builder(scene, file, engine.assets());
  GameObject* root = nullptr;
  try {
    root = &builder.buildTree(spec, parent);
  } catch (const SceneLoadError& e) {
    log::error("Instantiate: {}", e.what());
    // Only a SceneLoadError ends in nullptr; the half-built tree has to be dropped first so that
    // it does not stay in the scene.
    builder.discard();
    return nullptr;
  }
  root->setName(root->name() + "(Clone)");
  // The pose is set before activation, so Awake already sees the final position.
  if (pose) {
    root->transform().setPosition(pose->position);
    root->transform().setEulerZ(pose->rotation);
  }
  engine.adoptBuilt(builder.created());
  // Under an inactive parent, or with an inactive root, the copy is returned without being
  // activated.
  bool parentActive = !parent || parent->gameObject().activeInHierarchy();
  if (parentActive && root->activeSelf()) engine.activate(*root);
  return root;
}

}  // namespace

GameObject* Instantiate(const Template& original, Transform* parent) {
  // Checked first because asset() is dereferenced below.
  if (!original) {
    log::error("Instantiate: the template is empty");
    return nullptr;
  }
  return build(original.asset()->root, original.asset()->file, parent, std::nullopt);
}

GameObject* Instantiate(const Template& original, Vec3 position, float rotationZ,
                        Transform* parent) {
  if (!original) {
    log::error("Instantiate: the template is empty");
    return nullptr;
  }
  return build(original.asset()->root, original.asset()->file, parent, Pose{position, rotationZ});
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  // Without a parent the copy stands where the original stands in the world; under a parent it
  // keeps the original's local values.
  std::optional<Pose> pose;
  if (!parent) pose = Pose{original.transform().position(), original.transform().eulerZ()};
  GameObject* copy = build(describeForClone(original), "copy of " + original.path(), parent, pose);
  // A root copy inherits no parent's scale, so the original's lossy scale becomes its local scale.
  if (copy && !parent) copy->transform().setLocalScale(original.transform().lossyScale());
  return copy;
}

GameObject* Instantiate(const GameObject& original, Vec3 position, float rotationZ,
                        Transform* parent) {
  return build(describeForClone(original), "copy of " + original.path(), parent,
               Pose{position, rotationZ});
}

}  // namespace tw
