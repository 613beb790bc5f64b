#include "ads/AdmobScript.h"

#include "ads/Adverts.h"

#include "framework/Debug.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace rf {

void AdmobScript::start() {
    Services::ads().initialise();
}

void AdmobScript::showInterstitialAd() {
    Adverts::interstitial();
}

void AdmobScript::showreward() {
    if (Prefs::GetInt("NoAds", 0) == 1) return;
    AdProvider& ads = Services::ads();
    if (!ads.isRewardedVideoAvailable()) {
        Adverts::interstitial();
        return;
    }
    // The advert may close after this component is gone (a scene reload); the handle reads empty.
    Handle<AdmobScript> self(this);
    ads.showRewardedVideo([self](bool completed) {
        if (AdmobScript* s = self.get()) s->CompleteMethod(completed);
    });
}

void AdmobScript::CompleteMethod(bool completed) {
    Debug::Log(std::string("Closed rewarded from: -> Completed ") + (completed ? "True" : "False"));
}

}  // namespace rf
