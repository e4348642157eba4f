/*
 * Decides whether a URL may be requested and, if not, words the reason. refusal splits the URL
 * with libcurl, rejects credentials, then judges the scheme, consulting isLoopbackHost only for
 * plain http.
 */
#include "platform/net/web_address.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace tw {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlTextDeleter {
  void operator()(char* p) const { curl_free(p); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// Null means the URL lacks this part or it could not be read; otherwise the caller owns the text,
// which is released with curl_free.
CurlText part(CURLU* u, CURLUPart which) {
  char* out = nullptr;
  if (curl_url_get(u, which, &out, 0) != CURLUE_OK) return nullptr;
  return CurlText(out);
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

bool WebAddress::isLoopbackHost(std::string_view host) {
  std::string h = lower(std::string(host));
  if (h == "localhost") return true;
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') {
    in6_addr a6{};
    return inet_pton(AF_INET6, h.substr(1, h.size() - 2).c_str(), &a6) == 1 &&
           IN6_IS_ADDR_LOOPBACK(&a6);
  }
  in_addr a4{};
  if (inet_pton(AF_INET, h.c_str(), &a4) != 1) return false;
  return (ntohl(a4.s_addr) >> 24) == 127;
}

std::string WebAddress::refusal(const std::string& url) {
  if (url.empty()) return "no address is configured for this request";
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u) return "out of memory";
  // No default scheme: "example.org/x" is refused rather than guessed.
  if (curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return "'" + url + "' is not a valid address";
  }
  CurlText scheme = part(u.get(), CURLUPART_SCHEME);
  CurlText host = part(u.get(), CURLUPART_HOST);
  if (!scheme || !host) return "'" + url + "' is not a valid address";
  // Tested before the scheme, so https does not excuse credentials.
  if (part(u.get(), CURLUPART_USER) || part(u.get(), CURLUPART_PASSWORD)) {
    return "an address with a user name or password in it is refused";
  }
  const std::string s = lower(scheme.get());
  if (s == "https") return {};
  if (s == "http" && isLoopbackHost(host.get())) return {};
  if (s == "http") return "plain http is refused for '" + std::string(host.get()) + "': use https";
  return "the scheme '" + s + "' is refused: use https";
}

}  // namespace tw
