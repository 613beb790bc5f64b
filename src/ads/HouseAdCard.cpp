/*
 * Polls the desktop advert provider once per frame and mirrors its state on screen. update()
 * advances the provider, then uses its phase to choose between the loading box and the card, and
 * fills in the card's texts, ring and close control. OnClose() only passes the press to the
 * provider; a later update() hides the card once the phase has changed.
 */
#include "ads/HouseAdCard.h"

#include <string>

#include "framework/SceneHelpers.h"
#include "frontend/LanguageLocalizationManager.h"
#include "frontend/UI.h"
#include "platform/house_adverts.h"
#include "platform/services.h"
#include "platform/time.h"

namespace rf {

namespace {

// Returns the built-in English text when there is no manager or the key is not found. An empty xxx
// selects the lookup without a replacement.
std::string text(const char* key, const char* fallback, const std::string& xxx = {}) {
    LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance();
    if (!loc) return fallback;
    std::string s = xxx.empty() ? loc->GetString(key) : loc->GetString(key, xxx);
    return s == LanguageLocalizationManager::kNotFound ? fallback : s;
}

void setLabel(const Handle<Text>& h, const std::string& s) {
    if (Text* t = h.get()) t->text = s;
}

}  // namespace

HouseAdverts* HouseAdCard::provider() {
    return dynamic_cast<HouseAdverts*>(&Services::ads());
}

// UI's own advert flows use the same box, so it is closed here only if this component opened it,
// and only once per opening.
void HouseAdCard::showLoading(bool on) {
    UI* ui = UI::Instance();
    if (!ui) return;
    if (on) {
        ui->OpenADBox();
        if (Text* t = ui->_textLoadingAds.get()) {
            if (t->text.empty()) t->text = "Loading Ads, please wait ...";
        }
        loadingShown_ = true;
    } else if (loadingShown_) {
        ui->CloseADBox();
        loadingShown_ = false;
    }
}

void HouseAdCard::update() {
    HouseAdverts* ads = provider();
    if (!ads) {
        show(card, false);
        return;
    }
    // Ticked before the phase is read, so this frame draws the state the tick leads to.
    ads->tick(Time::unscaledDeltaTime);
    using Phase = HouseAdverts::Phase;
    const Phase phase = ads->phase();
    // Called in every phase, because the first call outside Loading is what closes the box.
    showLoading(phase == Phase::Loading);
    if (phase == Phase::Loading) {
        if (UI* ui = UI::Instance()) {
            if (Image* circle = ui->_imageLoadingAds.get()) circle->fillAmount = ads->progress();
        }
    }
    const bool showing = phase == Phase::Showing;
    show(card, showing);
    if (!showing) return;

    const bool rewarded = ads->kind() == HouseAdverts::Kind::Rewarded;
    // The promo follows the parity of the advert's serial, so serial 4 shows hell mode and serial
    // 5 the skins, and the choice holds while the serial does.
    const bool hellPromoNow = ads->serial() % 2 == 0;
    show(skinPromo, !hellPromoNow);
    show(hellPromo, hellPromoNow);
    setLabel(title, hellPromoNow ? text("AD_HELL_TITLE", "HELL MODE")
                                 : text("AD_SKIN_TITLE", "NEW SKINS"));
    setLabel(body, hellPromoNow ? text("AD_HELL_TEXT",
                                       "Fifteen stages. One ticket each. How far down can you get?")
                                : text("AD_SKIN_TEXT",
                                       "Twenty balls to collect. Clear levels to unlock them."));
    const std::string secs = std::to_string(ads->secondsLeft());
    setLabel(countdown, rewarded ? text("AD_REWARD_IN", "Reward in XXX s", secs)
                                 : text("AD_CLOSES_IN", "Closes in XXX s", secs));
    if (Image* r = ring.get()) r->fillAmount = ads->progress();
    show(closeButton, ads->closeAvailable());
    setLabel(closeLabel,
             rewarded ? text("AD_SKIP", "SKIP (NO REWARD)") : text("AD_CLOSE", "CLOSE"));
}

void HouseAdCard::OnClose() {
    if (HouseAdverts* ads = provider()) ads->close();
}

}  // namespace rf
