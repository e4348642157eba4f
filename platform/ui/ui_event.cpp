/*
 * Runs the calls bound to a UI event and converts those bindings to and from JSON. `Invoke` looks
 * up target and component by name at call time, logs a binding it cannot run and goes on to the
 * next, then calls the listeners added by code. Loading has two stages: entries are checked at
 * once, while target names are resolved in a deferred step, once the objects they name can be
 * looked up. Listeners are not part of the saved form.
 */
#include "platform/ui/ui_event.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/json_text.h"
#include "platform/system/log.h"

#include <memory>
#include <set>

namespace tw {
namespace {

std::string describe(const UiEventBinding& b) {
  return b.component + "." + b.operation;
}

MessageArg argFromJson(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  // Integers are tested before numbers in general, since the JSON library counts them as both: 3
  // becomes an int and 3.0 a float.
  if (j.is_number_integer()) {
    const auto v = jsonInteger(j, INT32_MIN, INT32_MAX);
    // `fail` has to leave the function, here and throughout loading: the next line dereferences
    // the value without another check.
    if (!v) ctx.fail("\"arg\" is out of the integer range: " + jsonExcerpt(j));
    return static_cast<int>(*v);
  }
  if (j.is_number()) {
    const auto f = jsonFloat(j);
    if (!f) ctx.fail("\"arg\" is out of the range of a float: " + jsonExcerpt(j));
    return *f;
  }
  if (j.is_string()) return j.get<std::string>();
  ctx.fail("\"arg\" must be a number, a string or a bool, got " + detail::describeJson(j));
}

nlohmann::json argToJson(const MessageArg& a) {
  switch (argKindOf(a)) {
    case ArgKind::Int:
      return std::get<int>(a);
    case ArgKind::Float:
      return std::get<float>(a);
    case ArgKind::String:
      return std::get<std::string>(a);
    case ArgKind::Bool:
      return std::get<bool>(a);
    case ArgKind::None:
      break;
  }
  return nullptr;
}

}  // namespace

// Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove a
// newer listener.
int UiEvent::AddListener(Listener listener) {
  const int id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void UiEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void UiEvent::RemoveAllListeners() {
  listeners_.clear();
}

void UiEvent::Invoke(const MessageArg& value) {
  // A call may destroy what owns this event or change its lists: work on copies.
  const std::vector<UiEventBinding> calls = bindings;
  const std::vector<Entry> listeners = listeners_;
  for (const UiEventBinding& b : calls) {
    // Looked up just before its own call, because an earlier binding may have destroyed this
    // target.
    GameObject* target = b.target.get();
    if (!target) {
      log::error("UI event: the target of {} is gone", describe(b));
      continue;
    }
    Component* c = target->GetComponent(b.component);
    if (!c) {
      log::error("UI event: '{}' has no component '{}' (operation '{}')", target->path(),
                 b.component, b.operation);
      continue;
    }
    // The binding's own argument wins over the event's value: a slider at 0.5 passes 3 to a
    // binding with "arg" 3, and 0.5 to one without.
    const MessageArg& arg = argKindOf(b.arg) == ArgKind::None ? value : b.arg;
    // An unknown operation or an argument that does not fit is logged there.
    callOperation(*c, b.operation, arg);
  }
  for (const Entry& e : listeners) {
    // Calling an empty `std::function` throws, which would keep the remaining listeners from
    // running.
    if (e.fn) e.fn();
  }
}

void FieldCodec<UiEvent>::load(UiEvent& out, const nlohmann::json& in, LoadContext& ctx) {
  if (!in.is_array()) ctx.fail("expected a list of bindings, got " + detail::describeJson(in));
  static const std::set<std::string> keys{"target", "component", "operation", "arg"};
  // Two parallel lists, matched by index. They are shared pointers because the deferred step uses
  // them after this function has returned.
  auto filled = std::make_shared<std::vector<UiEventBinding>>();
  auto targets = std::make_shared<std::vector<std::string>>();
  for (std::size_t i = 0; i < in.size(); ++i) {
    const nlohmann::json& b = in[i];
    const std::string at = "binding " + std::to_string(i) + ": ";
    if (!b.is_object()) ctx.fail(at + "expected an object, got " + detail::describeJson(b));
    for (const auto& [key, value] : b.items()) {
      // Refusing unknown keys catches a misspelt optional one: "args" would otherwise load as a
      // binding without an argument.
      if (!keys.count(key)) ctx.fail(at + "unknown key '" + key + "'");
    }
    // A null target is what a dump or a clone writes for a target that is gone; calling such a
    // binding logs that.
    if (!b.contains("target") ||
        !(b["target"].is_null() ||
          (b["target"].is_string() && !b["target"].get<std::string>().empty())))
      ctx.fail(at + "\"target\" must be an object path or #id");
    for (const char* key : {"component", "operation"}) {
      if (!b.contains(key) || !b[key].is_string() || b[key].get<std::string>().empty())
        ctx.fail(at + "\"" + key + "\" must be a non-empty string");
    }
    UiEventBinding binding;
    binding.component = b["component"].get<std::string>();
    binding.operation = b["operation"].get<std::string>();
    // The component type is checked while loading, but the operation name is not; a wrong one
    // shows up only when the event is invoked.
    if (!TypeRegistry::instance().find(binding.component))
      ctx.fail(at + "no component type '" + binding.component + "' is registered");
    if (b.contains("arg")) binding.arg = argFromJson(b["arg"], ctx);
    filled->push_back(std::move(binding));
    // A null target is kept as an empty string. The check above refuses an empty string in the
    // JSON, so the deferred step can skip it without hiding a bad name.
    targets->push_back(b["target"].is_null() ? std::string() : b["target"].get<std::string>());
  }
  // The deferred step writes through this pointer, so the event must stay at the same address
  // until that step has run.
  UiEvent* slot = &out;
  ctx.defer([slot, filled, targets](LoadContext& c) {
    for (std::size_t i = 0; i < filled->size(); ++i) {
      if ((*targets)[i].empty()) continue;
      GameObject* target = c.resolve((*targets)[i]);
      // A clone's handle to a live object outside it may name one that has gone since.
      if (!target && (*targets)[i][0] != '@')
        c.fail("binding " + std::to_string(i) + ": no object '" + (*targets)[i] + "' in this file");
      (*filled)[i].target = target;
    }
    // Assigned only once every name has been resolved, so a failed load does not leave the event
    // with half a list.
    slot->bindings = std::move(*filled);
  });
}

nlohmann::json FieldCodec<UiEvent>::save(const UiEvent& v, const SaveContext& ctx) {
  nlohmann::json list = nlohmann::json::array();
  for (const UiEventBinding& b : v.bindings) {
    nlohmann::json j;
    j["target"] = ctx.reference(b.target.get());
    j["component"] = b.component;
    j["operation"] = b.operation;
    // Left out when there is none, so that loading gives back a binding that takes the event's
    // value.
    if (argKindOf(b.arg) != ArgKind::None) j["arg"] = argToJson(b.arg);
    list.push_back(std::move(j));
  }
  return list;
}

}  // namespace tw
