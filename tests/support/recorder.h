// Test components for the scene tests: a Recorder that writes every callback it receives into a
// shared journal ("<object>.<callback>"), and a few components with fields, references and
// operations for loading and messaging tests. Registered under their own names.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/routine.h"
#include "platform/scene/template.h"

#include <string>
#include <vector>

namespace tw::test {

std::vector<std::string>& journal();
void note(const std::string& entry);
// Journal entries that start with `prefix`, in order.
std::vector<std::string> journalFor(const std::string& prefix);

class Recorder : public Behaviour {
 public:
  std::string label;  // shown instead of the object's name when set

  void Awake() override { rec("Awake"); }
  void OnEnable() override { rec("OnEnable"); }
  void Start() override { rec("Start"); }
  void Update() override { rec("Update"); }
  void FixedUpdate() override { rec("FixedUpdate"); }
  void LateUpdate() override { rec("LateUpdate"); }
  void OnDisable() override { rec("OnDisable"); }
  void OnDestroy() override { rec("OnDestroy"); }
  void OnApplicationPause(bool p) override { rec(p ? "Pause" : "Resume"); }
  void Ping() { rec("Ping"); }
  void Hit(float amount) { rec("Hit " + std::to_string(static_cast<int>(amount))); }

  std::string who() const { return label.empty() ? gameObject().name() : label; }
  void rec(const std::string& what) { note(who() + "." + what); }
};

// Only lifecycle entries that are not per-frame (no Update/FixedUpdate/LateUpdate).
std::vector<std::string> lifecycleOnly();

class Stats : public Behaviour {
 public:
  int hp = 10;
  float speed = 1.5f;
  bool armed = false;
  std::string title = "none";
  Vec3 home{};
  Color tint{};
  std::vector<int> marks;
  Ref<GameObject> buddy;
  Ref<Recorder> recorder;
  std::vector<Ref<GameObject>> flock;
  Template spawn;

  void Damage(int amount) { hp -= amount; }
  void Rename(std::string t) { title = std::move(t); }
  void Arm(bool a) { armed = a; }
  void Reset() { hp = 10; }
};

}  // namespace tw::test
