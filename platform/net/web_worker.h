// WebWorker: the thread that carries out one engine's web requests with libcurl.
//
// One thread drives every transfer of its engine at once (libcurl's multi interface), so a
// server that stalls holds up only its own request. Jobs go in and results come out through two
// queues under one lock; the worker never calls back into the game. Destroying the worker wakes
// the thread, abandons the transfers still running and joins it, so it returns promptly even
// while a server stalls.
//
// This header names no libcurl type: the transfers live in the .cpp file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tw {

class WebWorker {
 public:
  struct Job {
    std::uint64_t id = 0;
    std::string url;
    // Set for a form POST: the fields in order, not yet encoded.
    std::optional<std::vector<std::pair<std::string, std::string>>> form;
    double connectTimeout = 10.0;  // seconds
    double totalTimeout = 30.0;    // seconds
    std::size_t maxReplyBytes = 4 * 1024 * 1024;
    std::string caFile;  // extra trusted authorities, or empty
    // The proxy for an https request, or empty for none. The environment's proxy variables are
    // never used, and a plain http request (loopback only) never goes through a proxy.
    std::string proxy;
  };
  struct Result {
    std::uint64_t id = 0;
    std::string error;  // empty on success
    std::string body;
    long responseCode = 0;
  };

  WebWorker();
  ~WebWorker();
  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;

  // Any thread.
  void submit(Job job);
  // The results finished since the last call, in the order they finished.
  std::vector<Result> takeFinished();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
