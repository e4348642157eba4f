// Device services: internet reachability, opening addresses, the clipboard and short toasts.
//
// On the desktop an address is handed to the system's opener (SDL_OpenURL: the browser, or
// whatever handles the scheme); in headless runs nothing is opened. Either way every request is
// recorded in order, so tools and tests can see what the game asked for. The clipboard and toasts
// work the same way: a windowed run uses the real clipboard and draws the toast; a headless run
// only records them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct Device {
  // Reachable through a local network when an interface other than loopback is up, else not
  // reachable; $TARNWICK_OFFLINE=1 or setReachabilityOverride forces an answer.
  static NetworkReachability internetReachability();
  static void setReachabilityOverride(std::optional<NetworkReachability> value);

  // Asks the system to open `url`. Only http, https, mailto and the store's market scheme are
  // handed on; anything else (file:, a command) is refused with a logged error, since an address
  // can come from a downloaded configuration. Returns true when the request was handed on (or
  // recorded, headless).
  static bool OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();

  static void setClipboardText(const std::string& text);
  static std::string clipboardText();

  // Shows `text` briefly over the game. Where a drawing module is present it registers the
  // presenter; otherwise the toast is only logged and recorded.
  static void showToast(const std::string& text);
  static const std::vector<std::string>& toasts();
  static void setToastPresenter(std::function<void(const std::string&)> presenter);

  // Forgets the recorded addresses, clipboard text and toasts (tests).
  static void clearRecords();
};

}  // namespace tw
