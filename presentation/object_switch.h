// ObjectSwitch: lets a scene's button show or hide another object, as a binding to
// GameObject.SetActive would. Put it on the object to be switched and bind its operation:
//
//   "onClick": [ { "target": "Canvas/ExitPanel", "component": "ObjectSwitch",
//                  "operation": "SetActive", "arg": true } ]
//
// SetActive(on) shows (true) or hides (false) the object the component sits on. Bindings reach
// it while the object is hidden, so a hidden panel can be shown this way.
#pragma once

#include "platform/scene/component.h"

class ObjectSwitch : public tw::Behaviour {
 public:
  void SetActive(bool on);
};
