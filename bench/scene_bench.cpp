// The engine's per-frame cost and the cost of a named message.
//
// Goals on the development machine: a frame of 1,000 objects with three updating components
// each at most 0.5 ms; SendMessage to one receiver at most 1 us.
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : tw::Behaviour {
  float speed = 90.0f;
  void Update() override { transform().Rotate(speed * tw::Time::deltaTime); }
};
struct Drifter : tw::Behaviour {
  tw::Vec3 velocity{0.1f, 0.0f, 0.0f};
  // Reads the local position, adds the velocity scaled by the frame's delta and writes it back, so
  // one call goes through both the getter and the setter of the transform. With a delta of 1/60
  // the object moves about 0.0017 along x.
  void Update() override {
    tw::Transform& t = transform();
    t.setLocalPosition(t.localPosition() + velocity * tw::Time::deltaTime);
  }
};
struct Counter : tw::Behaviour {
  int frames = 0;
  int hits = 0;
  void Update() override { ++frames; }
  void Hit(float) { ++hits; }
};

TW_COMPONENT(Spinner).field("speed", &Spinner::speed);
TW_COMPONENT(Drifter).field("velocity", &Drifter::velocity);
// The text "Hit" has to stay the same as the name passed to SendMessage below, or the message
// benchmark would lose its receiver.
TW_COMPONENT(Counter).field("frames", &Counter::frames).message("Hit", &Counter::Hit);

void BM_FrameOf1000ObjectsWith3UpdatingComponents(benchmark::State& state) {
  tw::Engine engine;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    tw::GameObject& o = tw::GameObject::Create("o" + std::to_string(i));
    o.AddComponent<Spinner>();
    o.AddComponent<Drifter>();
    o.AddComponent<Counter>();
  }
  engine.step(1.0f / 60.0f);  // Start for everyone
  // Creating the objects and running the first step stay outside this loop, so their one-off cost
  // does not enter the per-frame figure.
  for (auto _ : state) engine.step(1.0f / 60.0f);
  state.counters["components"] = objects * 3;
}
BENCHMARK(BM_FrameOf1000ObjectsWith3UpdatingComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SendMessageToOneReceiver(benchmark::State& state) {
  tw::Engine engine;
  tw::GameObject& o = tw::GameObject::Create("Target");
  o.AddComponent<Spinner>();
  o.AddComponent<Drifter>();
  // Spinner and Drifter register no message, so the object carries three components but has
  // exactly one receiver for "Hit".
  auto& counter = o.AddComponent<Counter>();
  for (auto _ : state) benchmark::DoNotOptimize(o.SendMessage("Hit", 360.0f));
  benchmark::DoNotOptimize(counter.hits);
}
BENCHMARK(BM_SendMessageToOneReceiver)->Unit(benchmark::kNanosecond);

}  // namespace
