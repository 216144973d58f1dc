#pragma once
// Two operations for checking the ad placements by hand: showvideo shows the interstitial and
// showbanner the banner, through the ad wrapper `AdMob::o`. Nothing in the game calls them; the
// behaviour does nothing on its own.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"

namespace qm {

class testing : public Behaviour {
  QM_CLASS(testing)
 public:
  void showvideo();
  void showbanner();

  static void describe(ClassBuilder<testing>& c) {
    c.op("showvideo", &testing::showvideo);
    c.op("showbanner", &testing::showbanner);
  }
};

}  // namespace qm
