// StoreLinks: the store addresses of the apps, formed from the store settings.
//
//   web store page   https://HOST/store/apps/details?id=ID   (store.webStoreHost, an id)
//   store-app link   market://details?id=ID
//
// Ids and the host come from Settings::current().store. When the id (or, for the web page, the
// host) is not configured there is no address: the result is empty, and callers log that and
// open nothing rather than hand the system an address without an app in it.
#pragma once

#include <optional>
#include <string>

namespace StoreLinks {

std::optional<std::string> webStorePage(const std::string& storeId);
std::optional<std::string> storeAppLink(const std::string& storeId);

// Opens `address` with the device's open-URL service. An empty address is logged as an error
// naming `what` (the settings it needs) and nothing is opened. True when it was handed on.
bool open(const std::optional<std::string>& address, const char* what);

}  // namespace StoreLinks
