/*
 * Implements the request handle, its completion and the GET and POST entry points. Handles read
 * one shared WebRequestState, which complete or cancel settles once; later calls to either do
 * nothing. Web::Get and Web::Post pass the work to the current WebSystem, or return an already
 * failed handle when there is none.
 */
#include "platform/net/web_request.h"

#include "platform/net/web_system.h"
#include "platform/scene/object.h"
#include "platform/system/log.h"

#include <exception>

namespace tw {
namespace {

// The getters return references, so the empty text needs an object that outlives the call.
const std::string kEmpty;

std::shared_ptr<detail::WebRequestState> failedState(std::string url, std::string why) {
  auto s = std::make_shared<detail::WebRequestState>();
  s->url = std::move(url);
  s->done = true;
  s->error = std::move(why);
  return s;
}

void runGuarded(const WebRequest::Callback& callback, const WebRequest& request) {
  try {
    callback(request);
  } catch (const std::exception& e) {
    log::error("web: a completion callback for {} threw: {}", request.url(), e.what());
  } catch (...) {
    log::error("web: a completion callback for {} threw", request.url());
  }
}

}  // namespace

namespace detail {

void WebRequestState::complete(std::string errorText, std::string body, long code) {
  if (done) return;
  done = true;
  error = std::move(errorText);
  text = std::move(body);
  responseCode = code;
  // The handle keeps this state alive while the callbacks run, whatever they drop.
  WebRequest self(shared_from_this());
  // The list is detached before the loop. A callback that calls onComplete again finds done
  // already set and runs at once, so nothing is added to the list being walked.
  for (auto& p : std::exchange(callbacks, {})) {
    // hasOwner separates a callback registered without an owner, which must run, from one whose
    // owner has been freed.
    if (p.hasOwner && !p.owner) continue;
    runGuarded(p.callback, self);
  }
}

void WebRequestState::cancel(std::string errorText) {
  if (done) return;
  done = true;
  error = std::move(errorText);
  callbacks.clear();
}

}  // namespace detail

WebRequest::WebRequest() : state_(failedState({}, "no request")) {}

WebRequest::WebRequest(std::shared_ptr<detail::WebRequestState> state) : state_(std::move(state)) {
  // Replacing a null state lets the getters dereference state_ without a check.
  if (!state_) state_ = failedState({}, "no request");
}

const std::string& WebRequest::url() const {
  return state_->url;
}
bool WebRequest::isDone() const {
  return state_->done;
}
bool WebRequest::succeeded() const {
  return state_->done && state_->error.empty();
}
const std::string& WebRequest::error() const {
  return state_->done ? state_->error : kEmpty;
}
const std::string& WebRequest::text() const {
  return state_->done ? state_->text : kEmpty;
}
long WebRequest::responseCode() const {
  return state_->done ? state_->responseCode : 0;
}

void WebRequest::onComplete(Callback callback) const {
  if (state_->done) {
    runGuarded(callback, *this);
    return;
  }
  state_->callbacks.push_back({false, {}, std::move(callback)});
}

void WebRequest::onComplete(const Object& owner, Callback callback) const {
  Ref<Object> ref(const_cast<Object*>(&owner));
  if (state_->done) {
    if (ref) runGuarded(callback, *this);
    return;
  }
  state_->callbacks.push_back({true, ref, std::move(callback)});
}

WebRequest Web::Get(const std::string& url) {
  WebSystem* web = WebSystem::current();
  if (!web) return WebRequest(failedState(url, "no engine is running"));
  // The null form tells start that there are no fields to send; Post passes a pointer even when
  // its form is empty.
  return web->start(url, nullptr);
}

WebRequest Web::Post(const std::string& url, const WebForm& form) {
  WebSystem* web = WebSystem::current();
  if (!web) return WebRequest(failedState(url, "no engine is running"));
  return web->start(url, &form);
}

}  // namespace tw
