// The share, rate and paid-edition buttons of the menus.
//
// VelmoraShareAndRate serves the app and its Gibbet game; ShareAndRate serves the Slingshot game,
// which keeps the store identity of the slingshot app it came from. Buttons call, by name:
//
//   OnAndroidTextSharingClick  shares `body` (the web store page) under `subject` through the
//                              Android share sheet, at the end of the frame
//   RateUs                     VelmoraShareAndRate: this app's web store page;
//                              ShareAndRate: the slingshot app's store-app (market:) link
//   ProLink                    sends the analytics event " PRO " {"PRO": "PLAYSTORE"}, then opens
//                              this app's web store page (VelmoraShareAndRate) or the paid
//                              edition's store-app link (ShareAndRate)
//
// Addresses are formed from the store settings (see StoreLinks). Without the id or host an
// address needs, nothing is shared or opened and the log says which setting is missing; ProLink
// still sends its event. Nothing comes back from the share sheet or the store.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

#include <optional>
#include <string>

// What both menus share: the text, the share sequence and the paid-edition event.
class StoreMenuActions : public tw::Behaviour {
 public:
  void OnAndroidTextSharingClick();

  const std::string& shareSubject() const { return subject; }
  const std::optional<std::string>& shareBody() const { return body; }

 protected:
  StoreMenuActions(std::string subject, std::optional<std::string> body, const char* bodySetting);
  // The analytics event and the debug line of ProLink.
  static void sendProEvent();

 private:
  tw::Routine ShareText();

  std::string subject;
  std::optional<std::string> body;
  const char* bodySetting;  // the settings the body is made from, for the log
};

class VelmoraShareAndRate : public StoreMenuActions {
 public:
  VelmoraShareAndRate();
  void RateUs();
  void ProLink();
};

class ShareAndRate : public StoreMenuActions {
 public:
  ShareAndRate();
  void RateUs();
  void ProLink();
};
