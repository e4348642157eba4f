// Animator: plays an AnimatorController on its object, driven by bool and trigger parameters.
//
// Once a frame (after LateUpdate, before tweens: see AnimatorSystem), an enabled animator of an
// active object, with `speed` × the state's speed × the frame's game time (so it stands still
// while the time scale is 0):
//   1. plays its current state on (entering the controller's default state the first time),
//      collecting the events the play passed: an event at time t fires when the play reaches t
//      (an event at 0 in the first frame of the state), in a looping state once every loop;
//   2. takes at most one transition: first those from any state, then those of the current
//      state, each in file order; the first whose conditions all hold (and whose exit time has
//      been reached) enters its target at time 0 and resets the triggers it tested. A trigger
//      stays set until a transition uses it (or ResetTrigger), so one SetTrigger fires one
//      transition; a transition from any state does not restart the state it goes to unless
//      it says canTransitionToSelf;
//   3. shows the state's pose at its time: the keys' sprite on the object's SpriteRenderer (or
//      its UI Image), their colour on its first Colored component, their position, rotation and
//      scale on its transform (local values), their fill amount on its UI Image; only what the
//      state's keys give;
//   4. sends each collected event to the object by name (SendMessage: every component that has
//      the operation is called, with the event's argument). This is how a clip calls a
//      victim's Dead() or starts an effect. An event nothing receives is logged once.
// The state and the parameters stay while the animator is disabled.
//
// Play(state) enters a state at once (its pose and time-0 events come with the next frame's
// step). Parameters and states that the controller does not have are logged (once per name)
// and ignored. Scene fields: controller (a name), speed, enabled; the dump also shows the
// state's name ("state") and the parameters ("parameters"), which a scene file may set too.
#pragma once

#include "platform/anim/animator_controller.h"
#include "platform/scene/component.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Parameter values by name, as the dump shows them (a trigger reads true while it is set).
struct AnimatorParameterValues {
  std::map<std::string, bool> values;
};

class Animator : public Behaviour {
 public:
  float speed = 1.0f;

  const AnimatorController& controller() const { return controller_; }
  // A new controller starts over: default parameter values, its default state next frame.
  void setController(AnimatorController controller);

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void Play(const std::string& state);

  // The current state's name ("" before the first step or without a controller).
  std::string currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Seconds into the current state, and that as a fraction of its length.
  float stateTime() const { return time_; }
  float normalizedTime() const;

  AnimatorParameterValues parameterValues() const;
  void setParameterValues(const AnimatorParameterValues& v);

  void Awake() override;

  // One step of `dt` seconds of game time (the animator system calls it every frame).
  void step(float dt);

 private:
  const AnimatorControllerData* data() const { return controller_.data(); }
  int parameter(std::string_view name, AnimatorParameterType type, const char* what) const;
  void enter(int state);
  bool conditionsHold(const AnimatorTransition& t) const;
  void applyPose();
  void warnOnce(const std::string& what) const;

  AnimatorController controller_;
  std::vector<bool> values_;
  int state_ = -1;
  float time_ = 0.0f;
  // The state was entered and has not been stepped yet: its events at 0 are due.
  bool fresh_ = false;
  mutable std::set<std::string> warned_;
};

template <>
struct FieldCodec<AnimatorParameterValues> {
  // {"name": true, ...}
  static void load(AnimatorParameterValues& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const AnimatorParameterValues& v, const SaveContext&);
};

}  // namespace tw
