/*
 * Gates interstitials on the profile flag and the stored preference, read afresh at each request,
 * so a new grant counts at once.
 */
#include "ads/Adverts.h"

#include "framework/Debug.h"
#include "gameplay/Base.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace rf {

bool Adverts::noAds() {
    return Base::isNoAds || Prefs::GetInt("NoAds", 0) == 1;
}

void Adverts::interstitial() {
    if (noAds()) {
        Debug::Log("[Ads] interstitial not shown (NOADS)");
        return;
    }
    Services::ads().showInterstitial(nullptr);
}

}  // namespace rf
