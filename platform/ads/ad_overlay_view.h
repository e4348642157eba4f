// AdOverlayView: how the local ad network looks on the screen.
//
// Drawn over everything else of the frame (the world and the game's UI), in screen pixels:
// - banners: a strip at their position with a small house ad of the game (art, a line of text,
//   an "Ad" badge);
// - the full-screen overlay: the game dimmed, a house ad card drawn with the game's own art
//   (a different one per network), the close button once it may be used (before that, the
//   seconds until it appears), and for a rewarded video its countdown and then "Reward earned".
// Every position comes from AdLayout, the same rectangles the network hit-tests taps against, so
// what the player sees is what answers the tap.
//
// Nothing here changes the network's state. Art comes from the running engine's assets (a missing
// sprite is logged once and left out); texts are rasterised once per text and size.
#pragma once

#include "platform/render/render_system.h"
#include "platform/render/sprite.h"

#include <map>
#include <memory>
#include <string>

namespace tw {

struct Image;

class AdOverlayView : public ScreenLayer {
 public:
  void drawScreen(DrawList& list, int width, int height) override;

 private:
  const Sprite& sprite(const std::string& name);
  std::shared_ptr<Image> text(const std::string& text, int pixelSize, bool bold);

  std::map<std::string, Sprite> sprites_;
  std::map<std::string, std::shared_ptr<Image>> texts_;
};

}  // namespace tw
