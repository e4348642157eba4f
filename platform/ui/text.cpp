/*
 * Picks a font size for a label, breaks the text into lines in canvas units and draws those same
 * lines as a tinted image. `fitKey` gathers what the layout depends on; `bestFitSizeAlone`
 * searches for a size and caches it under that key; `fit` then applies a group's shared size and
 * stores the lines and metrics. The rectangle queries and `populate` read that stored layout, so
 * `fit` has to run before `fit_` is read. `populate` rasterises at a separate pixel size that
 * follows the transform, then scales the image back to canvas units.
 */
#include "platform/ui/text.h"

#include "platform/render/text_service.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace tw::ui {
namespace {
// Measures are whole pixels: half a unit either way is the same fit.
constexpr float kSlack = 0.5f;
}  // namespace

TextStyle Text::styleAt(int pixelSize, float wrapWidthPixels) const {
  TextStyle s;
  s.pixelSize = pixelSize;
  s.bold = fontStyle == FontStyle::Bold;
  s.lineSpacing = lineSpacing;
  s.alignment = static_cast<TextAlignment>(static_cast<int>(alignment) % 3);
  // A wrap width of 0 means no wrapping, so under Wrap the floored width is held to at least 1: a
  // rectangle 0.6 wide wraps at 1 rather than not at all.
  s.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap
                    ? std::max(1, static_cast<int>(std::floor(wrapWidthPixels)))
                    : 0;
  s.language = language;
  return s;
}

// Y grows upwards, so the block hangs down from the returned point. With the rectangle from 0 to
// 100 and a block 20 high, the middle row gives (0 + 100 + 20) / 2 = 60, and the block spans 40 to
// 60.
Vec2 Text::blockTopLeft(const Rect2& rect, float w, float h) const {
  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;  // 0 left / upper, 1 centre / middle, 2 right / lower
  const float left = column == 0   ? rect.minX
                     : column == 1 ? (rect.minX + rect.maxX - w) * 0.5f
                                   : rect.maxX - w;
  const float top = row == 0   ? rect.maxY
                    : row == 1 ? (rect.minY + rect.maxY + h) * 0.5f
                               : rect.minY + h;
  return {left, top};
}

Text::FitKey Text::fitKey() const {
  const RectTransform* r = rectTransform();
  const Rect2 rect = r ? r->rect() : Rect2{};
  FitKey k;
  k.text = text;
  k.style = styleAt(fontSize, rect.width());
  // The maximum is settled first and is at least 1, because the clamp below needs its lower bound
  // no greater than its upper. With `fontSize` 14, no maximum and a minimum of 20, both end up 14.
  k.maxSize = std::max(1, resizeTextMaxSize > 0 ? resizeTextMaxSize : fontSize);
  k.minSize = std::clamp(resizeTextMinSize, 1, k.maxSize);
  k.bestFit = resizeTextForBestFit;
  k.anchor = alignment;
  k.width = rect.width();
  k.height = rect.height();
  return k;
}

int Text::bestFitSizeAlone() const {
  FitKey key = fitKey();
  // The key is rebuilt on each call and compared by value, so changing a public field or the
  // rectangle needs no explicit invalidation.
  if (aloneValid_ && aloneKey_ == key) return aloneSize_;
  int size = fontSize;
  if (key.bestFit && !text.empty()) {
    const RectTransform* r = rectTransform();
    const Rect2 rect = r ? r->rect() : Rect2{};
    TextService& service = TextService::instance();
    // Words stay whole while a smaller size can still keep them whole.
    auto fitsAt = [&](int at, bool breakWords) {
      TextStyle s = styleAt(at, rect.width());
      s.breakWords = breakWords && s.wrapWidth > 0;
      const TextMetrics m = service.measure(text, s);
      // Width is tested first because it needs only the metrics; the ink costs a raster pass.
      if (static_cast<float>(m.width) > rect.width() + kSlack) return false;
      const TextInk ink = service.ink(text, s);
      if (ink.empty) return true;
      const Vec2 p = blockTopLeft(rect, static_cast<float>(m.width), static_cast<float>(m.height));
      // Ink offsets count downwards from the block's top while the rectangle's y grows upwards,
      // hence the subtraction for top and bottom and the addition for left and right.
      return p.y - static_cast<float>(ink.top) <= rect.maxY + kSlack &&
             p.y - static_cast<float>(ink.bottom) >= rect.minY - kSlack &&
             p.x + static_cast<float>(ink.left) >= rect.minX - kSlack &&
             p.x + static_cast<float>(ink.right) <= rect.maxX + kSlack;
    };
    // The largest size in [lo, hi] that fits (smaller sizes never need more room), else 0.
    auto largest = [&](int lo, int hi, bool breakWords) {
      // Candidate sizes start at 1, so 0 can stand for "none fits". For 10 to 19 where 15 is the
      // largest that fits, the probes are 14 (fits), 17 (no), 15 (fits), 16 (no), leaving 15.
      int found = 0;
      while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fitsAt(mid, breakWords)) {
          found = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      return found;
    };
    if (fitsAt(key.maxSize, false)) {
      size = key.maxSize;
    } else if (const int whole = largest(key.minSize, key.maxSize - 1, false)) {
      size = whole;
    } else if (fitsAt(key.minSize, true)) {
      size = key.minSize;  // words broken between letters
    } else {
      // Nothing fits at the least size: smaller still, rather than out of the box.
      size = std::max(1, largest(1, key.minSize - 1, true));
    }
  }
  aloneKey_ = std::move(key);
  aloneSize_ = size;
  aloneValid_ = true;
  return size;
}

const Text::Fit& Text::fit() const {
  int size = bestFitSizeAlone();
  if (resizeTextForBestFit) {
    if (const BestFitGroup* group = GetComponentInParent<BestFitGroup>()) {
      const int shared = group->size();
      // The group can shrink this text but not enlarge it, and not below its own minimum unless it
      // already fits only below that. With an own size of 18 and a minimum of 10, a shared 12
      // gives 12 and a shared 6 gives 10. The inner `min` keeps the clamp's bounds in order when
      // the own size is, say, 7.
      if (shared > 0) size = std::clamp(shared, std::min(size, aloneKey_.minSize), size);
    }
  }
  // The size is compared besides the key because a sibling in the group can change it while this
  // text's own key stays the same.
  if (fitValid_ && fit_.key == aloneKey_ && fit_.size == size) return fit_;
  Fit f;
  f.key = aloneKey_;
  f.size = size;
  if (!text.empty() && size > 0) {
    TextService& service = TextService::instance();
    TextStyle s = styleAt(size, f.key.width);
    s.breakWords = s.wrapWidth > 0;
    f.lines = s.wrapWidth > 0 ? service.wrapped(text, s) : text;
    // The line breaks are now in the string itself, so wrapping is switched off; measuring with it
    // on could break the lines a second time.
    s.wrapWidth = 0;
    s.breakWords = false;
    f.metrics = service.measure(f.lines, s);
  }
  fit_ = std::move(f);
  fitValid_ = true;
  return fit_;
}

const TextInk& Text::fitInk() const {
  const Fit& f = fit();
  // `f` refers to `fit_`, and a rebuilt layout starts with `inkMeasured` false, so stale ink is
  // not returned after a change.
  if (!f.inkMeasured) {
    if (!f.lines.empty()) {
      TextStyle s = styleAt(f.size, 0.0f);
      s.wrapWidth = 0;
      fit_.ink = TextService::instance().ink(f.lines, s);
    }
    fit_.inkMeasured = true;
  }
  return fit_.ink;
}

int BestFitGroup::size() const {
  int smallest = 0;
  for (const Text* t : gameObject().GetComponentsInChildren<Text>(false)) {
    if (!t->resizeTextForBestFit || t->text.empty() || !t->isActiveAndEnabled()) continue;
    // Asks for the size each text needs alone, not `fit`, which itself asks the group and would
    // recurse without end.
    const int s = t->bestFitSizeAlone();
    // A non-empty best-fit text yields at least 1, so 0 safely marks that no size has been seen
    // yet.
    if (smallest == 0 || s < smallest) smallest = s;
  }
  return smallest;
}

float Text::preferredWidth() const {
  if (text.empty() || fontSize <= 0) return 0.0f;
  TextStyle s = styleAt(fontSize, 0.0f);
  // `styleAt` turns a zero width into a wrap at 1 under Wrap, so wrapping has to be cleared
  // explicitly.
  s.wrapWidth = 0;
  return static_cast<float>(TextService::instance().measure(text, s).width);
}

float Text::preferredHeight() const {
  if (text.empty() || fontSize <= 0) return 0.0f;
  const RectTransform* r = rectTransform();
  const float width = r ? r->rect().width() : 0.0f;
  return static_cast<float>(TextService::instance().measure(text, styleAt(fontSize, width)).height);
}

int Text::fontSizeUsedForBestFit() const {
  return fit().size;
}

Rect2 Text::renderedRect() const {
  const Fit& f = fit();
  const RectTransform* r = rectTransform();
  if (!r || f.lines.empty()) return {};
  const float w = static_cast<float>(f.metrics.width), h = static_cast<float>(f.metrics.height);
  const Vec2 at = blockTopLeft(r->rect(), w, h);
  return {at.x, at.y - h, at.x + w, at.y};
}

Rect2 Text::inkRect() const {
  const TextInk& ink = fitInk();
  // Valid only after `fitInk` above, which has brought `fit_` up to date.
  const Fit& f = fit_;
  const RectTransform* r = rectTransform();
  if (!r || ink.empty) return {};
  const Vec2 at = blockTopLeft(r->rect(), static_cast<float>(f.metrics.width),
                               static_cast<float>(f.metrics.height));
  return {at.x + static_cast<float>(ink.left), at.y - static_cast<float>(ink.bottom),
          at.x + static_cast<float>(ink.right), at.y - static_cast<float>(ink.top)};
}

bool Text::inkCut() const {
  return fitInk().cut;
}

void Text::populate(DrawContext& ctx) {
  const Color c = drawColor();
  if (text.empty() || fontSize <= 0 || c.a <= 0.0f) return;
  const RectTransform* r = rectTransform();
  if (!r) return;
  const Rect2 rect = r->rect();
  const Fit& f = fit();
  if (f.lines.empty() || f.size <= 0) return;
  // Target pixels per canvas unit, upwards: what one em of the label covers on the target.
  const Affine2 toTarget = ctx.screenToTarget * transform().localToWorld();
  // Taking the length of the transformed up vector leaves rotation out of the raster size.
  const float unitPixels = toTarget.applyVector({0.0f, 1.0f}).magnitude();
  if (unitPixels <= 0.0f) return;
  const int wanted =
      std::clamp(static_cast<int>(std::lround(unitPixels * static_cast<float>(f.size))), 2, 512);
  // Keeps the old raster until the wanted size differs by more than a sixth, so a slow zoom does
  // not rasterise every frame. From 60, a wanted 70 is kept (10 * 6 is not above 60) and 71
  // replaces it.
  if (rasterSize_ == 0 || std::abs(wanted - rasterSize_) * 6 > rasterSize_) rasterSize_ = wanted;
  // Uses the size actually rasterised, not the wanted one, so the label keeps its canvas size
  // while an older raster is reused: raster 60 for size 20 is 3 pixels per unit, and an image 300
  // wide covers 100 units.
  const float pixelsPerUnit = static_cast<float>(rasterSize_) / static_cast<float>(f.size);
  // The lines as laid out in canvas units, whatever the raster's own rounding would wrap.
  TextStyle s = styleAt(rasterSize_, 0.0f);
  s.wrapWidth = 0;
  const auto& image = label_.image(f.lines, s);
  if (!image) return;

  float w = static_cast<float>(image->width) / pixelsPerUnit;
  float h = static_cast<float>(image->height) / pixelsPerUnit;
  // A fitted text stays inside however the raster's size rounds its widths.
  if (resizeTextForBestFit && w > rect.width() && w > 0.0f && rect.width() > 0.0f) {
    // Both sides shrink by the same factor to keep the letters' proportions: 125 by 40 in a
    // rectangle 100 wide becomes 100 by 32.
    const float k = rect.width() / w;
    w *= k;
    h *= k;
  }
  const Vec2 at = blockTopLeft(rect, w, h);
  addLocalImage(ctx, image, {at.x, at.y - h, at.x + w, at.y}, c);
}

TW_COMPONENT_NAMED(Text, "Text")
    .base<Graphic>()
    .field("text", &Text::text)
    .field("fontSize", &Text::fontSize)
    .field("lineSpacing", &Text::lineSpacing)
    .field("fontStyle", &Text::fontStyle)
    .field("alignment", &Text::alignment)
    .field("horizontalOverflow", &Text::horizontalOverflow)
    .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
    .field("resizeTextMinSize", &Text::resizeTextMinSize)
    .field("resizeTextMaxSize", &Text::resizeTextMaxSize)
    .field("language", &Text::language);

TW_COMPONENT(BestFitGroup);

}  // namespace tw::ui
