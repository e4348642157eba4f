// The small value types of the ad interfaces: requests, banner sizes and positions, rewards and
// load errors, with the names and fields game code knows them by.
#pragma once

#include <string>

namespace tw {

// The three ad networks the game asks for ads.
enum class AdNetwork {
  Primary,    // interstitials, banners and the shared rewarded video
  Second,     // interstitials for a placement
  Mediation,  // interstitials and rewarded videos from the mediation SDK
};

const char* adNetworkName(AdNetwork network);

// What a load asks for. The game builds every request with no targeting, and the local ad
// network has nothing to target with, so a request carries nothing.
class AdRequest {
 public:
  class Builder {
   public:
    AdRequest Build() const { return AdRequest(); }
  };
};

// A banner's size in density-independent pixels (scaled to the screen when drawn).
struct AdSize {
  int width = 320;
  int height = 50;
  // The standard banner, 320 by 50.
  static const AdSize Banner;
  bool operator==(const AdSize&) const = default;
};
inline constexpr AdSize AdSize::Banner{320, 50};

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// What a finished rewarded video grants.
struct Reward {
  double Amount = 0.0;
  std::string Type;
};

struct AdFailedToLoadEventArgs {
  std::string Message;
};

}  // namespace tw
