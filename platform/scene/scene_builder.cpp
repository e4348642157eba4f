/*
 * Builds scene objects from parsed JSON and describes a live object tree as JSON in the same form.
 * Each document gets its own LoadContext: buildObject walks it depth first, creating, linking and
 * filling each object, and the deferred work runs once the document's objects exist. Templates and
 * included scenes re-enter buildObject with an inner context but share the nesting counter and the
 * list of created objects. A template instance then applies its own keys and overrides on top.
 * After a failed load, the objects built so far stay in the scene until discard removes them.
 */
#include "platform/scene/scene_builder.h"

#include "platform/scene/assets.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/json_text.h"

#include <set>

namespace tw {
namespace {

// Templates that include themselves (directly or not) would never end.
constexpr int kMaxTemplateDepth = 16;

// "overrides" and "include" pass here for any object; buildObject and instantiateTemplate then
// reject the one that does not fit.
const std::set<std::string>& objectKeys() {
  static const std::set<std::string> keys{"name",       "id",       "tag",      "layer",
                                          "active",     "static",   "transform", "components",
                                          "children",   "template", "overrides", "include"};
  return keys;
}

// Runs before a spec's keys are read, so later code can rely on having a JSON object. An unknown
// key fails the load, which turns a misspelt setting into an error instead of a value that is
// silently ignored.
void checkKeys(const nlohmann::json& spec, LoadContext& ctx, const std::set<std::string>& allowed,
               const char* what) {
  if (!spec.is_object()) ctx.fail(std::string("expected ") + what + ", got " + detail::describeJson(spec));
  for (const auto& [key, value] : spec.items()) {
    if (!allowed.count(key)) ctx.fail("unknown key '" + key + "' in " + what);
  }
}

// An empty parent adds no slash: "" and "Car" give "Car", then "Car" and "Wheel" give "Car/Wheel".
std::string childPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

SceneBuilder::SceneBuilder(Scene& scene, std::string file, AssetLibrary* assets)
    : scene_(scene), file_(std::move(file)), assets_(assets) {}

void SceneBuilder::buildScene(const nlohmann::json& doc) {
  LoadContext ctx(file_, assets_);
  if (!doc.is_object()) ctx.fail("a scene file holds an object with the key \"objects\"");
  for (const auto& [key, value] : doc.items()) {
    if (key != "objects") ctx.fail("unknown key '" + key + "' in the scene file");
  }
  if (!doc.contains("objects") || !doc["objects"].is_array()) {
    ctx.fail("a scene file holds a list \"objects\"");
  }
  for (const auto& spec : doc["objects"]) ctx.addRoot(&buildObject(spec, nullptr, ctx, ""));
  // Waits until the whole list is built, so deferred work can concern objects that come later in
  // the file.
  ctx.runDeferred();
}

// Builds one object with its descendants. A null parent makes it a scene root; the scene owns the
// result either way.
GameObject& SceneBuilder::buildTree(const nlohmann::json& spec, Transform* parent) {
  LoadContext ctx(file_, assets_);
  GameObject& root = buildObject(spec, parent, ctx, "");
  ctx.addRoot(&root);
  ctx.runDeferred();
  return root;
}

GameObject& SceneBuilder::buildObject(const nlohmann::json& spec, Transform* parent,
                                      LoadContext& ctx, const std::string& parentPath) {
  // Messages about this object must name it, not the one read before.
  std::string shownName = "?";
  if (spec.is_object()) {
    // The spec is not validated yet, so each read is guarded. "name" wins over "template", and "?"
    // stands when neither is a string.
    for (const char* key : {"name", "template"}) {
      if (spec.contains(key) && spec[key].is_string()) {
        shownName = spec[key].get<std::string>();
        break;
      }
    }
  }
  ctx.setObject(childPath(parentPath, shownName));
  ctx.setComponent("");
  ctx.setField("");
  checkKeys(spec, ctx, objectKeys(), "an object");
  // Branches off before the name check below, because an instance may leave out "name" and keep
  // the one its template gives.
  if (spec.contains("template")) return instantiateTemplate(spec, parent, ctx, parentPath);
  if (spec.contains("overrides")) ctx.fail("\"overrides\" belongs to template instances");
  if (!spec.contains("name") || !spec["name"].is_string()) {
    ctx.setObject(childPath(parentPath, "?"));
    ctx.fail("every object needs a \"name\" (a string)");
  }
  std::string path = childPath(parentPath, spec["name"].get<std::string>());
  ctx.setObject(path);
  GameObject& o = scene_.newObject(spec["name"].get<std::string>());
  // Recorded before anything else can fail, so that discard also finds a half-built object.
  created_.push_back(&o);
  if (parent) {
    // Both sides of the link must agree: discard follows parent_ to take the child out of the
    // parent's list.
    o.transform().parent_ = parent;
    parent->children_.push_back(&o.transform());
    ++Transform::hierarchyVersion_;
  } else {
    scene_.addRoot(o);
  }
  apply(o, spec, ctx, path, true);
  // Included objects are linked before the spec's own children, so they come first in sibling
  // order.
  if (spec.contains("include")) includeScene(spec["include"], o, ctx, path);
  if (spec.contains("children")) {
    if (!spec["children"].is_array()) ctx.fail("\"children\" must be a list");
    for (const auto& child : spec["children"]) buildObject(child, &o.transform(), ctx, path);
  }
  return o;
}

void SceneBuilder::includeScene(const nlohmann::json& nameJson, GameObject& under, LoadContext& ctx,
                                const std::string& path) {
  ctx.setObject(path);
  ctx.setComponent("");
  ctx.setField("include");
  if (!nameJson.is_string()) ctx.fail("\"include\" must be a scene name");
  const std::string name = nameJson.get<std::string>();
  if (!assets_) ctx.fail("included scenes need an asset folder");
  // Only a bare name goes on to become a file path: "caves/deep" and any name containing ".." are
  // rejected.
  if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos) {
    ctx.fail("'" + name + "' is not a scene name");
  }
  // Templates and includes count on the same counter, so a cycle that alternates between them also
  // ends. Sixteen levels can be open at once; the seventeenth fails.
  if (templateDepth_ >= kMaxTemplateDepth) ctx.fail("included scenes nest too deeply (a scene includes itself?)");
  const std::string file = assets_->sceneFile(name);
  nlohmann::json doc;
  try {
    doc = AssetLibrary::readJson(file);
  } catch (const SceneLoadError& e) {
    ctx.fail(std::string("included scene '") + name + "': " + e.what());
  }
  // The included file's references resolve among its own objects, with its file in messages,
  // as when it is loaded alone.
  ++templateDepth_;
  try {
    LoadContext inner(file, assets_);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc.size() != 1) {
      inner.fail("a scene file holds an object with the list \"objects\" only");
    }
    // The included roots become children of the including object, while their message paths start
    // again from empty, relative to the included file.
    for (const auto& spec : doc["objects"]) inner.addRoot(&buildObject(spec, &under.transform(), inner, ""));
    inner.runDeferred();
  } catch (const SceneLoadError& e) {
    --templateDepth_;
    // The counter is already lowered, so 0 means this is the outermost level. For an include
    // inside a template it drops from 2 to 1 and the error passes unchanged; the template level
    // then drops it to 0 and adds its own name.
    if (templateDepth_ > 0) throw;
    ctx.setObject(path);
    ctx.fail(std::string("in included scene '") + name + "': " + e.what());
  }
  --templateDepth_;
}

// Builds the template's whole tree in place under the parent, then layers the instance on it in a
// fixed order: its own keys, its extra children, its overrides. Later steps win where they set the
// same value.
GameObject& SceneBuilder::instantiateTemplate(const nlohmann::json& spec, Transform* parent,
                                              LoadContext& ctx, const std::string& parentPath) {
  const auto& nameJson = spec["template"];
  std::string shown = spec.contains("name") && spec["name"].is_string()
                          ? spec["name"].get<std::string>()
                          : (nameJson.is_string() ? nameJson.get<std::string>() : "?");
  std::string path = childPath(parentPath, shown);
  ctx.setObject(path);
  if (!nameJson.is_string()) ctx.fail("\"template\" must be a template name");
  if (spec.contains("include")) ctx.fail("a template instance cannot include a scene");
  if (!assets_) ctx.fail("templates need an asset folder");
  if (templateDepth_ >= kMaxTemplateDepth) ctx.fail("templates nest too deeply (a template includes itself?)");

  Template tpl;
  try {
    tpl = assets_->loadTemplate(nameJson.get<std::string>());
  } catch (const SceneLoadError& e) {
    ctx.fail(std::string("template '") + nameJson.get<std::string>() + "': " + e.what());
  }

  // The template's own references resolve inside it, with its own file in messages.
  ++templateDepth_;
  GameObject* built = nullptr;
  try {
    LoadContext inner(tpl.asset()->file, assets_);
    built = &buildObject(tpl.asset()->root, parent, inner, "");
    inner.addRoot(built);
    inner.runDeferred();
  } catch (const SceneLoadError& e) {
    --templateDepth_;
    // The outermost instance names the scene and itself too: the template may be fine
    // elsewhere. Inner instances pass the message on as it is.
    if (templateDepth_ > 0) throw;
    ctx.setObject(path);
    ctx.fail(std::string("in template '") + tpl.name() + "': " + e.what());
  }
  --templateDepth_;
  GameObject& root = *built;

  // What the instance changes, read in the scene's context (its references are the scene's).
  ctx.setObject(path);
  // Passing false for isNew makes "name" rename the template's root and lets component entries
  // change existing components. An "id" given here is registered in the scene's context, not in
  // the template's.
  apply(root, spec, ctx, path, false);
  if (spec.contains("children")) {
    if (!spec["children"].is_array()) ctx.fail("\"children\" must be a list");
    for (const auto& child : spec["children"]) buildObject(child, &root.transform(), ctx, path);
  }
  if (spec.contains("overrides")) {
    if (!spec["overrides"].is_array()) ctx.fail("\"overrides\" must be a list");
    static const std::set<std::string> keys{"path", "name", "tag", "layer", "active",
                                            "static", "transform", "components"};
    // Applied in list order, after the extra children exist, so a path may name one of those too.
    // An empty path means the instance's root.
    for (const auto& o : spec["overrides"]) {
      ctx.setObject(path);
      if (o.is_object() && o.contains("path") && o["path"].is_string()) {
        ctx.setObject(childPath(path, o["path"].get<std::string>()));
      }
      checkKeys(o, ctx, keys, "an override");
      if (!o.contains("path") || !o["path"].is_string()) ctx.fail("an override needs a \"path\"");
      std::string sub = o["path"].get<std::string>();
      Transform* target = sub.empty() ? &root.transform() : root.transform().Find(sub);
      if (!target) {
        ctx.setObject(path);
        ctx.fail("the template has no object at '" + sub + "'");
      }
      std::string targetPath = childPath(path, sub);
      ctx.setObject(targetPath);
      apply(target->gameObject(), o, ctx, targetPath, false);
    }
  }
  return root;
}

// Writes only the keys the spec contains, so an instance or override keeps the template's values
// for the rest. The same code serves new objects and changes to built ones; isNew matters only for
// the name and for how components are matched.
void SceneBuilder::apply(GameObject& o, const nlohmann::json& spec, LoadContext& ctx,
                         const std::string& path, bool isNew) {
  ctx.setObject(path);
  ctx.setComponent("");
  ctx.setField("");
  // A new object already received its name when it was created.
  if (spec.contains("name") && !isNew) {
    if (!spec["name"].is_string()) ctx.fail("\"name\" must be a string");
    o.name_ = spec["name"].get<std::string>();
  }
  if (spec.contains("id")) {
    if (!spec["id"].is_string()) ctx.fail("\"id\" must be a string");
    ctx.addId(spec["id"].get<std::string>(), &o);
  }
  if (spec.contains("tag")) {
    ctx.setField("tag");
    if (!spec["tag"].is_string()) ctx.fail("expected a string, got " + detail::describeJson(spec["tag"]));
    std::string tag = spec["tag"].get<std::string>();
    // Without an asset library there is no tag list to check against, so any string is accepted.
    if (assets_ && !assets_->tagAllowed(tag)) ctx.fail("the tag '" + tag + "' is not in build.json's tags");
    o.tag_ = tag;
  }
  if (spec.contains("layer")) {
    ctx.setField("layer");
    const auto& l = spec["layer"];
    // Stays -1 until a number or name is resolved, so one range check covers the failures: 5 is
    // stored, while 40, or a layer name without an asset library, fails.
    int layer = -1;
    if (auto index = jsonInteger(l, 0, 31)) layer = static_cast<int>(*index);
    if (l.is_string() && assets_) layer = assets_->layerIndex(l.get<std::string>());
    if (layer < 0 || layer > 31) ctx.fail("expected a layer 0..31 or a layer name, got " + detail::describeJson(l));
    o.layer_ = layer;
  }
  if (spec.contains("active")) {
    ctx.setField("active");
    if (!spec["active"].is_boolean()) ctx.fail("expected true or false");
    o.activeSelf_ = spec["active"].get<bool>();
  }
  if (spec.contains("static")) {
    ctx.setField("static");
    if (!spec["static"].is_boolean()) ctx.fail("expected true or false");
    o.static_ = spec["static"].get<bool>();
  }
  ctx.setField("");
  // Components go first because an entry may replace the object's transform with one of another
  // type; the "transform" fields must land on the replacement.
  if (spec.contains("components")) applyComponents(o, spec["components"], ctx, isNew);
  if (spec.contains("transform")) {
    ctx.setComponent(o.transform().type().name());
    applyFields(o.transform(), spec["transform"], ctx);
    ctx.setComponent("");
  }
}

void SceneBuilder::applyComponents(GameObject& o, const nlohmann::json& list, LoadContext& ctx,
                                   bool isNew) {
  if (!list.is_array()) ctx.fail("\"components\" must be a list");
  static const std::set<std::string> keys{"type", "enabled", "fields"};
  // Components already claimed by this list. If a template has two components of one type, the
  // first entry of that type changes the first, the second entry the second, and a third entry
  // creates a new one.
  std::set<const Component*> overridden;
  for (const auto& spec : list) {
    ctx.setComponent("");
    ctx.setField("");
    checkKeys(spec, ctx, keys, "a component");
    if (!spec.contains("type") || !spec["type"].is_string()) ctx.fail("a component needs a \"type\"");
    std::string typeName = spec["type"].get<std::string>();
    ctx.setComponent(typeName);
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) ctx.fail("no component type of this name is registered");

    Component* target = nullptr;
    if (type->isTransform()) {
      // An object has a single transform, so a transform entry edits the present one, or replaces
      // it when the type differs, and does not add another.
      target = &o.transform();
      if (&target->type() != type) {
        if (!type->creatable()) ctx.fail("this type cannot be created");
        std::unique_ptr<Component> c = type->create();
        // Ownership moves from the base pointer to a Transform pointer; the cast relies on
        // isTransform() having been true for this type.
        std::unique_ptr<Transform> t(static_cast<Transform*>(c.release()));
        o.replaceTransform(std::move(t), *type);
        target = &o.transform();
      }
    } else {
      if (!isNew) {
        // An instance names a component its template has: the first of that type not yet named.
        for (const auto& c : o.components_) {
          if (&c->type() == type && !overridden.count(c.get())) {
            target = c.get();
            break;
          }
        }
      }
      if (!target) {
        if (!type->creatable()) ctx.fail("this type cannot be created");
        std::unique_ptr<Component> c = type->create();
        // The owner and type are set before any field is loaded, since applyFields looks fields up
        // through the component's type.
        c->gameObject_ = &o;
        c->type_ = type;
        target = c.get();
        o.components_.push_back(std::move(c));
      }
    }
    // Newly created components are marked too; otherwise the next entry of the same type would
    // match the one just added and change it instead of creating another.
    overridden.insert(target);
    if (spec.contains("enabled")) {
      ctx.setField("enabled");
      // The key itself is refused on a component that is not a Behaviour, even when its value is
      // true.
      auto* b = dynamic_cast<Behaviour*>(target);
      if (!b) ctx.fail("only behaviours can be disabled");
      if (!spec["enabled"].is_boolean()) ctx.fail("expected true or false");
      b->enabled_ = spec["enabled"].get<bool>();
      ctx.setField("");
    }
    if (spec.contains("fields")) applyFields(*target, spec["fields"], ctx);
  }
  ctx.setComponent("");
}

void SceneBuilder::applyFields(Component& c, const nlohmann::json& fields, LoadContext& ctx) {
  if (!fields.is_object()) ctx.fail("\"fields\" must be an object of field values");
  // With nlohmann's default object type the fields arrive sorted by name, not in file order, so a
  // field's load must not depend on another having run first. A failure leaves the earlier fields
  // already set.
  for (const auto& [name, value] : fields.items()) {
    ctx.setField(name);
    const FieldInfo* f = c.type().findField(name);
    if (!f) ctx.fail("'" + c.type().name() + "' has no field of this name");
    f->load(c, value, ctx);
  }
  ctx.setField("");
}

// Undoes the build newest first, so children go before the parents created ahead of them. Each
// object is unlinked from its parent, which may be one this builder did not create, and is then
// destroyed as the pointer returned by release is dropped. The recorded objects must still be
// alive when this is called.
void SceneBuilder::discard() {
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
    GameObject* o = *it;
    if (Transform* p = o->transform().parent_) std::erase(p->children_, &o->transform());
    scene_.release(*o);
  }
  created_.clear();
}

// Produces the form that buildObject reads, with a template's contents written out in full instead
// of as a reference to it. One SaveContext, tied to the root, serves the whole tree, so every
// field is saved relative to the same root.
nlohmann::json describeForClone(const GameObject& root) {
  SaveContext save(SaveContext::Mode::Clone, &root);
  // A std::function because the lambda calls itself for each child; its reference captures are
  // valid only during this call.
  std::function<nlohmann::json(const GameObject&)> describe = [&](const GameObject& o) {
    nlohmann::json spec;
    spec["name"] = o.name();
    spec["tag"] = o.tag();
    spec["layer"] = o.layer();
    spec["active"] = o.activeSelf();
    spec["static"] = o.isStatic();
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.components()) {
      nlohmann::json cs;
      cs["type"] = c->type().name();
      if (auto* b = dynamic_cast<const Behaviour*>(c.get())) cs["enabled"] = b->enabled();
      nlohmann::json fields = nlohmann::json::object();
      for (const FieldInfo* f : c->type().allFields()) {
        // Already written beside "type", where applyComponents reads it, so it is left out of
        // "fields".
        if (f->name == "enabled") continue;
        fields[f->name] = f->save(*c, save);
      }
      cs["fields"] = fields;
      comps.push_back(cs);
    }
    spec["components"] = comps;
    nlohmann::json kids = nlohmann::json::array();
    for (const Transform* t : o.transform().children()) kids.push_back(describe(t->gameObject()));
    if (!kids.empty()) spec["children"] = kids;
    return spec;
  };
  return describe(root);
}

}  // namespace tw
