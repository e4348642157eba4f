// WebSystem: the engine system that owns one engine's web requests.
//
// It starts the worker thread at the first request, hands each request's settings (timeouts,
// reply limit, trusted authorities: copied from Settings::current() when the request starts) to
// it, and in every frame's input phase completes the requests that finished since the last frame,
// on the main thread, in the order they finished. A refused address completes the same way, in
// the next frame.
//
// Destroying it (with its engine) stops the worker first: transfers still running are abandoned,
// their requests end with "cancelled: the engine stopped" and their callbacks are dropped.
#pragma once

#include "platform/net/web_request.h"
#include "platform/scene/engine_system.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tw {

class WebWorker;

class WebSystem : public EngineSystem {
 public:
  // After input (-100), before everything the game runs in the frame.
  static constexpr int kOrder = -90;

  WebSystem();
  ~WebSystem() override;

  // The web system of Engine::current(); null when no engine runs.
  static WebSystem* current();

  // `form` null: a GET.
  WebRequest start(const std::string& url, const WebForm* form);

  void beginFrame(Engine& engine) override;

  // Requests started and not completed yet.
  std::size_t pending() const { return inFlight_.size() + refused_.size(); }

 private:
  std::unique_ptr<WebWorker> worker_;
  std::unordered_map<std::uint64_t, std::shared_ptr<detail::WebRequestState>> inFlight_;
  std::vector<std::pair<std::shared_ptr<detail::WebRequestState>, std::string>> refused_;
  std::uint64_t nextId_ = 1;
};

}  // namespace tw
