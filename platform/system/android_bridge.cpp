/*
 * Imitates a few Android classes in memory. Each Java object is a shared ObjectState, a class name
 * with a property map, and copies of a wrapper refer to the same one. Constructing, calling a
 * method or reading a static field first adds an entry to the journal, then branches on class and
 * member name. A share flows from the intent's properties, through an optional chooser, to
 * startActivity(), which reads the text back out and passes it to Device.
 */
#include "platform/system/android_bridge.h"

#include "platform/system/device.h"
#include "platform/system/log.h"

namespace tw {
namespace {

constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr const char* kActivityClass = "android.app.Activity";

std::vector<bridge::Call>& journal() {
  static std::vector<bridge::Call> calls;
  return calls;
}

// Gives the text form kept in the journal: a float goes through std::to_string, so 0.5 becomes
// 0.500000, and an object shows only its class.
std::string render(const bridge::Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return std::to_string(f); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const std::shared_ptr<bridge::ObjectState>& o) const {
      return o ? "<" + o->className + ">" : "null";
    }
  };
  return std::visit(Visitor{}, v);
}

void record(std::string kind, const std::string& className, const std::string& member,
            const std::vector<bridge::Value>& args) {
  // Arguments are stored as text, so an entry neither keeps an object alive nor changes when the
  // object does.
  bridge::Call c{std::move(kind), className, member, {}};
  for (const auto& a : args) c.args.push_back(render(a));
  journal().push_back(std::move(c));
}

// Null covers an index past the end, an argument of another type and a null object alike.
std::shared_ptr<bridge::ObjectState> objectArg(const std::vector<bridge::Value>& args, std::size_t i) {
  if (i >= args.size()) return nullptr;
  const auto* o = std::get_if<std::shared_ptr<bridge::ObjectState>>(&args[i]);
  return o ? *o : nullptr;
}

std::string stringArg(const std::vector<bridge::Value>& args, std::size_t i) {
  if (i >= args.size()) return {};
  const auto* s = std::get_if<std::string>(&args[i]);
  return s ? *s : std::string();
}

// What starting an activity means on a desktop: a share chooser puts the text on the clipboard.
void startActivity(const std::vector<bridge::Value>& args) {
  auto target = objectArg(args, 0);
  if (!target) return;
  std::shared_ptr<bridge::ObjectState> intent = target;
  // A chooser is unwrapped by one level; an intent passed directly is used as it is.
  if (target->properties.count("chooser.intent")) {
    const auto* inner = std::get_if<std::shared_ptr<bridge::ObjectState>>(&target->properties["chooser.intent"]);
    if (inner && *inner) intent = *inner;
  }
  // Indexing adds an empty value when no action was set; get_if then gives null and the call ends
  // in the log line below.
  const auto* action = std::get_if<std::string>(&intent->properties["action"]);
  if (!action || *action != kActionSend) {
    log::info("startActivity: nothing to do on the desktop for this intent");
    return;
  }
  // The key has to match the one invoke() builds for putExtra: "extra:" plus the extra's name,
  // here "extra:android.intent.extra.TEXT".
  const auto* text = std::get_if<std::string>(&intent->properties[std::string("extra:") + kExtraText]);
  std::string shared = text ? *text : std::string();
  Device::setClipboardText(shared);
  Device::showToast("Copied to the clipboard: " + shared);
}

}  // namespace

const std::vector<bridge::Call>& AndroidBridge::calls() { return journal(); }
void AndroidBridge::clearCalls() { journal().clear(); }

// Passes the shared state, not a copy, so a receiver sees later changes to the object.
bridge::Value bridge::toValue(const AndroidJavaObject& o) { return o.state(); }

template <>
AndroidJavaObject bridge::fromValue<AndroidJavaObject>(const Value& v) {
  const auto* o = std::get_if<std::shared_ptr<ObjectState>>(&v);
  // An empty or non-object result becomes an object of class "null", so state_ can be dereferenced
  // and further calls on it are still recorded.
  auto state = o && *o ? *o : std::make_shared<ObjectState>(ObjectState{"null", {}});
  return AndroidJavaObject(AndroidJavaObject::NoConstruct{}, state);
}

AndroidJavaObject::AndroidJavaObject(std::string className, std::vector<bridge::Value> args)
    : state_(std::make_shared<bridge::ObjectState>(bridge::ObjectState{std::move(className), {}})) {
  // Reads the name from state_ because the className parameter has already been moved from.
  record("new", state_->className, "<init>", args);
}

bridge::Value AndroidJavaObject::invoke(const std::string& method, std::vector<bridge::Value> args) {
  record("call", state_->className, method, args);
  auto& props = state_->properties;
  if (state_->className == kIntent) {
    if (method == "setAction") props["action"] = stringArg(args, 0);
    if (method == "setType") props["type"] = stringArg(args, 0);
    // The value keeps its own type; startActivity() later accepts the text extra only if it is a
    // string.
    if (method == "putExtra" && args.size() >= 2) props["extra:" + stringArg(args, 0)] = args[1];
    return state_;  // Intent's setters return the intent itself
  }
  if (state_->className == kActivityClass && method == "startActivity") startActivity(args);
  return {};
}

// Goes through NoConstruct so that naming a class records no "new" entry.
AndroidJavaClass::AndroidJavaClass(std::string className)
    : AndroidJavaObject(NoConstruct{},
                        std::make_shared<bridge::ObjectState>(bridge::ObjectState{std::move(className), {}})) {}

bridge::Value AndroidJavaClass::getStatic(const std::string& field) {
  record("getStatic", state_->className, field, {});
  if (state_->className == kIntent) {
    if (field == "ACTION_SEND") return std::string(kActionSend);
    if (field == "EXTRA_SUBJECT") return std::string(kExtraSubject);
    if (field == "EXTRA_TEXT") return std::string(kExtraText);
  }
  if (state_->className == AndroidBridge::kPlayerClass && field == "currentActivity") {
    // Each read makes a new activity object; invoke() recognises it by class name, so identity
    // does not matter.
    return std::make_shared<bridge::ObjectState>(bridge::ObjectState{kActivityClass, {}});
  }
  return {};
}

bridge::Value AndroidJavaClass::callStatic(const std::string& method, std::vector<bridge::Value> args) {
  record("callStatic", state_->className, method, args);
  if (state_->className == kIntent && method == "createChooser") {
    auto chooser = std::make_shared<bridge::ObjectState>(bridge::ObjectState{kIntent, {}});
    // The chooser is an Intent too and shares the wrapped intent's state, so extras added after
    // createChooser are still seen when the activity starts.
    if (auto intent = objectArg(args, 0)) chooser->properties["chooser.intent"] = intent;
    chooser->properties["chooser.title"] = stringArg(args, 1);
    return chooser;
  }
  return {};
}

}  // namespace tw
