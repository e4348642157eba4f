// AdEvent: an event of an ad SDK object that any number of handlers subscribe to.
//
//   interstitial->OnAdClosed += [] { Global::resumeAfterAd(); };        // a handler for good
//   rewarded.OnAdRewarded.add(*this, [this](const Reward& r) { ... });  // while `this` lives
//
// Promises:
// - Handlers run on the main thread, in the order they subscribed, when the local ad network
//   delivers the event at the start of a frame; never from inside an SDK call.
// - A handler added with an owner (a component or game object) is skipped once the owner has been
//   freed: an ad object that outlives a scene never calls into a component of that scene.
// - A handler may subscribe or remove handlers, and may destroy the very ad object whose event is
//   running: the event keeps what it needs alive until the last handler returns. Handlers added
//   while the event runs wait for its next delivery.
// - A handler that throws is logged; the handlers after it still run.
#pragma once

#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/system/log.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tw {

template <typename... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  // Names one subscription, for remove().
  using Subscription = std::uint64_t;

  AdEvent() : state_(std::make_shared<State>()) {}
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  Subscription operator+=(Handler handler) { return subscribe(false, nullptr, std::move(handler)); }
  Subscription add(Handler handler) { return subscribe(false, nullptr, std::move(handler)); }
  Subscription add(const Object& owner, Handler handler) {
    return subscribe(true, &owner, std::move(handler));
  }
  void remove(Subscription id) {
    auto& e = state_->entries;
    for (auto it = e.begin(); it != e.end(); ++it) {
      if (it->id == id) {
        e.erase(it);
        return;
      }
    }
  }
  void clear() { state_->entries.clear(); }

  // Subscribed handlers whose owner (if any) is still alive.
  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& e : state_->entries) n += (!e.hasOwner || e.owner) ? 1 : 0;
    return n;
  }

  // Runs the handlers. Called by the ad layer when it delivers the event.
  void raise(Args... args) const {
    std::shared_ptr<State> state = state_;  // outlives `this` if a handler destroys the owner
    const std::vector<Entry> snapshot = state->entries;
    for (const Entry& e : snapshot) {
      if (!state->contains(e.id)) continue;  // removed by an earlier handler
      if (e.hasOwner && !e.owner) continue;
      try {
        e.handler(args...);
      } catch (const std::exception& ex) {
        log::error("ads: an event handler threw: {}", ex.what());
      } catch (...) {
        log::error("ads: an event handler threw");
      }
    }
  }

 private:
  struct Entry {
    Subscription id = 0;
    bool hasOwner = false;
    Ref<Object> owner;
    Handler handler;
  };
  struct State {
    std::vector<Entry> entries;
    Subscription next = 1;
    bool contains(Subscription id) const {
      for (const auto& e : entries) {
        if (e.id == id) return true;
      }
      return false;
    }
  };

  Subscription subscribe(bool hasOwner, const Object* owner, Handler handler) {
    Entry e;
    e.id = state_->next++;
    e.hasOwner = hasOwner;
    e.owner = Ref<Object>(const_cast<Object*>(owner));
    e.handler = std::move(handler);
    state_->entries.push_back(std::move(e));
    return state_->entries.back().id;
  }

  std::shared_ptr<State> state_;
};

}  // namespace tw
