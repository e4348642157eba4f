/*
 * Forms store addresses as optionals, so that a missing setting travels as "no address" up to
 * open, the one place that reports it.
 */
#include "monetisation/store_links.h"

#include "platform/system/device.h"
#include "platform/system/log.h"
#include "platform/system/settings.h"

namespace StoreLinks {

std::optional<std::string> webStorePage(const std::string& storeId) {
  const std::string& host = tw::Settings::current().store.webStoreHost;
  if (storeId.empty() || host.empty()) return std::nullopt;
  // The id is appended as it stands, without URL encoding.
  return "https://" + host + "/store/apps/details?id=" + storeId;
}

std::optional<std::string> storeAppLink(const std::string& storeId) {
  if (storeId.empty()) return std::nullopt;
  return "market://details?id=" + storeId;
}

bool open(const std::optional<std::string>& address, const char* what) {
  if (!address) {
    tw::log::error("store page not opened: it needs {} in the settings", what);
    return false;
  }
  // The result is the device's own answer, so false can also mean that the system refused the
  // address.
  return tw::Device::OpenURL(*address);
}

}  // namespace StoreLinks
