// Device services: internet reachability, opening addresses, the clipboard and short toasts.
//
// On the desktop an address is handed to the system's opener (SDL_OpenURL: the browser, or
// whatever handles the scheme); in headless runs nothing is opened. Either way every request is
// recorded in order, so tools and tests can see what the game asked for. The clipboard works the
// same way: a windowed run uses the real clipboard, a headless run only records it. Toasts are
// recorded and drawn (in the window, and in a headless run's screenshot) by the UI's toast system.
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

  // Shows `text` briefly over the game: every toast is logged and recorded, and handed to the
  // presenter (the UI's ToastSystem registers one while an engine runs). A toast raised while
  // there is no presenter (the store's notice at the start of a run, before the engine exists)
  // waits and is handed, in order and once, to the next presenter set.
  static void showToast(const std::string& text);
  static const std::vector<std::string>& toasts();
  // Null: toasts wait for the next presenter.
  static void setToastPresenter(std::function<void(const std::string&)> presenter);
  static bool hasToastPresenter();

  // Forgets the recorded addresses, clipboard text and toasts, also those waiting (tests).
  static void clearRecords();
};

}  // namespace tw
