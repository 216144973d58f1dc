/*
 * Both operations look up the current ad wrapper at the moment of the call and forward to it, or
 * log a line when there is none.
 */
#include "ads/testing.h"

#include "ads/ad_mob.h"
#include "platform/core/log.h"

namespace qm {

void testing::showvideo() {
  if (AdMob* ads = AdMob::o.get())
    ads->show_Interstitial();
  else
    logLine("testing.showvideo: there is no ad wrapper in this app run");
}

void testing::showbanner() {
  if (AdMob* ads = AdMob::o.get())
    ads->showbanner();
  else
    logLine("testing.showbanner: there is no ad wrapper in this app run");
}

}  // namespace qm
