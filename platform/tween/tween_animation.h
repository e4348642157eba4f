// TweenAnimation: a tween described by fields, for scene files (animated panels, idle wobbles,
// fixtures). It plays on its own object when it starts (with playOnStart), or when its operation
// "Play" is called; "Kill" and "Complete" stop it.
//
//   { "type": "TweenAnimation", "fields": { "kind": "moveLocal", "to": [0, 40], "relative": true,
//     "duration": 0.4, "delay": 0.1, "ease": "OutBack", "loops": -1, "loopType": "Yoyo" } }
//
// Kinds and the fields each reads (besides duration, delay, ease, loops, loopType, realtime):
//   move, moveLocal, scale           to (and from when useFrom), relative
//   moveX, moveY, moveLocalX,        toFloat (and fromFloat when useFrom), relative
//   moveLocalY, rotate, rotateLocal
//   fade                             toFloat (alpha), fromFloat, relative; the object's first
//                                    Colored component
//   color                            toColor, fromColor, relative; likewise
//   punchScale, punchPosition        to (the punch), vibrato, elasticity
//   shakePosition                    strength, vibrato, randomness, fadeOut
// The ease, kind and loop type are given by name ("OutBack", "Yoyo"); an unknown name is logged
// as an error naming the object and the known names, and the animation does not play. The
// tween is linked to this component, so it ends when the component or its object is freed.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/tween/tween.h"

#include <string>

namespace tw {

class TweenAnimation : public Behaviour {
 public:
  std::string kind = "move";
  Vec3 to{};
  float toFloat = 0.0f;
  Color toColor{};
  bool useFrom = false;  // start from `from`/`fromFloat`/`fromColor` instead of the current value
  Vec3 from{};
  float fromFloat = 0.0f;
  Color fromColor{};
  float duration = 1.0f;  // seconds of one play
  float delay = 0.0f;     // seconds before the first play
  std::string ease;       // a curve's name; empty: the kind's default (see Tween)
  int loops = 1;          // plays; -1 forever
  std::string loopType = "Restart";
  bool relative = false;
  bool realtime = false;  // real time: plays while the game is paused
  bool playOnStart = true;
  int vibrato = 10;
  float elasticity = 1.0f;
  float strength = 1.0f;     // units, shakes only
  float randomness = 90.0f;  // degrees, shakes only
  bool fadeOut = true;       // shakes only

  void Start() override;

  // Kills the tween this component played, if any, and plays it anew from the fields as they
  // are now. Returns false (with a logged error) when the fields name no valid tween.
  bool play();
  // Stops the tween this component played where it is; complete() sets its end value and
  // calls nothing (the component has no callback), as Tween::kill(true).
  void kill();
  void complete();
  bool isPlaying() const { return tween_.isActive(); }
  // The tween played last (inactive when none plays).
  Tween tween() const { return tween_; }

 private:
  Tween tween_;
};

}  // namespace tw
