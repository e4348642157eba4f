// The cost of the engine's physics step against a bare Box2D step on the same bodies.
//
// A world of 500 dynamic boxes (50 stacks of 10) resting on a static ground. "Bare" steps the
// Box2D world behind the engine directly; "Engine" runs the engine's whole physics step: the
// transform sync before, the pose write-back and the contact delivery after. Goal: Engine at most
// 1.15 x Bare, in the same run. With `sleeping` 1 the resting boxes sleep, as they do in a game;
// with 0 sleeping is switched off, so that every box is solved and written back every step.
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_world.h>

namespace {

constexpr int kStacks = 50;
constexpr int kHeight = 10;
constexpr float kStep = 0.02f;

struct RestingBoxes {
  explicit RestingBoxes(bool sleeping) : physics(*engine.system<tw::PhysicsSystem>()) {
    tw::GameObject& ground = tw::GameObject::Create("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<tw::BoxCollider2D>().setSize({200, 1});
    for (int s = 0; s < kStacks; ++s) {
      for (int k = 0; k < kHeight; ++k) {
        tw::GameObject& box = tw::GameObject::Create("Box");
        box.transform().setPosition({-75.0f + 3.0f * s, 0.5f + 1.0f * k, 0});
        box.AddComponent<tw::Rigidbody2D>();
        box.AddComponent<tw::BoxCollider2D>();
      }
    }
    physics.nativeWorld(engine)->SetAllowSleeping(sleeping);
    // Long enough for the stacks to settle and, when allowed, fall asleep.
    for (int i = 0; i < 300; ++i) physics.fixedStep(engine, kStep);
  }

  tw::Engine engine;
  tw::PhysicsSystem& physics;
};

void BM_BareBox2DStep(benchmark::State& state) {
  RestingBoxes boxes(state.range(0) != 0);
  b2World* world = boxes.physics.nativeWorld(boxes.engine);
  for (auto _ : state) {
    world->Step(kStep, tw::PhysicsSystem::kVelocityIterations,
                tw::PhysicsSystem::kPositionIterations);
  }
}

void BM_EnginePhysicsStep(benchmark::State& state) {
  RestingBoxes boxes(state.range(0) != 0);
  for (auto _ : state) boxes.physics.fixedStep(boxes.engine, kStep);
}

BENCHMARK(BM_BareBox2DStep)->ArgName("sleeping")->Arg(1)->Arg(0);
BENCHMARK(BM_EnginePhysicsStep)->ArgName("sleeping")->Arg(1)->Arg(0);

}  // namespace
