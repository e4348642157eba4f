// The handlers both games attach to the shared rewarded video: each event writes its debug line
// ("HandleRewardBasedVideoLoaded event received", ...), and the game's own reactions to the
// reward and to the close run where the games differ (the reward before its line, the close
// after its line).
#pragma once

#include "platform/ads/reward_based_video_ad.h"

#include <functional>

namespace presentation {

// Takes off whatever `handlers` held and attaches the seven handlers to `video`, keeping their
// ids in `handlers`.
void attachRewardedVideoHandlers(tw::RewardedVideoHandlers& handlers,
                                 tw::RewardBasedVideoAd& video,
                                 std::function<void(const tw::Reward&)> onRewarded,
                                 std::function<void()> onClosed);

}  // namespace presentation
