/*
 * Carries requests from the main thread to a worker and brings their outcomes back. start checks
 * the address, files the state in inFlight_ under a job id and submits the job; beginFrame matches
 * finished results to those ids and completes the states. Refused requests wait in refused_, so
 * they too complete at the start of a frame and not inside start.
 */
#include "platform/net/web_system.h"

#include "platform/net/web_address.h"
#include "platform/net/web_worker.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/system/settings.h"

namespace tw {
namespace {

// Initialising this constant registers the factory during static initialisation; its value is not
// read.
[[maybe_unused]] const bool kRegistered = [] {
  EngineSystems::add(WebSystem::kOrder, [] { return std::make_unique<WebSystem>(); });
  return true;
}();

constexpr const char* kCancelled = "cancelled: the engine stopped";

}  // namespace

WebSystem::WebSystem() = default;

WebSystem::~WebSystem() {
  worker_.reset();  // joins the thread: nothing runs on it from here on
  for (auto& [id, state] : inFlight_) state->cancel(kCancelled);
  // A refusal not yet delivered keeps its own reason instead of the cancelled text.
  for (auto& [state, why] : refused_) state->cancel(why);
}

WebSystem* WebSystem::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<WebSystem>() : nullptr;
}

WebRequest WebSystem::start(const std::string& url, const WebForm* form) {
  auto state = std::make_shared<detail::WebRequestState>();
  state->url = url;
  if (std::string why = WebAddress::refusal(url); !why.empty()) {
    refused_.emplace_back(state, std::move(why));
    return WebRequest(state);
  }
  const WebSettings& s = Settings::current().web;
  WebWorker::Job job;
  job.id = nextId_++;
  job.url = url;
  if (form) job.form = form->fields();
  job.connectTimeout = s.connectTimeout;
  job.totalTimeout = s.totalTimeout;
  job.maxReplyBytes = static_cast<std::size_t>(s.maxReplyBytes);
  job.caFile = s.caFile;
  job.proxy = s.proxy;
  try {
    // The worker is created by the first accepted request; if that throws, the request is treated
    // as refused and a later one tries again.
    if (!worker_) worker_ = std::make_unique<WebWorker>();
  } catch (const std::exception& e) {
    refused_.emplace_back(state, std::string("the web worker cannot start: ") + e.what());
    return WebRequest(state);
  }
  inFlight_.emplace(job.id, state);
  worker_->submit(std::move(job));
  return WebRequest(state);
}

void WebSystem::beginFrame(Engine&) {
  // Collected first: a callback may start new requests while these complete.
  std::vector<std::pair<std::shared_ptr<detail::WebRequestState>, WebWorker::Result>> done;
  for (auto& [state, why] : std::exchange(refused_, {})) {
    done.push_back({state, WebWorker::Result{0, why, {}, 0}});
  }
  if (worker_) {
    for (auto& r : worker_->takeFinished()) {
      auto it = inFlight_.find(r.id);
      if (it == inFlight_.end()) continue;
      // The shared state is copied into done before its map entry is erased.
      done.push_back({it->second, std::move(r)});
      inFlight_.erase(it);
    }
  }
  // Requests that callbacks start here go to refused_ or inFlight_, so they finish in a later
  // frame.
  for (auto& [state, r] : done) {
    if (!r.error.empty()) log::debug("web: {} failed: {}", state->url, r.error);
    state->complete(std::move(r.error), std::move(r.body), r.responseCode);
  }
}

}  // namespace tw
