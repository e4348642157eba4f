// Local servers for the web tests, all on the loopback address.
//
// LocalHttpServer is a cpp-httplib server on a free port, answering on its own thread until the
// object goes. StallingServer accepts connections (the kernel completes them) and never answers,
// for timeouts. TestCertificate is a self-signed certificate for the name localhost only, written
// as PEM files for an https server and for a client that chooses to trust it.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace tw::test {

class LocalHttpServer {
 public:
  LocalHttpServer();  // plain http
  LocalHttpServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Add handlers before start().
  httplib::Server& server() { return *server_; }
  void start();
  int port() const { return port_; }
  // "http://127.0.0.1:PORT" + path (https for the certificate form); or another loopback name.
  std::string url(const std::string& path) const { return url("127.0.0.1", path); }
  std::string url(const std::string& host, const std::string& path) const;

 private:
  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  int port_ = 0;
  std::thread thread_;
};

class StallingServer {
 public:
  StallingServer();
  ~StallingServer();
  StallingServer(const StallingServer&) = delete;
  StallingServer& operator=(const StallingServer&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback port with nothing listening on it (bound once, then released).
int closedLoopbackPort();

struct TestCertificate {
  std::filesystem::path certFile;
  std::filesystem::path keyFile;
  // Writes a fresh key and certificate into `folder`.
  static TestCertificate create(const std::filesystem::path& folder);
};

}  // namespace tw::test
