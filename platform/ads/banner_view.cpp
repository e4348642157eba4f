/*
 * Presents one banner slot of the local ad network as an object with methods and events. The
 * constructor creates and places the slot, and later calls pass its id, so loading state,
 * visibility and stacking live in the network. Destroy() zeroes the id, which makes a second call,
 * or the destructor after it, harmless.
 */
#include "platform/ads/banner_view.h"

#include "platform/system/screen.h"

#include <memory>

namespace tw {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
  auto& net = LocalAdNetwork::instance();
  slot_ = net.createSlot(AdNetwork::Primary, LocalAdNetwork::Format::Banner, adUnitId_, this);
  net.placeBanner(slot_, size_, position_);
}

BannerView::~BannerView() {
  Destroy();
}

void BannerView::LoadAd(const AdRequest&) {
  LocalAdNetwork::instance().requestLoad(slot_);
}
void BannerView::Show() {
  LocalAdNetwork::instance().setBannerVisible(slot_, true);
}
void BannerView::Hide() {
  LocalAdNetwork::instance().setBannerVisible(slot_, false);
}

void BannerView::Destroy() {
  if (slot_ == 0) return;
  LocalAdNetwork::instance().destroySlot(slot_);
  slot_ = 0;
}

bool BannerView::IsLoaded() const {
  return LocalAdNetwork::instance().isLoaded(slot_);
}

bool BannerView::isShowing() const {
  for (const auto& b :
       LocalAdNetwork::instance().visibleBanners(Screen::width(), Screen::height())) {
    if (b.slot == slot_) return true;
  }
  return false;
}

void BannerView::slotClicked() {
  // A handler may destroy this banner: each event checks that it still stands.
  const LocalAdNetwork::SlotId slot = slot_;
  // Uses a copy of the id on the stack, since slot_ can't be read once a handler has deleted this
  // object. A destroyed slot reports the state None, which ends the sequence.
  auto alive = [&] {
    return LocalAdNetwork::instance().state(slot) != LocalAdNetwork::SlotState::None;
  };
  OnAdOpening.raise();
  if (!alive()) return;
  OnAdLeavingApplication.raise();
  if (!alive()) return;
  OnAdClosed.raise();
}

}  // namespace tw
