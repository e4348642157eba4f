// UiEvent: what a button click (or a slider change) calls: operations bound in the scene file,
// then listeners added by code.
//
// Scene form, a list of bindings:
//   "onClick": [ { "target": "UIManager", "component": "UIManager",
//                  "operation": "GoToNextLevel", "arg": 3 } ]
// "target" names an object as every reference in a scene file does (a path from the file's
// roots or "#id"; inside a template, a path from its root); "component" is a registered type
// name, and the binding calls the first component of that type (or a type derived from it) on
// the target; "operation" is one of its named operations; "arg" (optional) is an int, a float,
// a string or a bool. A binding without "arg" on an event that carries a value (a slider's new
// value) is given that value.
//
// A missing target, an unknown key or an unknown component type refuses the scene file. At the
// call, a target that is gone, a target without that component, or an operation the type does
// not have (or whose parameter does not fit) is a logged error naming the binding, and the
// other bindings still run. Bindings call their targets whether or not those are active, as the
// familiar engine does.
#pragma once

#include "platform/scene/field_codec.h"
#include "platform/scene/message_arg.h"
#include "platform/scene/ref.h"

#include <functional>
#include <string>
#include <vector>

namespace tw {

class GameObject;

struct UiEventBinding {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  MessageArg arg;
};

class UiEvent {
 public:
  using Listener = std::function<void()>;

  // From the scene file.
  std::vector<UiEventBinding> bindings;

  // Returns a number for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);
  void RemoveAllListeners();
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // Calls every binding, then every listener, in the order they were given. Listeners added or
  // removed during the call take effect from the next one.
  void Invoke(const MessageArg& value = {});

 private:
  struct Entry {
    int id = 0;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

template <>
struct FieldCodec<UiEvent> {
  static void load(UiEvent& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const UiEvent& v, const SaveContext& ctx);
};

}  // namespace tw
