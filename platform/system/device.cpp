/*
 * Passes the game's requests on to the desktop and keeps a record of them in one State object
 * shared by the whole process. An accepted address, a clipboard text and a toast are each recorded
 * before SDL or the presenter is called, so a failure there loses no record. A toast goes straight
 * to the presenter when one is set, else into a queue that setToastPresenter empties.
 */
#include "platform/system/device.h"

#include "platform/scene/application.h"
#include "platform/system/log.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <cstring>

namespace tw {
namespace {

struct State {
  std::optional<NetworkReachability> reachability;
  std::vector<std::string> urls;
  std::vector<std::string> toasts;
  std::string clipboard;
  std::function<void(const std::string&)> toastPresenter;
  // Toasts raised while no presenter was set, handed to the next one.
  std::vector<std::string> pendingToasts;
};

State& state() {
  static State s;
  return s;
}

bool anyInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  // Ends through its condition, not a return, so that freeifaddrs below still runs once an
  // interface is found.
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // getifaddrs gives a null address for an interface that has none; sa_family must not be read
    // through it.
    if (!i->ifa_addr) continue;
    bool inet = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
    up = inet && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

bool allowedScheme(const std::string& url) {
  for (const char* scheme : {"https://", "http://", "market://", "mailto:"}) {
    if (url.rfind(scheme, 0) == 0) return true;
  }
  return false;
}

}  // namespace

NetworkReachability Device::internetReachability() {
  if (state().reachability) return *state().reachability;
  // Only the exact value "1" forces offline; "0" or "true" falls through to the interface check.
  if (const char* off = std::getenv("TARNWICK_OFFLINE"); off && std::strcmp(off, "1") == 0) {
    return NetworkReachability::NotReachable;
  }
  return anyInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                          : NetworkReachability::NotReachable;
}

void Device::setReachabilityOverride(std::optional<NetworkReachability> value) {
  state().reachability = value;
}

bool Device::OpenURL(const std::string& url) {
  if (!allowedScheme(url)) {
    log::error("OpenURL refused '{}': only http, https, market and mailto addresses are opened", url);
    return false;
  }
  state().urls.push_back(url);
  if (Application::isHeadless) {
    log::info("OpenURL {} (headless: not opened)", url);
    return true;
  }
  // A failure here is logged but still returns true: false is kept for a refused scheme.
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::warn("OpenURL {}: the system could not open it: {}", url, SDL_GetError());
  }
  return true;
}

const std::vector<std::string>& Device::openedUrls() { return state().urls; }

void Device::setClipboardText(const std::string& text) {
  state().clipboard = text;
  // SDL's clipboard belongs to its video subsystem, so without that only the record is kept.
  if (!Application::isHeadless && SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0) {
    log::warn("clipboard: {}", SDL_GetError());
  }
}

std::string Device::clipboardText() { return state().clipboard; }

void Device::showToast(const std::string& text) {
  state().toasts.push_back(text);
  log::info("toast: {}", text);
  if (state().toastPresenter) {
    state().toastPresenter(text);
  } else {
    state().pendingToasts.push_back(text);
  }
}

const std::vector<std::string>& Device::toasts() { return state().toasts; }

void Device::setToastPresenter(std::function<void(const std::string&)> presenter) {
  state().toastPresenter = std::move(presenter);
  if (!state().toastPresenter) return;
  // What was raised before anything could draw it (at the start of a run) is shown now, once.
  std::vector<std::string> pending;
  // Emptied before the first call, so a presenter that sets another presenter cannot have the same
  // toasts delivered again.
  pending.swap(state().pendingToasts);
  for (const std::string& text : pending) state().toastPresenter(text);
}

bool Device::hasToastPresenter() { return static_cast<bool>(state().toastPresenter); }

// The presenter and the reachability override are settings, not records, and stay in force.
void Device::clearRecords() {
  state().urls.clear();
  state().toasts.clear();
  state().pendingToasts.clear();
  state().clipboard.clear();
}

}  // namespace tw
