// WebAddress: which addresses the game may send requests to.
//
// The game's endpoints are https only. Plain http is allowed for loopback hosts (127.0.0.0/8,
// ::1, localhost), so that tests and tools can talk to a server on this machine; any other
// scheme, an address that does not parse, and an address with user name or password in it are
// refused. The address is parsed by libcurl's own URL parser, the same one that will send it, so
// the host checked here is the host contacted.
#pragma once

#include <string>
#include <string_view>

namespace tw {

struct WebAddress {
  // Empty when `url` may be requested; otherwise why not, for the request's error text.
  static std::string refusal(const std::string& url);
  // `host` as a URL carries it ("127.0.0.1", "[::1]", "localhost").
  static bool isLoopbackHost(std::string_view host);
};

}  // namespace tw
