/*
 * Simulates the ad networks locally: ad objects own slots, and each slot moves from Idle to
 * Loading, then to Loaded or back to Idle, and for full-screen ads through Showing to Idle.
 * Requests change slots at once but only queue events. update() must run every frame: it handles
 * input, moves the clock, finishes due loads, advances the overlay and then delivers the queue to
 * the slots' clients. At most one overlay exists at a time, whatever its network. Slots are
 * addressed by id and looked up on each use, so a destroyed slot is simply not found.
 */
#include "platform/ads/local_ad_network.h"

#include "platform/system/log.h"
#include "platform/system/settings.h"

#include <algorithm>

namespace tw {
namespace {

// Frame times are sums of floats; a due time within this is due.
constexpr double kClockEpsilon = 1e-6;

// Primary leaves the switch and shares the final return, so a value outside the enum also gets the
// primary settings.
const LocalAdNetworkSettings& settingsOf(AdNetwork network) {
  const LocalAdSettings& s = Settings::current().localAds;
  switch (network) {
    case AdNetwork::Second:
      return s.second;
    case AdNetwork::Mediation:
      return s.mediation;
    case AdNetwork::Primary:
      break;
  }
  return s.primary;
}

const char* noFillMessage(AdNetwork network) {
  return network == AdNetwork::Mediation ? "No ads to show" : "No fill";
}

const char* formatName(LocalAdNetwork::Format f) {
  switch (f) {
    case LocalAdNetwork::Format::Interstitial:
      return "interstitial";
    case LocalAdNetwork::Format::Banner:
      return "banner";
    case LocalAdNetwork::Format::RewardedVideo:
      return "rewarded video";
  }
  return "?";
}

}  // namespace

LocalAdNetwork& LocalAdNetwork::instance() {
  // Never destroyed: ad objects held in static fields may still unregister during exit.
  static LocalAdNetwork* network = new LocalAdNetwork();
  return *network;
}

// Returns null for an id that was destroyed or cleared by reset(); callers rely on this to turn
// calls on dead ads into no-ops.
LocalAdNetwork::Slot* LocalAdNetwork::find(SlotId slot) {
  auto it = slots_.find(slot);
  return it == slots_.end() ? nullptr : &it->second;
}

const LocalAdNetwork::Slot* LocalAdNetwork::find(SlotId slot) const {
  auto it = slots_.find(slot);
  return it == slots_.end() ? nullptr : &it->second;
}

LocalAdNetwork::SlotId LocalAdNetwork::createSlot(AdNetwork network, Format format,
                                                  std::string unit, AdSlotClient* client) {
  // Ids come from a counter that reset() leaves alone, so an ad object from before a reset can't
  // reach a newer slot by its old id.
  const SlotId id = nextSlot_++;
  Slot s;
  s.network = network;
  s.format = format;
  s.unit = std::move(unit);
  s.client = client;
  slots_.emplace(id, std::move(s));
  return id;
}

// Leaves the overlay and the queue as they are: a shown ad stays up until closed, and deliver()
// drops events whose slot is gone.
void LocalAdNetwork::destroySlot(SlotId slot) {
  slots_.erase(slot);
}

void LocalAdNetwork::setUnit(SlotId slot, std::string unit) {
  if (Slot* s = find(slot)) s->unit = std::move(unit);
}

LocalAdNetwork::SlotState LocalAdNetwork::state(SlotId slot) const {
  const Slot* s = find(slot);
  return s ? s->state : SlotState::None;
}

void LocalAdNetwork::setOverride(AdNetwork network, NetworkOverride o) {
  // Clamps the by-value copy before storing it, so readers need no range checks: a probability of
  // 1.5 becomes 1.0 and a delay of -2 becomes 0.
  if (o.loadDelay) {
    *o.loadDelay = std::clamp(*o.loadDelay, 0.0, LocalAdSettings::kMostSeconds);
  }
  if (o.fill && o.fill->mode == AdFill::Mode::Probability) {
    o.fill->probability = std::clamp(o.fill->probability, 0.0, 1.0);
  }
  overrides_[network] = o;
}

void LocalAdNetwork::clearOverride(AdNetwork network) { overrides_.erase(network); }

LocalAdNetwork::NetworkOverride LocalAdNetwork::overrideOf(AdNetwork network) const {
  auto it = overrides_.find(network);
  return it == overrides_.end() ? NetworkOverride{} : it->second;
}

AdFill LocalAdNetwork::fillOf(AdNetwork network) const {
  // Fill and delay fall back to the settings separately, so an override may set just one of them.
  return overrideOf(network).fill.value_or(settingsOf(network).fill);
}

double LocalAdNetwork::loadDelayOf(AdNetwork network) const {
  return overrideOf(network).loadDelay.value_or(settingsOf(network).loadDelay);
}

// Decides whether a load will fill. Always and Never return without using a random number, so
// switching to them and back does not shift the network's sequence.
bool LocalAdNetwork::drawFill(AdNetwork network) {
  const AdFill fill = fillOf(network);
  switch (fill.mode) {
    case AdFill::Mode::Always:
      return true;
    case AdFill::Mode::Never:
      return false;
    case AdFill::Mode::Probability:
      break;
  }
  auto it = fillDraws_.find(network);
  if (it == fillDraws_.end()) {
    // Each network has its own generator, made at its first draw, so loads on one don't alter
    // another's results. With a seed of 5, Primary uses 5, Second 6 and Mediation 7.
    const auto seed = static_cast<std::uint32_t>(Settings::current().localAds.seed) +
                      static_cast<std::uint32_t>(network);
    it = fillDraws_.emplace(network, std::mt19937(seed)).first;
  }
  // 24 bits of the draw as a fraction in [0, 1): the same on every standard library.
  const double u = static_cast<double>(it->second() >> 8) / 16777216.0;
  // The comparison is strict and u stays below 1, so probability 0 never fills and 1 always does.
  // A draw of 0x80000000 gives 8388608 / 16777216 = 0.5, which fails at probability 0.5.
  return u < fill.probability;
}

void LocalAdNetwork::requestLoad(SlotId slot) {
  Slot* s = find(slot);
  if (!s) return;
  // Ignoring the repeat keeps the first load's due time and outcome; only an Idle slot starts a
  // load.
  if (s->state == SlotState::Loading || s->state == SlotState::Loaded ||
      s->state == SlotState::Showing) {
    log::debug("ads: {} {} is already loading, loaded or showing; load ignored",
               adNetworkName(s->network), formatName(s->format));
    return;
  }
  s->state = SlotState::Loading;
  // Outcome and due time are fixed here, so a later override affects only later loads. At clock 10
  // with a delay of 2 the load is due at 12.
  s->loadFills = drawFill(s->network);
  s->loadDue = clock_ + loadDelayOf(s->network);
}

bool LocalAdNetwork::show(SlotId slot) {
  Slot* s = find(slot);
  if (!s) return false;
  if (s->format == Format::Banner) return false;
  if (s->state != SlotState::Loaded) {
    log::debug("ads: {} {} is not loaded; nothing shows", adNetworkName(s->network),
               formatName(s->format));
    return false;
  }
  // The refused ad stays Loaded and is not shown later by itself; the caller has to call show()
  // again.
  if (overlay_) {
    log::debug("ads: another ad is showing; {} {} waits", adNetworkName(s->network),
               formatName(s->format));
    return false;
  }
  const LocalAdSettings& ls = Settings::current().localAds;
  const bool rewarded = s->format == Format::RewardedVideo;
  s->state = SlotState::Showing;
  overlay_.emplace(rewarded ? AdOverlay::Kind::RewardedVideo : AdOverlay::Kind::Interstitial, slot,
                   s->network, AdOverlay::Timing{ls.interstitialCloseDelay, ls.rewardedLength});
  // Opened is queued ahead of Started, and clients receive them in that order at the next
  // deliver().
  queue(slot, EventKind::Opened);
  if (rewarded) queue(slot, EventKind::Started);
  return true;
}

void LocalAdNetwork::placeBanner(SlotId slot, AdSize size, AdPosition position) {
  if (Slot* s = find(slot)) {
    s->size = size;
    s->position = position;
  }
}

void LocalAdNetwork::setBannerVisible(SlotId slot, bool visible) {
  Slot* s = find(slot);
  if (!s || s->format != Format::Banner) return;
  s->visible = visible;
  // Every raise takes a new, higher number, so no two banners tie. Hiding leaves the number alone.
  if (visible) s->raised = ++raiseCounter_;
}

void LocalAdNetwork::queue(SlotId slot, EventKind kind, std::string message, Reward reward) {
  queue_.push_back(Event{slot, kind, std::move(message), std::move(reward)});
}

// Only queues events and calls no client, so no handler can add or erase slots while this loop
// walks them.
void LocalAdNetwork::finishDueLoads() {
  for (auto& [id, s] : slots_) {
    if (s.state != SlotState::Loading || s.loadDue > clock_ + kClockEpsilon) continue;
    if (s.loadFills) {
      s.state = SlotState::Loaded;
      // Loading raises a banner too, so a freshly loaded one covers an older one at the same
      // position.
      s.raised = ++raiseCounter_;
      queue(id, EventKind::Loaded);
    } else {
      s.state = SlotState::Idle;
      queue(id, EventKind::FailedToLoad, noFillMessage(s.network));
    }
  }
}

void LocalAdNetwork::endOverlay() {
  // The overlay must exist. Its slot id is read before the reset destroys it.
  const SlotId slot = overlay_->slot();
  overlay_.reset();
  // The slot may have been destroyed while its ad was up; otherwise it returns to Idle, from which
  // it can load again.
  if (Slot* s = find(slot); s && s->state == SlotState::Showing) s->state = SlotState::Idle;
  queue(slot, EventKind::Closed);
}

// Closes without asking whether the overlay is closable; update() makes that check for real taps
// and the back key.
bool LocalAdNetwork::closeOverlay() {
  if (!overlay_) return false;
  overlay_->close();
  endOverlay();
  return true;
}

bool LocalAdNetwork::finishCountdown() {
  // The reward is queued only when the overlay reports true, so a call it refuses grants nothing.
  if (!overlay_ || !overlay_->finishCountdown()) return false;
  const LocalAdNetworkSettings& n = settingsOf(overlay_->network());
  queue(overlay_->slot(), EventKind::Rewarded, {}, Reward{n.rewardAmount, n.rewardType});
  return true;
}

bool LocalAdNetwork::clickOverlay() {
  if (!overlay_) return false;
  queue(overlay_->slot(), EventKind::Clicked);
  return true;
}

// Of the loaded, visible banners at one position, the one with the highest raise number wins: with
// 3 and 5, only 5 is on screen. Banners at other positions don't compete.
bool LocalAdNetwork::bannerOnTop(SlotId id, const Slot& s) const {
  if (s.format != Format::Banner || s.state != SlotState::Loaded || !s.visible) return false;
  for (const auto& [otherId, o] : slots_) {
    if (otherId == id || o.format != Format::Banner || o.state != SlotState::Loaded || !o.visible ||
        o.position != s.position) {
      continue;
    }
    if (o.raised > s.raised) return false;
  }
  return true;
}

std::vector<LocalAdNetwork::BannerStrip> LocalAdNetwork::visibleBanners(int screenWidth,
                                                                        int screenHeight) const {
  std::vector<BannerStrip> out;
  for (const auto& [id, s] : slots_) {
    if (!bannerOnTop(id, s)) continue;
    out.push_back(
        {id, s.network, s.unit, AdLayout::banner(s.size, s.position, screenWidth, screenHeight)});
  }
  return out;
}

bool LocalAdNetwork::clickBanner(SlotId slot) {
  const Slot* s = find(slot);
  if (!s || !bannerOnTop(slot, *s)) return false;
  queue(slot, EventKind::Clicked);
  return true;
}

bool LocalAdNetwork::takesPress(float x, float y, int screenWidth, int screenHeight) const {
  // A full-screen ad takes presses everywhere, even outside its card.
  if (overlay_) return true;
  for (const auto& b : visibleBanners(screenWidth, screenHeight)) {
    if (b.rect.contains(x, y)) return true;
  }
  return false;
}

std::string LocalAdNetwork::overlayUnit() const {
  if (!overlay_) return {};
  const Slot* s = find(overlay_->slot());
  // Empty as well when the shown ad's slot was destroyed before its overlay closed.
  return s ? s->unit : std::string();
}

std::size_t LocalAdNetwork::slotCount(AdNetwork network, Format format) const {
  std::size_t n = 0;
  for (const auto& [id, s] : slots_) n += (s.network == network && s.format == format) ? 1 : 0;
  return n;
}

void LocalAdNetwork::completeLoads(AdNetwork network, bool fill) {
  for (auto& [id, s] : slots_) {
    if (s.network != network || s.state != SlotState::Loading) continue;
    // Due at the current clock, so the next update finishes the load even if no time passes. The
    // outcome drawn in requestLoad() is overwritten.
    s.loadDue = clock_;
    s.loadFills = fill;
  }
}

// Runs one frame and returns whether an ad took the tap or the back key. Input comes first and
// delivery last, so what a tap causes reaches the clients within the same call.
bool LocalAdNetwork::update(double seconds, std::optional<std::pair<float, float>> tap, bool back,
                            int screenWidth, int screenHeight) {
  bool took = false;
  if (tap) {
    const auto [x, y] = *tap;
    if (overlay_) {
      const AdLayout layout = AdLayout::forScreen(screenWidth, screenHeight);
      // The close button is tested before the card. Until the ad is closable, a tap on the button
      // counts as a click if the card also contains that point.
      if (layout.closeButton.contains(x, y) && overlay_->closable()) {
        closeOverlay();
      } else if (layout.card.contains(x, y)) {
        clickOverlay();
      }
      took = true;
    } else {
      for (const auto& b : visibleBanners(screenWidth, screenHeight)) {
        if (b.rect.contains(x, y)) {
          clickBanner(b.slot);
          took = true;
          break;
        }
      }
    }
  }
  if (back && overlay_) {
    // The back key closes a full-screen ad once it may be closed, and never reaches the game
    // while one is up.
    if (overlay_->closable()) closeOverlay();
    took = true;
  }
  // Negative time is ignored, so the clock never runs backwards and due times stay valid.
  clock_ += std::max(0.0, seconds);
  finishDueLoads();
  if (overlay_ && overlay_->advance(seconds)) {
    const LocalAdNetworkSettings& n = settingsOf(overlay_->network());
    queue(overlay_->slot(), EventKind::Rewarded, {}, Reward{n.rewardAmount, n.rewardType});
  }
  deliver();
  return took;
}

void LocalAdNetwork::deliver() {
  // Events that handlers cause wait for the next frame.
  std::deque<Event> now;
  // The swap also keeps the loop's events apart from changes to queue_. If a loaded handler calls
  // show(), the overlay is up at once, but Opened arrives in the next update.
  now.swap(queue_);
  for (const Event& e : now) {
    // Looked up for every event: a handler may have destroyed this slot or any other.
    const Slot* s = find(e.slot);
    // Events of destroyed slots are dropped here, as are all remaining ones if a handler calls
    // reset().
    if (!s || !s->client) continue;
    AdSlotClient* c = s->client;
    switch (e.kind) {
      case EventKind::Loaded:
        c->slotLoaded();
        break;
      case EventKind::FailedToLoad:
        c->slotFailedToLoad(e.message);
        break;
      case EventKind::Opened:
        c->slotOpened();
        break;
      case EventKind::Started:
        c->slotStarted();
        break;
      case EventKind::Rewarded:
        c->slotRewarded(e.reward);
        break;
      case EventKind::Clicked:
        c->slotClicked();
        break;
      case EventKind::Closed:
        c->slotClosed();
        break;
    }
  }
}

// Restarts clock, raise order and random draws, so the same loads fill the same way again under
// unchanged settings. Clients are not told; their ids just stop matching.
void LocalAdNetwork::reset() {
  overrides_.clear();
  slots_.clear();
  queue_.clear();
  overlay_.reset();
  clock_ = 0.0;
  raiseCounter_ = 0;
  fillDraws_.clear();
}

}  // namespace tw
