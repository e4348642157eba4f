/*
 * Builds the JSON picture of a running engine and writes it to a file. The engine's part comes
 * first: scene, frame, time and the objects of the active scene, then those of the persistent
 * scene. Registered providers are called afterwards, on every build, and their results are added
 * under their section names. write() builds the dump anew and throws when the stream reports
 * failure.
 */
#include "platform/scene/state_dump.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

#include <fstream>
#include <map>
#include <stdexcept>

namespace tw::StateDump {
namespace {

std::map<std::string, SectionProvider>& sections() {
  // Created on first use, so a static initialiser in another source file can add a section
  // whatever the initialisation order. The map's sorting gives the sections their name order.
  static std::map<std::string, SectionProvider> s;
  return s;
}

// The dump keeps its keys in a reading order (scene first, fields as registered); sections and
// field values inside are plain JSON, whose objects come out in key order.
using Ordered = nlohmann::ordered_json;

Ordered describe(const GameObject& o, const SaveContext& save) {
  Ordered j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["layer"] = o.layer();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  // This is the world position; the Transform component's "position" field below holds the local
  // one.
  Vec3 p = o.transform().position();
  j["position"] = {p.x, p.y, p.z};
  Ordered comps = Ordered::array();
  for (const auto& c : o.components()) {
    Ordered cj;
    cj["type"] = c->type().name();
    Ordered fields = Ordered::object();
    for (const FieldInfo* f : c->type().allFields()) fields[f->name] = Ordered(f->save(*c, save));
    cj["fields"] = fields;
    comps.push_back(cj);
  }
  j["components"] = comps;
  return j;
}

}  // namespace

void addSection(const std::string& name, SectionProvider provider) {
  sections()[name] = std::move(provider);
}

nlohmann::ordered_json build(const Engine& engine) {
  SaveContext save(SaveContext::Mode::Dump);
  Ordered dump;
  const Scene& scene = engine.activeScene();
  dump["scene"] = {{"name", scene.name()}, {"buildIndex", scene.buildIndex()}};
  dump["frame"] = engine.frame();
  dump["time"] = engine.gameClock();
  Ordered objects = Ordered::array();
  for (const Scene* s : {&engine.activeScene(), &engine.persistentScene()}) {
    for (const GameObject* o : s->allObjectsInHierarchyOrder()) {
      Ordered j = describe(*o, save);
      if (s == &engine.persistentScene()) j["keptAcrossLoads"] = true;
      objects.push_back(std::move(j));
    }
  }
  dump["objects"] = std::move(objects);
  // Assigning by key means a section named like an engine key, such as "frame", replaces that
  // value.
  for (const auto& [name, provider] : sections()) dump[name] = Ordered(provider());
  return dump;
}

void write(const Engine& engine, const std::string& path) {
  // Binary mode keeps '\n' as one byte on Windows too, so equal states give equal files.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write the state dump to '" + path + "'");
  // A stored string that is not UTF-8 (a tampered store) must not make the dump fail.
  out << build(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out) throw std::runtime_error("cannot write the state dump to '" + path + "'");
}

}  // namespace tw::StateDump
