// The bridge to Android classes, in the shape game code uses it: Java classes and objects named
// by their class, with constructors, methods and static fields called by name.
//
//   AndroidJavaClass intentClass("android.content.Intent");
//   AndroidJavaObject intent("android.content.Intent");
//   intent.Call("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
//   AndroidJavaObject chooser = intentClass.CallStatic<AndroidJavaObject>("createChooser", intent, "Share Via");
//   AndroidJavaClass("com.tarnwick.engine.Player").GetStatic<AndroidJavaObject>("currentActivity")
//       .Call("startActivity", chooser);
//
// On an Android build these would go through JNI. The desktop form records every call, in order,
// with its class, member and arguments (AndroidBridge::calls()), and behaves like the few classes
// the game uses: "android.content.Intent" (its action and extra constants, setAction, setType,
// putExtra, createChooser) and the player's current activity, whose startActivity of a chooser
// around an ACTION_SEND intent copies the shared text to the clipboard and shows a short toast.
// Other classes and methods are recorded and answer with empty values.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace tw {

class AndroidJavaObject;

namespace bridge {
struct ObjectState;
using Value = std::variant<std::monostate, bool, int, float, std::string, std::shared_ptr<ObjectState>>;

struct ObjectState {
  std::string className;
  std::map<std::string, Value> properties;  // what setters stored (action, type, extras...)
};

// One recorded call. kind: "new", "call", "callStatic", "getStatic".
struct Call {
  std::string kind;
  std::string className;
  std::string member;
  std::vector<std::string> args;  // rendered: strings quoted, objects as <class>
};

Value toValue(const AndroidJavaObject& o);
inline Value toValue(const std::string& s) { return s; }
inline Value toValue(const char* s) { return std::string(s); }
inline Value toValue(int v) { return v; }
inline Value toValue(bool v) { return v; }
inline Value toValue(float v) { return v; }

template <typename R>
R fromValue(const Value& v);
}  // namespace bridge

struct AndroidBridge {
  // The engine's player class, whose static "currentActivity" is the running activity.
  static constexpr const char* kPlayerClass = "com.tarnwick.engine.Player";
  static const std::vector<bridge::Call>& calls();
  static void clearCalls();
};

class AndroidJavaObject {
 public:
  // Constructs an object of `className` (recorded as "new").
  template <typename... Args>
  explicit AndroidJavaObject(std::string className, const Args&... args)
      : AndroidJavaObject(std::move(className), std::vector<bridge::Value>{bridge::toValue(args)...}) {}
  AndroidJavaObject(std::string className, std::vector<bridge::Value> args);

  // Call("m", args...) for a method without a result, Call<R>("m", args...) for one with.
  template <typename R = void, typename... Args>
  R Call(const std::string& method, const Args&... args) {
    bridge::Value v = invoke(method, {bridge::toValue(args)...});
    if constexpr (!std::is_void_v<R>) return bridge::fromValue<R>(v);
  }

  const std::string& className() const { return state_->className; }
  const std::shared_ptr<bridge::ObjectState>& state() const { return state_; }

 protected:
  struct NoConstruct {};
  AndroidJavaObject(NoConstruct, std::shared_ptr<bridge::ObjectState> s) : state_(std::move(s)) {}
  bridge::Value invoke(const std::string& method, std::vector<bridge::Value> args);

  std::shared_ptr<bridge::ObjectState> state_;

  template <typename R>
  friend R bridge::fromValue(const bridge::Value& v);
};

class AndroidJavaClass : public AndroidJavaObject {
 public:
  explicit AndroidJavaClass(std::string className);

  template <typename R>
  R GetStatic(const std::string& field) {
    return bridge::fromValue<R>(getStatic(field));
  }
  template <typename R = void, typename... Args>
  R CallStatic(const std::string& method, const Args&... args) {
    bridge::Value v = callStatic(method, {bridge::toValue(args)...});
    if constexpr (!std::is_void_v<R>) return bridge::fromValue<R>(v);
  }

 private:
  bridge::Value getStatic(const std::string& field);
  bridge::Value callStatic(const std::string& method, std::vector<bridge::Value> args);
};

namespace bridge {
template <>
inline std::string fromValue<std::string>(const Value& v) {
  const auto* s = std::get_if<std::string>(&v);
  return s ? *s : std::string();
}
template <>
inline int fromValue<int>(const Value& v) {
  const auto* i = std::get_if<int>(&v);
  return i ? *i : 0;
}
template <>
inline bool fromValue<bool>(const Value& v) {
  const auto* b = std::get_if<bool>(&v);
  return b ? *b : false;
}
template <>
AndroidJavaObject fromValue<AndroidJavaObject>(const Value& v);
}  // namespace bridge

}  // namespace tw
