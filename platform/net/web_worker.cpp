#include "platform/net/web_worker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace tw {
namespace {

constexpr long kMaxRedirects = 5;
// The worker wakes at least this often even when nothing happens; submit() and the destructor
// wake it at once.
constexpr int kIdlePollMs = 1000;

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw std::runtime_error("libcurl cannot be initialised");
    }
  });
}

// At least 1 ms (0 would mean no limit to libcurl) and at most a day, whatever the job says: a
// number of seconds too large for a long must not wrap around into a tiny timeout.
long toMilliseconds(double seconds) {
  constexpr double kMostMs = 24.0 * 3600.0 * 1000.0;
  const double ms = seconds * 1000.0;
  if (!(ms >= 1.0)) return 1L;
  return ms >= kMostMs ? static_cast<long>(kMostMs) : static_cast<long>(std::lround(ms));
}

bool isPlainHttp(const std::string& url) {
  constexpr std::string_view kScheme = "http://";
  if (url.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  }
  return true;
}

struct Transfer {
  WebWorker::Job job;
  CURL* easy = nullptr;
  std::string body;
  std::string postBody;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->body.size() + n > t->job.maxReplyBytes) {
    t->tooLarge = true;
    return 0;  // anything short of n makes libcurl end the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// name=value&name=value, each part escaped by libcurl.
std::string encodeForm(CURL* easy, const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  auto append = [&](const std::string& s) {
    char* e = curl_easy_escape(easy, s.data(), static_cast<int>(s.size()));
    if (!e) throw std::runtime_error("a form field cannot be encoded");
    out += e;
    curl_free(e);
  };
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    append(name);
    out += '=';
    append(value);
  }
  return out;
}

std::string describeFailure(const Transfer& t, CURLcode code) {
  if (t.tooLarge) {
    return "the reply is larger than " + std::to_string(t.job.maxReplyBytes) + " bytes";
  }
  std::string detail = t.errorBuffer;
  if (code == CURLE_OPERATION_TIMEDOUT) {
    return "timed out" + (detail.empty() ? std::string() : ": " + detail);
  }
  std::string text = curl_easy_strerror(code);
  if (!detail.empty()) text += ": " + detail;
  return text;
}

}  // namespace

struct WebWorker::Impl {
  std::mutex mutex;
  std::deque<Job> incoming;      // guarded by mutex
  std::vector<Result> finished;  // guarded by mutex
  bool stopping = false;         // guarded by mutex
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> running;  // worker thread only
  std::thread thread;

  void run();
  void start(Job job);
  void finish(Transfer* t, CURLcode code);
  void publish(Result r) {
    std::lock_guard<std::mutex> lock(mutex);
    finished.push_back(std::move(r));
  }
};

WebWorker::WebWorker() : impl_(std::make_unique<Impl>()) {
  initCurlOnce();
  impl_->multi = curl_multi_init();
  if (!impl_->multi) throw std::runtime_error("libcurl cannot start a transfer set");
  impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

WebWorker::~WebWorker() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stopping = true;
  }
  curl_multi_wakeup(impl_->multi);
  impl_->thread.join();
  curl_multi_cleanup(impl_->multi);
}

void WebWorker::submit(Job job) {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->incoming.push_back(std::move(job));
  }
  curl_multi_wakeup(impl_->multi);
}

std::vector<WebWorker::Result> WebWorker::takeFinished() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return std::exchange(impl_->finished, {});
}

void WebWorker::Impl::start(Job job) {
  auto t = std::make_unique<Transfer>();
  t->job = std::move(job);
  t->easy = curl_easy_init();
  if (!t->easy) {
    publish({t->job.id, "libcurl cannot start a transfer", {}, 0});
    return;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  // The address was checked before it came here; these keep libcurl to the same rule, redirects
  // included (a redirect never leaves https).
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!t->job.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, t->job.caFile.c_str());
  // libcurl would otherwise take a proxy from http_proxy, https_proxy or all_proxy in the
  // environment, and plain http to a loopback server could leave the machine through it. An empty
  // proxy turns that off; only a configured proxy is used, and only for https, whose tunnel keeps
  // the request encrypted to its server.
  const bool viaProxy = !t->job.proxy.empty() && !isPlainHttp(t->job.url);
  curl_easy_setopt(e, CURLOPT_PROXY, viaProxy ? t->job.proxy.c_str() : "");
  if (viaProxy) curl_easy_setopt(e, CURLOPT_HTTPPROXYTUNNEL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(t->job.connectTimeout));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, toMilliseconds(t->job.totalTimeout));
  curl_easy_setopt(e, CURLOPT_USERAGENT,
                   "Tarnwick/"
                   "0.1");
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &writeBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  if (t->job.form) {
    try {
      t->postBody = encodeForm(e, *t->job.form);
    } catch (const std::exception& ex) {
      publish({t->job.id, ex.what(), {}, 0});
      curl_easy_cleanup(e);
      return;
    }
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
  }
  if (curl_multi_add_handle(multi, e) != CURLM_OK) {
    publish({t->job.id, "libcurl cannot start a transfer", {}, 0});
    curl_easy_cleanup(e);
    return;
  }
  running.push_back(std::move(t));
}

void WebWorker::Impl::finish(Transfer* t, CURLcode code) {
  Result r;
  r.id = t->job.id;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
  if (code != CURLE_OK) {
    r.error = describeFailure(*t, code);
  } else if (r.responseCode < 200 || r.responseCode > 299) {
    r.error = "HTTP error " + std::to_string(r.responseCode);
  }
  r.body = std::move(t->body);
  curl_multi_remove_handle(multi, t->easy);
  curl_easy_cleanup(t->easy);
  running.erase(std::remove_if(running.begin(), running.end(),
                               [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; }),
                running.end());
  publish(std::move(r));
}

void WebWorker::Impl::run() {
  for (;;) {
    std::deque<Job> jobs;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (stopping) break;
      jobs.swap(incoming);
    }
    for (auto& job : jobs) start(std::move(job));
    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (t) finish(t, m->data.result);
    }
    curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
  }
  // Abandoned transfers: nobody waits for their results any more.
  for (auto& t : running) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
  }
  running.clear();
}

}  // namespace tw
