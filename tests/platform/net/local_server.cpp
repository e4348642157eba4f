#include "local_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace tw::test {
namespace {

// Binds a TCP socket to 127.0.0.1 on a free port; returns the socket and sets `port`.
int bindLoopback(int& port) {
  // The caller owns the returned descriptor and has to close it.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system to pick a free port. getsockname() below then reads back which one it
  // chose.
  a.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

}  // namespace

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {}

LocalHttpServer::LocalHttpServer(const std::filesystem::path& certFile,
                                 const std::filesystem::path& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), tls_(true) {
  // The constructor of the https server does not throw for a bad key or certificate, so its state
  // is asked for here.
  if (!server_->is_valid()) throw std::runtime_error("the https test server cannot load its key");
}

void LocalHttpServer::start() {
  // One request per connection: a connection the client keeps for reuse would otherwise hold
  // the server's stop() for its whole keep-alive time.
  server_->set_keep_alive_max_count(1);
  // Binding happens before the thread starts, so port() and url() are right as soon as start()
  // returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test server cannot bind");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Bounded: a server that never comes up fails the test instead of hanging it.
  for (int i = 0; i < 2000 && !server_->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop ends either because the server runs or because its 2000 waits of 1 ms, about two
  // seconds, are used up. This tells the two apart.
  if (!server_->is_running()) throw std::runtime_error("the test server did not start");
}

LocalHttpServer::~LocalHttpServer() {
  // stop() makes listen_after_bind() return; joining first would wait for ever. The thread is not
  // joinable if start() was never called or failed to bind.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LocalHttpServer::url(const std::string& host, const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://" + host + ":" + std::to_string(port_) + path;
}

StallingServer::StallingServer() {
  fd_ = bindLoopback(port_);
  // A throwing constructor gets no destructor call, so the socket is closed by hand before the
  // throw.
  if (::listen(fd_, 16) != 0) {
    ::close(fd_);
    throw std::runtime_error("listen failed");
  }
}

StallingServer::~StallingServer() {
  ::close(fd_);
}

int closedLoopbackPort() {
  int port = 0;
  ::close(bindLoopback(port));
  return port;
}

TestCertificate TestCertificate::create(const std::filesystem::path& folder) {
  TestCertificate c{folder / "cert.pem", folder / "key.pem"};
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* x = X509_new();
  if (!key || !x) throw std::runtime_error("cannot make a test key");
  // The stored number is one less than the version, so 2 means X.509 v3, the version that allows
  // the extensions added below.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  // The validity runs from one minute ago to 24 hours ahead, so the certificate can be used at
  // once.
  X509_gmtime_adj(X509_getm_notBefore(x), -60);
  X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
  X509_set_pubkey(x, key);
  // The name belongs to the certificate and is not freed separately. Using it as the issuer too
  // makes the certificate self-signed.
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Tarnwick test"), -1, -1, 0);
  X509_set_issuer_name(x, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  for (auto [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost"},
                            std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("cannot make a certificate extension");
    X509_add_ext(x, ext, -1);
    // X509_add_ext stores a copy, so this one still has to be freed.
    X509_EXTENSION_free(ext);
  }
  // Signing comes after every field and extension is set, because the signature covers them all.
  if (X509_sign(x, key, EVP_sha256()) == 0) throw std::runtime_error("cannot sign");
  FILE* cf = std::fopen(c.certFile.c_str(), "w");
  FILE* kf = std::fopen(c.keyFile.c_str(), "w");
  if (!cf || !kf) throw std::runtime_error("cannot write the test certificate");
  PEM_write_X509(cf, x);
  // No cipher is given, so the key is written unencrypted and the server can load it without a
  // password.
  PEM_write_PrivateKey(kf, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(cf);
  std::fclose(kf);
  X509_free(x);
  EVP_PKEY_free(key);
  return c;
}

}  // namespace tw::test
