// GAdScript::GiveReward: set by the Gibbet ad controller when a rewarded video was watched to the
// end; the bow refills its quiver from it once it is out of arrows (or not playing) and clears it.
#pragma once

class GAdScript {
 public:
  static inline bool GiveReward = false;
};
