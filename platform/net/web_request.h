// Web requests: an HTTPS GET of a file and an HTTPS form POST, carried out off the main thread.
//
//   WebForm form;
//   form.addField("Name_post", name);
//   WebRequest req = Web::Post(Settings::current().web.registrationUrl, form);
//   co_await WaitUntil([&req] { return req.isDone(); });  // by reference: see docs/web.md
//   if (!req.succeeded()) log::line("ERROR: " + req.error());
//
// Promises:
// - The request runs on the engine's web worker; its outcome becomes visible on the main thread
//   only, at the start of a frame (the web system's beginFrame), never in the middle of one. A
//   sequence that waits for `isDone()` resumes in that frame.
// - A request ends in exactly one of two ways: success (a 2xx reply) or an error with a readable
//   text. A transport failure, a timeout (settings web.connectTimeout and web.totalTimeout), a
//   reply that is not 2xx, a reply larger than web.maxReplyBytes and a refused address are all
//   errors; none reports success.
// - Only https addresses are accepted, with the peer's certificate and name verified. Plain http
//   is accepted for loopback hosts only (127.0.0.0/8, ::1, localhost), for local test servers.
//   Redirects are followed only to https addresses.
// - Form fields are sent in the order they were added, as application/x-www-form-urlencoded,
//   every name and value encoded by libcurl (any bytes, UTF-8 text included).
// - A WebRequest is a shared handle: copies see the same request, and a handle may outlive the
//   component, the scene and the engine that started it. When the engine goes first, its
//   unfinished requests end with the error "cancelled: the engine stopped" and their callbacks
//   are dropped.
// - Without a running engine a request ends at once with an error.
#pragma once

#include "platform/scene/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tw {

class Object;
class WebRequest;

namespace detail {
struct WebRequestState;
}

// The fields of a form POST, in order. A name may repeat.
class WebForm {
 public:
  void addField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
  }
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

class WebRequest {
 public:
  using Callback = std::function<void(const WebRequest&)>;

  // A handle to no request: done, with an error.
  WebRequest();
  explicit WebRequest(std::shared_ptr<detail::WebRequestState> state);

  const std::string& url() const;
  bool isDone() const;
  // Done without an error.
  bool succeeded() const;
  // Empty while running and after a success; otherwise what went wrong, for the log.
  const std::string& error() const;
  // The reply body (also when the status made it an error); empty while running.
  const std::string& text() const;
  // The HTTP status of the reply; 0 while running or when no reply came.
  long responseCode() const;

  // Runs `callback` on the main thread when the request is done (right now when it already is).
  // With an `owner`, the callback is dropped if the owner is freed first.
  void onComplete(Callback callback) const;
  void onComplete(const Object& owner, Callback callback) const;

  const std::shared_ptr<detail::WebRequestState>& state() const { return state_; }

 private:
  std::shared_ptr<detail::WebRequestState> state_;
};

struct Web {
  static WebRequest Get(const std::string& url);
  static WebRequest Post(const std::string& url, const WebForm& form);
};

namespace detail {

// Main thread only: the worker never touches it.
struct WebRequestState : std::enable_shared_from_this<WebRequestState> {
  struct Pending {
    bool hasOwner = false;
    Ref<Object> owner;
    WebRequest::Callback callback;
  };
  std::string url;
  bool done = false;
  std::string error;
  std::string text;
  long responseCode = 0;
  std::vector<Pending> callbacks;

  // Marks the request done and runs its callbacks, each guarded: one that throws is logged and
  // the others still run.
  void complete(std::string errorText, std::string body, long code);
  // Marks it done with `errorText` and drops the callbacks.
  void cancel(std::string errorText);
};

}  // namespace detail

}  // namespace tw
