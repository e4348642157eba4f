// AnimatorController: a state machine asset that Animators play, read from
// assets/animations/NAME.json (the format is docs/animation.md).
//
// A controller has parameters (bools and triggers), states and transitions. A state is a clip:
// keys in time (sprite, colour, local position, rotation, scale, a UI image's fill amount; each
// property interpolated
// between the keys that give it, sprites switched at their key), a length, a speed, a loop
// flag,
// and events (a time and a named operation with an optional argument, sent to the animated
// object). Transitions go from a state (or from any state) to a state when all their
// conditions hold and, when they have one, once the state has played to its exit time.
//
// Controllers are loaded once per file per process and shared, immutable, by every Animator
// that names them. A default-constructed controller is "none". Every fault in a file (unknown
// key, parameter or state, wrong type, an event past the state's end, a transition that could
// never wait for anything) refuses it with an AnimatorControllerError naming the file and the
// entry.
#pragma once

#include "platform/render/sprite.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/math.h"
#include "platform/scene/message_arg.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class AnimatorControllerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultValue = false;
};

// One key of a clip: the properties it gives, at `time` seconds into the state.
struct AnimatorKey {
  float time = 0.0f;
  std::optional<Sprite> sprite;
  std::optional<Color> color;
  std::optional<Vec2> position;
  std::optional<float> rotation;
  std::optional<Vec2> scale;
  // A UI Image's fill (0..1): radial timers, loading bars.
  std::optional<float> fillAmount;
};

struct AnimatorEvent {
  float time = 0.0f;
  std::string operation;
  MessageArg arg;
};

struct AnimatorState {
  std::string name;
  bool loop = false;
  // Seconds of one play; from the file, else the latest key or event.
  float length = 0.0f;
  float speed = 1.0f;
  std::vector<AnimatorKey> keys;  // in time order
  std::vector<AnimatorEvent> events;
};

struct AnimatorCondition {
  int parameter = 0;
  // For a bool parameter: the value it must have. A trigger condition holds while it is set.
  bool value = true;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  // Fraction of the state's length (1: its end) it must have played; none: at any time.
  std::optional<float> exitTime;
  // For transitions from any state: whether it may restart the state it goes to.
  bool canTransitionToSelf = false;
};

struct AnimatorControllerData {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int parameterIndex(std::string_view name) const;  // -1 when unknown
  int stateIndex(std::string_view name) const;      // -1 when unknown
};

class AnimatorController {
 public:
  AnimatorController() = default;
  explicit AnimatorController(std::shared_ptr<const AnimatorControllerData> data)
      : data_(std::move(data)) {}

  // animations/NAME.json of the asset folder `assetRoot` (cached). Throws AnimatorControllerError.
  static AnimatorController load(const std::string& assetRoot, const std::string& name);
  // The same from a JSON document; `file` names it in messages and `name` is its name.
  // Sprites named in keys are loaded from `assetRoot`.
  static AnimatorController parse(const nlohmann::json& doc, const std::string& file,
                                  const std::string& name, const std::string& assetRoot);
  // Forgets every cached controller (tests that rewrite files).
  static void clearCache();

  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const AnimatorController& o) const { return data_ == o.data_; }
  const std::string& name() const;
  const AnimatorControllerData* data() const { return data_.get(); }

 private:
  std::shared_ptr<const AnimatorControllerData> data_;
};

template <>
struct FieldCodec<AnimatorController> {
  // A controller name (or null for none).
  static void load(AnimatorController& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const AnimatorController& v, const SaveContext&);
};

}  // namespace tw
