// The advert controls bound to buttons in the scene: it initialises the mediation package when it
// starts, and shows an interstitial or a rewarded advert on request. Watching a rewarded advert
// here only reports back; rewards go through UI::OpenNOADBox.
#pragma once

#include "platform/component.h"

namespace rf {

class AdmobScript : public Behaviour {
  public:
    void start() override;
    void showInterstitialAd();
    // A rewarded advert when one is available, else an interstitial; nothing with "NoAds" set.
    void showreward();
    void CompleteMethod(bool completed);
};

}  // namespace rf
