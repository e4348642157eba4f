/*
 * Loads animator controllers from JSON, checks them and shares the result between users. The scene
 * codec calls AnimatorController::load, which answers from the cache or reads the file and hands
 * it to parse. parse reads parameters, then states, then transitions, because transitions are
 * stored as indexes into the first two lists. A problem in the document throws
 * AnimatorControllerError with the file and the place, so a controller that is returned has its
 * names resolved, its keys sorted by time and its events inside their states. Playback relies on
 * this and does not check again.
 */
#include "platform/anim/animator_controller.h"

#include "platform/scene/assets.h"
#include "platform/scene/serialization_context.h"
#include "platform/system/json_text.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace tw {
namespace {

// Keyed by the full file path, so the same name under two asset roots gives two entries. The data
// is const because all controllers loaded from one file share it.
std::map<std::string, std::shared_ptr<const AnimatorControllerData>>& cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorControllerData>> c;
  return c;
}

// The name becomes part of a file path, so separators and ".." are refused and the file stays
// directly in the animations folder. The ".." test covers the whole name: "a..b" is refused as
// well.
bool validName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

// Reads one document, with the place being read for messages.
class Reader {
 public:
  Reader(std::string file, std::string assetRoot)
      : file_(std::move(file)), assetRoot_(std::move(assetRoot)) {}

  // Does not return, which is what lets sprite() and arg() end without a value and the readers go
  // on to use what they just checked. An empty `where` stands for the top of the document and is
  // left out of the message.
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw AnimatorControllerError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  // Has to run first on each object, as the other readers then look keys up in it. Because unknown
  // keys fail, a misspelt optional key cannot silently leave its default in place.
  void keys(const nlohmann::json& j, const std::string& where, const std::set<std::string>& allowed,
            const char* what) const {
    if (!j.is_object())
      fail(where, std::string("expected ") + what + ", got " + detail::describeJson(j));
    for (const auto& [key, value] : j.items()) {
      if (!allowed.count(key)) fail(where, "unknown key '" + key + "'");
    }
  }

  std::string string(const nlohmann::json& j, const char* key, const std::string& where) const {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
      fail(where, std::string("\"") + key + "\" must be a non-empty string");
    return j[key].get<std::string>();
  }

  // The key must exist: indexing a const JSON object with a missing key is undefined, so callers
  // test contains() first. A number too large for a float, such as 1e39, fails instead of becoming
  // infinite. boolean() and value() have the same precondition.
  float number(const nlohmann::json& j, const char* key, const std::string& where) const {
    if (!j[key].is_number())
      fail(where,
           std::string("\"") + key + "\" must be a number, got " + detail::describeJson(j[key]));
    const auto f = jsonFloat(j[key]);
    if (!f) {
      fail(where, std::string("\"") + key +
                      "\" must be a finite number within the range of a float, got " +
                      detail::describeJson(j[key]));
    }
    return *f;
  }

  bool boolean(const nlohmann::json& j, const char* key, const std::string& where) const {
    if (!j[key].is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
    return j[key].get<bool>();
  }

  // Values in the scene files' own forms (colours as "#rrggbb" or lists), through their codecs.
  template <typename V>
  V value(const nlohmann::json& j, const char* key, const std::string& where, V start = {}) const {
    // The codec reports trouble as a SceneLoadError, which is caught below and turned into this
    // reader's own error with the place added.
    LoadContext ctx(file_, nullptr);
    try {
      FieldCodec<V>::load(start, j[key], ctx);
    } catch (const SceneLoadError& e) {
      std::string msg = e.what();
      // The codec's message starts with the file; keep what it says about the value.
      const std::string prefix = file_ + ": ";
      if (msg.rfind(prefix, 0) == 0) msg = msg.substr(prefix.size());
      fail(where, std::string("\"") + key + "\": " + msg);
    }
    return start;
  }

  Sprite sprite(const nlohmann::json& j, const std::string& where) const {
    const std::string name = string(j, "sprite", where);
    try {
      return Sprite::load(assetRoot_, name);
    } catch (const std::exception& e) {
      fail(where, std::string("sprite: ") + e.what());
    }
  }

  MessageArg arg(const nlohmann::json& j, const std::string& where) const {
    if (j.is_boolean()) return j.get<bool>();
    // Integers are tested first because is_number() is true for them as well. So 3 arrives as an
    // int and 3.0 as a float, and 3000000000, above INT32_MAX, fails rather than turning into a
    // float.
    if (j.is_number_integer()) {
      const auto v = jsonInteger(j, INT32_MIN, INT32_MAX);
      if (!v) fail(where, "\"arg\" is out of the integer range");
      return static_cast<int>(*v);
    }
    if (j.is_number()) {
      const auto f = jsonFloat(j);
      if (!f) fail(where, "\"arg\" is out of the range of a float");
      return *f;
    }
    if (j.is_string()) return j.get<std::string>();
    if (j.is_null()) return {};
    fail(where, "\"arg\" must be a number, a string or a bool, got " + detail::describeJson(j));
  }

 private:
  std::string file_;
  std::string assetRoot_;
};

// Builds the place for messages: at("states", 1, "Run") gives "states[1] (Run)", counting from 0.
std::string at(const char* list, std::size_t i, const std::string& name = {}) {
  std::string s = std::string(list) + "[" + std::to_string(i) + "]";
  if (!name.empty()) s += " (" + name + ")";
  return s;
}

// The order of the list matters beyond this function: a parameter's position is the index that
// conditions and the animator's values use.
void readParameters(const Reader& r, const nlohmann::json& list, AnimatorControllerData& out) {
  if (!list.is_array()) r.fail("", "\"parameters\" must be a list");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& p = list[i];
    std::string where = at("parameters", i);
    r.keys(p, where, {"name", "type", "default"}, "a parameter");
    AnimatorParameter param;
    param.name = r.string(p, "name", where);
    where = at("parameters", i, param.name);
    const std::string type = r.string(p, "type", where);
    if (type == "bool")
      param.type = AnimatorParameterType::Bool;
    else if (type == "trigger")
      param.type = AnimatorParameterType::Trigger;
    else
      r.fail(where, "\"type\" must be \"bool\" or \"trigger\", got \"" + type + "\"");
    if (p.contains("default")) {
      if (param.type == AnimatorParameterType::Trigger)
        r.fail(where, "a trigger has no \"default\" (it starts unset)");
      param.defaultValue = r.boolean(p, "default", where);
    }
    if (out.parameterIndex(param.name) >= 0) r.fail(where, "a second parameter of this name");
    out.parameters.push_back(std::move(param));
  }
}

void readState(const Reader& r, const nlohmann::json& s, const std::string& where0,
               AnimatorState& state) {
  r.keys(s, where0, {"name", "loop", "length", "speed", "keys", "events"}, "a state");
  state.name = r.string(s, "name", where0);
  const std::size_t bracket = where0.find(']');
  const std::string where = where0.substr(0, bracket + 1) + " (" + state.name + ")";
  if (s.contains("loop")) state.loop = r.boolean(s, "loop", where);
  if (s.contains("speed")) state.speed = r.number(s, "speed", where);
  float latest = 0.0f;
  if (s.contains("keys")) {
    const nlohmann::json& keys = s["keys"];
    if (!keys.is_array()) r.fail(where, "\"keys\" must be a list");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const nlohmann::json& k = keys[i];
      const std::string kw = where + ": " + at("keys", i);
      r.keys(k, kw, {"time", "sprite", "color", "position", "rotation", "scale", "fillAmount"},
             "a key");
      if (!k.contains("time")) r.fail(kw, "a key needs a \"time\"");
      AnimatorKey key;
      key.time = r.number(k, "time", kw);
      if (key.time < 0.0f) r.fail(kw, "\"time\" must not be negative");
      if (k.contains("sprite")) key.sprite = r.sprite(k, kw);
      if (k.contains("color")) key.color = r.value<Color>(k, "color", kw);
      if (k.contains("position")) key.position = r.value<Vec2>(k, "position", kw);
      if (k.contains("rotation")) key.rotation = r.number(k, "rotation", kw);
      if (k.contains("scale")) key.scale = r.value<Vec2>(k, "scale", kw, Vec2{1.0f, 1.0f});
      if (k.contains("fillAmount")) key.fillAmount = r.number(k, "fillAmount", kw);
      if (!key.sprite && !key.color && !key.position && !key.rotation && !key.scale &&
          !key.fillAmount)
        r.fail(kw, "a key must give a sprite, color, position, rotation, scale or fillAmount");
      latest = std::max(latest, key.time);
      state.keys.push_back(std::move(key));
    }
    // Keys may be listed in any order, but sample() needs them ascending. The stable sort keeps
    // keys of equal time in file order, so a hard jump can be written as two keys at 0.5 s: the
    // blend runs towards the first, and from 0.5 s on the second counts.
    std::stable_sort(state.keys.begin(), state.keys.end(),
                     [](const AnimatorKey& a, const AnimatorKey& b) { return a.time < b.time; });
  }
  // Events are checked against the length only after it is read, so each event's place is kept for
  // that message. Indexes match state.events, which must not be reordered before the check.
  std::vector<std::string> eventPlaces;
  if (s.contains("events")) {
    const nlohmann::json& events = s["events"];
    if (!events.is_array()) r.fail(where, "\"events\" must be a list");
    for (std::size_t i = 0; i < events.size(); ++i) {
      const nlohmann::json& e = events[i];
      const std::string ew = where + ": " + at("events", i);
      r.keys(e, ew, {"time", "operation", "arg"}, "an event");
      if (!e.contains("time")) r.fail(ew, "an event needs a \"time\"");
      AnimatorEvent ev;
      ev.time = r.number(e, "time", ew);
      if (ev.time < 0.0f) r.fail(ew, "\"time\" must not be negative");
      ev.operation = r.string(e, "operation", ew);
      if (e.contains("arg")) ev.arg = r.arg(e["arg"], ew);
      latest = std::max(latest, ev.time);
      state.events.push_back(std::move(ev));
      eventPlaces.push_back(ew);
    }
  }
  // Only events are held to the length. A key may lie beyond it and still serve as the target of a
  // blend: with length 0.5, no loop and keys at 0 and 1, play ends halfway between the two.
  if (s.contains("length")) {
    state.length = r.number(s, "length", where);
    if (state.length < 0.0f) r.fail(where, "\"length\" must not be negative");
    for (std::size_t i = 0; i < state.events.size(); ++i) {
      if (state.events[i].time > state.length)
        r.fail(eventPlaces[i], "the event comes after the state's end (" +
                                   std::to_string(state.length) + " s); it would never fire");
    }
  } else {
    // Keys at 0 and 0.4 with an event at 0.6 give 0.6. A state with neither gets 0, which
    // normalizedTime() reports as finished.
    state.length = latest;
  }
}

// Needs the complete parameter and state lists in `out`, as names are turned into indexes here; a
// transition may therefore name a state listed anywhere in the file.
void readTransitions(const Reader& r, const nlohmann::json& list, AnimatorControllerData& out) {
  if (!list.is_array()) r.fail("", "\"transitions\" must be a list");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& t = list[i];
    const std::string where = at("transitions", i);
    r.keys(t, where, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"},
           "a transition");
    AnimatorTransition tr;
    const std::string from = r.string(t, "from", where);
    // Compared before the state names, so in "from" the word "any" always means any state; in "to"
    // it is looked up as an ordinary name.
    if (from == "any") {
      tr.from = AnimatorTransition::kAnyState;
    } else {
      tr.from = out.stateIndex(from);
      if (tr.from < 0) r.fail(where, "\"from\": no state '" + from + "' (or \"any\")");
    }
    const std::string to = r.string(t, "to", where);
    tr.to = out.stateIndex(to);
    if (tr.to < 0) r.fail(where, "\"to\": no state '" + to + "'");
    if (t.contains("conditions")) {
      const nlohmann::json& conds = t["conditions"];
      if (!conds.is_array()) r.fail(where, "\"conditions\" must be a list");
      for (std::size_t c = 0; c < conds.size(); ++c) {
        const nlohmann::json& cj = conds[c];
        const std::string cw = where + ": " + at("conditions", c);
        r.keys(cj, cw, {"parameter", "is"}, "a condition");
        const std::string name = r.string(cj, "parameter", cw);
        AnimatorCondition cond;
        cond.parameter = out.parameterIndex(name);
        if (cond.parameter < 0) r.fail(cw, "no parameter '" + name + "'");
        // The two kinds are written differently: a bool must say which value it waits for, while a
        // trigger leaves cond.value untouched, and conditionsHold() does not read it then.
        const bool isTrigger =
            out.parameters[cond.parameter].type == AnimatorParameterType::Trigger;
        if (isTrigger && cj.contains("is"))
          r.fail(cw, "a trigger condition has no \"is\" (it holds while the trigger is set)");
        if (!isTrigger) {
          if (!cj.contains("is")) r.fail(cw, "a bool condition needs \"is\": true or false");
          cond.value = r.boolean(cj, "is", cw);
        }
        tr.conditions.push_back(cond);
      }
    }
    if (t.contains("exitTime")) {
      // A fraction of the state's length, not seconds, and it may exceed 1: 2 on a 0.5 s loop
      // waits for 1 s of play.
      tr.exitTime = r.number(t, "exitTime", where);
      if (*tr.exitTime < 0.0f) r.fail(where, "\"exitTime\" must not be negative");
    }
    if (t.contains("canTransitionToSelf")) {
      tr.canTransitionToSelf = r.boolean(t, "canTransitionToSelf", where);
    }
    if (tr.conditions.empty() && !tr.exitTime)
      r.fail(where, "a transition needs conditions or an \"exitTime\" (it would fire every frame)");
    if (tr.from == AnimatorTransition::kAnyState && tr.conditions.empty())
      r.fail(where, "a transition from any state needs conditions (it would fire every frame)");
    out.transitions.push_back(std::move(tr));
  }
}

}  // namespace

// A linear search that gives -1 for an unknown name. The readers also call it while the list is
// still being filled, to find duplicates.
int AnimatorControllerData::parameterIndex(std::string_view n) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorControllerData::stateIndex(std::string_view n) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

const std::string& AnimatorController::name() const {
  static const std::string none;
  return data_ ? data_->name : none;
}

// Reads a document that is already in memory and leaves the cache alone. `file` labels messages,
// while `assetRoot` is where sprites are looked up. The order below is fixed: transitions and the
// default state look up names in the finished lists.
AnimatorController AnimatorController::parse(const nlohmann::json& doc, const std::string& file,
                                             const std::string& name,
                                             const std::string& assetRoot) {
  Reader r(file, assetRoot);
  r.keys(doc, "", {"parameters", "states", "transitions", "defaultState"}, "an object");
  auto data = std::make_shared<AnimatorControllerData>();
  data->name = name;
  if (doc.contains("parameters")) readParameters(r, doc["parameters"], *data);
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
    r.fail("", "a controller needs a list of \"states\" (at least one)");
  const nlohmann::json& states = doc["states"];
  for (std::size_t i = 0; i < states.size(); ++i) {
    AnimatorState state;
    readState(r, states[i], at("states", i), state);
    if (data->stateIndex(state.name) >= 0)
      r.fail(at("states", i, state.name), "a second state of this name");
    data->states.push_back(std::move(state));
  }
  if (doc.contains("defaultState")) {
    const std::string d = r.string(doc, "defaultState", "");
    data->defaultState = data->stateIndex(d);
    if (data->defaultState < 0) r.fail("", "\"defaultState\": no state '" + d + "'");
  }
  if (doc.contains("transitions")) readTransitions(r, doc["transitions"], *data);
  return AnimatorController(std::move(data));
}

// Controllers are cached only after parse succeeds, so a file that failed is tried again by the
// next call. A cached one is returned without looking at the disk; edits show only after
// clearCache().
AnimatorController AnimatorController::load(const std::string& assetRoot, const std::string& name) {
  if (!validName(name)) throw AnimatorControllerError("'" + name + "' is not a controller name");
  const std::string file = assetRoot + "/animations/" + name + ".json";
  if (auto it = cache().find(file); it != cache().end()) return AnimatorController(it->second);
  if (!std::filesystem::exists(file)) {
    throw AnimatorControllerError("no animator controller '" + name + "' (" + file +
                                  " does not exist)");
  }
  nlohmann::json doc;
  try {
    doc = AssetLibrary::readJson(file);
  } catch (const std::exception& e) {
    throw AnimatorControllerError(e.what());
  }
  AnimatorController c = parse(doc, file, name, assetRoot);
  cache().emplace(file, c.data_);
  return c;
}

// Controllers in use keep their data through their own shared pointers; only later loads read the
// files again.
void AnimatorController::clearCache() {
  cache().clear();
}

// Null gives the empty controller, the same form save() writes for it. Otherwise the value is a
// name, looked up under the context's asset root, or under the default root when the context has
// no asset library.
void FieldCodec<AnimatorController>::load(AnimatorController& out, const nlohmann::json& in,
                                          LoadContext& ctx) {
  if (in.is_null()) {
    out = AnimatorController();
    return;
  }
  if (!in.is_string()) ctx.fail("expected a controller name, got " + detail::describeJson(in));
  const std::string root = ctx.assets() ? ctx.assets()->root() : AssetLibrary::defaultRoot();
  try {
    out = AnimatorController::load(root, in.get<std::string>());
  } catch (const AnimatorControllerError& e) {
    ctx.fail(e.what());
  }
}

// Writes only the name; the contents stay in the controller's own file. A controller made by
// parse() therefore loads back only if a file of that name exists.
nlohmann::json FieldCodec<AnimatorController>::save(const AnimatorController& v,
                                                    const SaveContext&) {
  if (!v) return nullptr;
  return v.name();
}

}  // namespace tw
