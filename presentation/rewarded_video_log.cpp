/*
 * Subscribes seven handlers to the events of a rewarded video and stores their ids by position in
 * the caller's holder. The holder's earlier subscriptions come off first, so it serves one video
 * at a time.
 */
#include "presentation/rewarded_video_log.h"

#include "platform/system/log.h"

#include <utility>

namespace presentation {

void attachRewardedVideoHandlers(tw::RewardedVideoHandlers& handlers,
                                 tw::RewardBasedVideoAd& video,
                                 std::function<void(const tw::Reward&)> onRewarded,
                                 std::function<void()> onClosed) {
  // This must run before `video` and `ids` are overwritten, since they record the earlier
  // subscriptions.
  handlers.detach();
  handlers.video = &video;
  auto& ids = handlers.ids;
  ids[0] = video.OnAdLoaded += [] { tw::log::info("HandleRewardBasedVideoLoaded event received"); };
  ids[1] = video.OnAdFailedToLoad += [](const tw::AdFailedToLoadEventArgs& args) {
    tw::log::info("HandleRewardBasedVideoFailedToLoad event received with message: {}",
                  args.Message);
  };
  ids[2] = video.OnAdOpening += [] { tw::log::info("HandleRewardBasedVideoOpened event received"); };
  ids[3] = video.OnAdStarted += [] { tw::log::info("HandleRewardBasedVideoStarted event received"); };
  // The callback is moved into the handler, which may run long after this call returns. It is
  // called without a test, so it must not be empty: calling an empty std::function throws. The
  // same holds for the close callback.
  ids[4] = video.OnAdRewarded += [rewarded = std::move(onRewarded)](const tw::Reward& reward) {
    rewarded(reward);
    tw::log::info("HandleRewardBasedVideoRewarded event received for {} {}", reward.Amount,
                  reward.Type);
  };
  ids[5] = video.OnAdClosed += [closed = std::move(onClosed)] {
    tw::log::info("HandleRewardBasedVideoClosed event received");
    closed();
  };
  ids[6] = video.OnAdLeavingApplication += [] {
    tw::log::info("HandleRewardBasedVideoLeftApplication event received");
  };
}

}  // namespace presentation
