/*
 * Turns the ad network's current state into draw calls, afresh for each drawn frame. drawScreen()
 * asks the network for its visible banners and its overlay, takes rectangles from them and from
 * AdLayout, and fills these through the small helpers above it. Later calls are meant to cover
 * earlier ones, so the order of drawing is the stacking order. The state kept between frames is
 * the two caches, one for sprites and one for rendered texts.
 */
#include "platform/ads/ad_overlay_view.h"

#include "platform/ads/local_ad_network.h"
#include "platform/render/draw_list.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"
#include "platform/render/text_service.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tw {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.13f, 0.11f, 0.16f, 1};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.78f};
constexpr Color kStrip{1.0f, 0.97f, 0.88f, 1};
constexpr Color kStripEdge{0.35f, 0.25f, 0.15f, 1};
constexpr Color kBadge{0.98f, 0.75f, 0.18f, 1};

// The house ad each network shows: the game advertising its own modes.
struct HouseAd {
  const char* title;
  const char* line;
  std::vector<const char*> art;  // drawn side by side on the card
  Color backdrop;
};

// The ads are function statics, built on the first call, so the returned reference stays valid
// between frames. Primary leaves the switch and shares the final return with any value that has no
// case.
const HouseAd& houseAdOf(AdNetwork network) {
  static const HouseAd primary{"Gibbet",
                               "Cut the ropes, save them all!",
                               {"girl_normal", "bow_strung", "puppy_normal"},
                               {0.16f, 0.42f, 0.70f, 1}};
  static const HouseAd second{"Slingshot",
                              "Knock every bottle down!",
                              {"slingshot", "bottle_green", "bottle_blue", "bottle_brown"},
                              {0.72f, 0.36f, 0.10f, 1}};
  static const HouseAd mediation{"Free gifts",
                                 "Unlock the prize stages!",
                                 {"gift_box", "coin", "gift_box_open"},
                                 {0.45f, 0.32f, 0.70f, 1}};
  switch (network) {
    case AdNetwork::Second:
      return second;
    case AdNetwork::Mediation:
      return mediation;
    case AdNetwork::Primary:
      break;
  }
  return primary;
}

// The colour sits in the vertices, and the mesh is added with an identity transform and a white
// tint, so coordinates are already screen pixels. A radius of zero or less takes the plain path of
// two triangles sharing the diagonal from corner 0 to corner 2.
void fillRect(DrawList& list, const ScreenRect& r, Color c, float radius = 0.0f) {
  Mesh m;
  if (radius <= 0.0f) {
    m.vertices = {
        {{r.x, r.y}, c}, {{r.x + r.w, r.y}, c}, {{r.x + r.w, r.y + r.h}, c}, {{r.x, r.y + r.h}, c}};
    m.indices = {0, 1, 2, 0, 2, 3};
  } else {
    const auto outline = tessellate::roundRectPoints(r.x, r.y, r.w, r.h, radius, 0.5f);
    tessellate::fillPolygon(m, outline, [c](Vec2) { return c; });
  }
  list.addMesh(m, Affine2{}, kWhite);
}

// `sprite` fitted into `target` (kept in proportion, centred), or stretched over it.
void drawSprite(DrawList& list, const Sprite& sprite, const ScreenRect& target, bool stretch,
                Color tint = kWhite) {
  if (!sprite || !sprite.mesh()) return;
  const Rect2 b = sprite.bounds();
  // Empty bounds would divide by zero in the scales below.
  if (b.width() <= 0.0f || b.height() <= 0.0f) return;
  float sx = target.w / b.width();
  float sy = target.h / b.height();
  // The smaller factor for both axes keeps the proportions: a 2x1 sprite in a 100x100 target has
  // factors 50 and 100, uses 50, and is drawn 100x50.
  if (!stretch) sx = sy = std::min(sx, sy);
  const float cx = (b.minX + b.maxX) / 2.0f, cy = (b.minY + b.maxY) / 2.0f;
  const float px = target.x + target.w / 2.0f, py = target.y + target.h / 2.0f;
  // Art is y-up; the screen is y-down.
  Affine2 toPixels;
  toPixels.a = sx;
  toPixels.d = -sy;
  // The offsets put the centre of the sprite's bounds on the target's centre. With the y axis
  // flipped, cy maps to -sy * cy + ty, which equals py, hence the plus sign in ty.
  toPixels.tx = px - sx * cx;
  toPixels.ty = py + sy * cy;
  list.addMesh(*sprite.mesh(), toPixels, tint, sprite.tint());
}

// An image drawn at its own pixel size (scaled down to fit `maxWidth`), centred on (cx, cy).
void drawImageCentred(DrawList& list, const std::shared_ptr<Image>& img, float cx, float cy,
                      Color color, float maxWidth = 0.0f) {
  if (!img) return;
  float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
  // A maxWidth of zero means no limit, and images are never enlarged. An image of 300x40 with a
  // limit of 150 becomes 150x20.
  if (maxWidth > 0.0f && w > maxWidth) {
    h *= maxWidth / w;
    w = maxWidth;
  }
  // Rounding the corner to whole pixels keeps an unscaled text image aligned with the pixel grid,
  // so it does not blur.
  const float x = std::round(cx - w / 2.0f), y = std::round(cy - h / 2.0f);
  list.addImage(img, {Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}}, color);
}

// Shrinks by the same amount on all four sides; the clamp stops a small rectangle from getting a
// negative size.
ScreenRect inset(const ScreenRect& r, float by) {
  return {r.x + by, r.y + by, std::max(0.0f, r.w - 2 * by), std::max(0.0f, r.h - 2 * by)};
}

}  // namespace

// The result of the search is stored whatever it is, so a name is looked up once. Map entries do
// not move when others are added, so the returned reference stays valid.
const Sprite& AdOverlayView::sprite(const std::string& name) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) it = sprites_.emplace(name, Sprite::find(name)).first;
  return it->second;
}

std::shared_ptr<Image> AdOverlayView::text(const std::string& s, int pixelSize, bool bold) {
  // Size and weight are part of the key, because the same words are rendered differently for each:
  // "30b:Ad" and "30:Ad" are separate entries.
  const std::string key = std::to_string(pixelSize) + (bold ? "b:" : ":") + s;
  auto it = texts_.find(key);
  if (it != texts_.end()) return it->second;
  // Countdown texts change every second; a small cache is enough.
  if (texts_.size() > 64) texts_.clear();
  TextStyle style;
  // Callers truncate scaled sizes to int, which gives 0 on a very small screen.
  style.pixelSize = std::max(1, pixelSize);
  style.bold = bold;
  style.alignment = TextAlignment::Center;
  std::shared_ptr<Image> img = TextService::instance().render(s, style);
  texts_.emplace(key, img);
  // The caller shares ownership of the image, so emptying the cache later does not invalidate an
  // image that is still held.
  return img;
}

void AdOverlayView::drawScreen(DrawList& list, int width, int height) {
  const LocalAdNetwork& net = LocalAdNetwork::instance();

  // Banners, under any full-screen ad.
  for (const auto& b : net.visibleBanners(width, height)) {
    const ScreenRect& r = b.rect;
    // Strip height is the unit for everything inside a banner, so its contents scale with it.
    const float unit = r.h;
    fillRect(list, r, kStripEdge);
    // The edge colour stays visible as a border around this smaller fill, at least one pixel wide;
    // a strip 75 high gets 3.75.
    fillRect(list, inset(r, std::max(1.0f, unit * 0.05f)), kStrip);
    const HouseAd& ad = houseAdOf(b.network);
    drawSprite(list, sprite(ad.art.front()),
               {r.x + unit * 0.1f, r.y + unit * 0.1f, unit * 0.8f, unit * 0.8f}, false);
    const float badgeW = unit * 0.7f;
    const ScreenRect badge{r.x + r.w - badgeW - unit * 0.1f, r.y + unit * 0.1f, badgeW,
                           unit * 0.36f};
    // The text gets the room between the square art and the badge. For a 480x75 strip at x = 400,
    // that runs from 475 to 808.75, and a longer line is scaled down to fit.
    const float textLeft = r.x + unit, textRight = badge.x - unit * 0.15f;
    drawImageCentred(
        list, text(std::string(ad.title) + ": " + ad.line, static_cast<int>(unit * 0.34f), true),
        (textLeft + textRight) / 2.0f, r.y + r.h / 2.0f, kInk, textRight - textLeft);
    fillRect(list, badge, kBadge, unit * 0.08f);
    drawImageCentred(list, text("Ad", static_cast<int>(unit * 0.26f), true), badge.x + badge.w / 2,
                     badge.y + badge.h / 2, kInk);
  }

  const AdOverlay* overlay = net.overlay();
  if (!overlay) return;
  const AdLayout layout = AdLayout::forScreen(width, height);
  const float s = layout.scale;
  const HouseAd& ad = houseAdOf(overlay->network());

  // The game behind, dimmed; the house ad on its card.
  fillRect(list, layout.screen, kDim);
  const ScreenRect& card = layout.card;
  // Stretched rather than fitted, so the panel covers the whole card rectangle, the area the
  // layout defines for clicks.
  drawSprite(list, sprite("panel"), card, true);
  fillRect(list, inset(card, 40 * s), ad.backdrop, 18 * s);
  drawImageCentred(list, text(ad.title, static_cast<int>(64 * s), true), card.x + card.w / 2,
                   card.y + 95 * s, kWhite, card.w - 120 * s);
  drawImageCentred(list, text(ad.line, static_cast<int>(30 * s), false), card.x + card.w / 2,
                   card.y + 155 * s, kWhite, card.w - 120 * s);
  // At scale 1 the card is 500 high, so the art takes 170 pixels from 185 to 355 and ends above
  // the button, which starts at 370.
  const float artTop = card.y + 185 * s, artHeight = card.h - 330 * s;
  // The art shares the card's width less 80 units at either side: on a 760-wide card three
  // pictures get 200 each, four get 150.
  const float slot = (card.w - 160 * s) / static_cast<float>(ad.art.size());
  for (std::size_t i = 0; i < ad.art.size(); ++i) {
    drawSprite(list, sprite(ad.art[i]),
               {card.x + 80 * s + slot * static_cast<float>(i), artTop, slot, artHeight}, false);
  }
  const ScreenRect play{card.x + card.w / 2 - 150 * s, card.y + card.h - 130 * s, 300 * s, 90 * s};
  drawSprite(list, sprite("button_green"), play, true);
  drawImageCentred(list, text("Play now", static_cast<int>(36 * s), true), play.x + play.w / 2,
                   play.y + play.h / 2 - 3 * s, kInk);
  const ScreenRect badge{card.x + 52 * s, card.y + 52 * s, 64 * s, 34 * s};
  fillRect(list, badge, kBadge, 8 * s);
  drawImageCentred(list, text("Ad", static_cast<int>(24 * s), true), badge.x + badge.w / 2,
                   badge.y + badge.h / 2, kInk);

  // The rewarded video's countdown, top left.
  if (overlay->kind() == AdOverlay::Kind::RewardedVideo) {
    const ScreenRect& c = layout.countdown;
    fillRect(list, c, Color{0, 0, 0, 0.55f}, 14 * s);
    // Rounding up means 4.2 seconds left reads as 5, and 0 is not shown while the countdown still
    // runs.
    const std::string label =
        overlay->rewardEarned()
            ? std::string("Reward earned")
            : "Reward in " + std::to_string(static_cast<int>(std::ceil(overlay->secondsLeft())));
    drawImageCentred(list, text(label, static_cast<int>(30 * s), true), c.x + c.w / 2,
                     c.y + c.h / 2, kWhite, c.w - 16 * s);
  }

  // The close button once it works; before, the seconds until it does.
  const ScreenRect& close = layout.closeButton;
  // A rewarded video is closable until it is closed, so while an ad is open the branch with the
  // number serves interstitials. With a delay of 2 seconds and 0.5 elapsed, it shows 2.
  if (overlay->closable()) {
    drawSprite(list, sprite("button_round_red"), close, false);
    drawSprite(list, sprite("icon_close"), inset(close, close.w * 0.22f), false);
  } else {
    // The inset leaves 76% of the button's width, and the radius is half of that, so the backing
    // is a full circle.
    fillRect(list, inset(close, close.w * 0.12f), Color{0, 0, 0, 0.55f}, close.w * 0.38f);
    drawImageCentred(list,
                     text(std::to_string(static_cast<int>(std::ceil(overlay->secondsLeft()))),
                          static_cast<int>(30 * s), true),
                     close.x + close.w / 2, close.y + close.h / 2, kWhite);
  }
}

}  // namespace tw
