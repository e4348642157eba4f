/*
 * Carries out the share, rate and paid-edition buttons for two menus that differ only in their
 * subject, ids and kind of link. The constructors form the shared text once, from the settings in
 * force at that moment, while RateUs and ProLink form their address again on each press. Sharing
 * goes from the click handler, which checks that there is a text, to a coroutine that builds an
 * Android intent and starts it from the current activity.
 */
#include "monetisation/share_and_rate.h"

#include "monetisation/store_links.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/type_registry.h"
#include "platform/system/android_bridge.h"
#include "platform/system/log.h"
#include "platform/system/settings.h"

namespace {

// Neither constant is an address: they are the setting names that the log prints when an address
// cannot be formed.
constexpr const char* kGameWebPage = "store.gameId and store.webStoreHost";
constexpr const char* kSlingshotWebPage = "store.slingshotId and store.webStoreHost";

const tw::StoreSettings& store() { return tw::Settings::current().store; }

}  // namespace

// bodySetting is kept as a pointer, so the text must outlive the component; string literals do.
StoreMenuActions::StoreMenuActions(std::string subject, std::optional<std::string> body,
                                   const char* bodySetting)
    : subject(std::move(subject)), body(std::move(body)), bodySetting(bodySetting) {}

void StoreMenuActions::OnAndroidTextSharingClick() {
  // This check is what allows ShareText to dereference body without testing it again.
  if (!body) {
    tw::log::error("share not started: it needs {} in the settings", bodySetting);
    return;
  }
  StartCoroutine(ShareText());
}

tw::Routine StoreMenuActions::ShareText() {
  co_await tw::EndOfFrame();
  tw::AndroidJavaClass intentClass("android.content.Intent");
  tw::AndroidJavaObject intentObject("android.content.Intent");
  // The action and the extra keys are read from the Intent class itself, so they match what
  // receiving apps look for. The intent is filled completely before createChooser wraps it.
  intentObject.Call("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
  intentObject.Call("setType", "text/plain");
  intentObject.Call("putExtra", intentClass.GetStatic<std::string>("EXTRA_SUBJECT"), subject);
  intentObject.Call("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"), *body);
  tw::AndroidJavaObject chooser =
      intentClass.CallStatic<tw::AndroidJavaObject>("createChooser", intentObject, "Share Via");
  tw::AndroidJavaClass player(tw::AndroidBridge::kPlayerClass);
  tw::AndroidJavaObject currentActivity = player.GetStatic<tw::AndroidJavaObject>("currentActivity");
  currentActivity.Call("startActivity", chooser);
}

// The spaces around the event name are part of it, and a report must match them. Only the event is
// sent here; each ProLink writes its own debug line after opening the link.
void StoreMenuActions::sendProEvent() {
  tw::Analytics::CustomEvent(" PRO ", {{"PRO", std::string("PLAYSTORE")}});
}

VelmoraShareAndRate::VelmoraShareAndRate()
    : StoreMenuActions("Tarnwick", StoreLinks::webStorePage(store().gameId), kGameWebPage) {}

void VelmoraShareAndRate::RateUs() {
  StoreLinks::open(StoreLinks::webStorePage(store().gameId), kGameWebPage);
}

void VelmoraShareAndRate::ProLink() {
  sendProEvent();
  StoreLinks::open(StoreLinks::webStorePage(store().gameId), kGameWebPage);
  tw::log::line("PRO LINK CODE HERE");
}

ShareAndRate::ShareAndRate()
    : StoreMenuActions("Brisklet", StoreLinks::webStorePage(store().slingshotId), kSlingshotWebPage) {}

// A store-app link needs no host. With store.webStoreHost empty this button still works, while
// sharing, whose text is the web page, is refused.
void ShareAndRate::RateUs() {
  StoreLinks::open(StoreLinks::storeAppLink(store().slingshotId), "store.slingshotId");
}

void ShareAndRate::ProLink() {
  sendProEvent();
  StoreLinks::open(StoreLinks::storeAppLink(store().slingshotProId), "store.slingshotProId");
  tw::log::line("PRO LINK CODE HERE");
}

// A pointer to an inherited method has the base class's type; the cast turns it into one of the
// registered class.
TW_COMPONENT(VelmoraShareAndRate)
    .message("OnAndroidTextSharingClick",
             static_cast<void (VelmoraShareAndRate::*)()>(&VelmoraShareAndRate::OnAndroidTextSharingClick))
    .message("RateUs", &VelmoraShareAndRate::RateUs)
    .message("ProLink", &VelmoraShareAndRate::ProLink);

TW_COMPONENT(ShareAndRate)
    .message("OnAndroidTextSharingClick",
             static_cast<void (ShareAndRate::*)()>(&ShareAndRate::OnAndroidTextSharingClick))
    .message("RateUs", &ShareAndRate::RateUs)
    .message("ProLink", &ShareAndRate::ProLink);
