// The advert flows of the UI controller: a request for a reward type, and the grant applied
// when the advert box closes.
#include "ads/Adverts.h"
#include "data/Config.h"
#include "framework/Debug.h"
#include "frontend/LanguageLocalizationManager.h"
#include "frontend/PlayerText.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace rf {

void UI::OpenNOADBox(int type, int param) {
    ADTYPE = type;
    ADPARAM = param;
    ADRESULT = 0;
    AdProvider& ads = Services::ads();
    const bool noAds = Adverts::noAds();
    Debug::Log("[UI] advert requested, type " + std::to_string(type) + (noAds ? " (NOADS)" : ""));
    if (type >= 1 && type <= 5) {
        // Adverts are never offered back to back: while none is ready the player is told so,
        // and nothing is granted.
        if (!ads.isRewardedVideoAvailable()) {
            ADTYPE = 0;
            CloseADBox();
            LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance();
            MessageBox(
                loc ? loc->GetString("AD_NOT_READY") : "Ad not ready. Please try again later.",
                "AD NOT READY", nullptr);
            return;
        }
        if (Text* t = _textLoadingAds.get()) t->text = "Loading Ads, please wait ...";
        if (Image* i = _imageLoadingAds.get()) i->fillAmount = 1.0f;
        // Rewards need an advert that reports whether it was watched to the end; its completion
        // records the reward before the box closes, and an advert cut short grants nothing.
        Handle<UI> self(this);
        ads.showRewardedVideo([self, type](bool watched) {
            UI* ui = self.get();
            if (!ui || ui->ADTYPE != type) return;  // the scene moved on, or another request won
            if (watched) ui->ADRESULT = type;
            ui->CloseNOADBox();
        });
        return;
    }
    if (Text* t = _textLoadingAds.get()) t->text = playerText("LOADING_ADS");
    if (Image* i = _imageLoadingAds.get()) i->fillAmount = 1.0f;
    // A player who bought "no ads" sees no interstitial at all, not one that is then hidden.
    Adverts::interstitial();
    if (noAds) {
        ADRESULT = 0;
        CloseADBox();
    }
}

void UI::CloseNOADBox() {
    const int r = ADRESULT;
    mc* ball = mc::Instance();
    switch (r) {
        case 1:
            Base::AddUserSprite(Config::var(Config::ADForSpirit), false);
            if (ball) ball->picMove("spirit");
            break;
        case 2:
            Base::AddRiviveMoney(Config::var(Config::ADForRevive));
            if (ball) ball->picMove("revivemoney");
            Prefs::SetInt("ADReviveUseCount", Prefs::GetInt("ADReviveUseCount", 0) + 1);
            break;
        case 4:
            Base::AddRiviveMoney(3);
            if (ball) ball->picMove("revivemoney");
            break;
        case 5:
            Base::AddHellTicket(1);
            if (ball) ball->picMove("ticket");
            break;
        default:
            break;
    }
    ADRESULT = 0;
    ADTYPE = 0;
    CloseADBox();
    if (mc::stat != mc::DEAD) return;
    if (r == 2) {
        _reviveMoneyCount = Prefs::GetInt("ReviveCount", 0) + 1;
        if (Base::currentReverseMoney >= _reviveMoneyCount) {
            CloseGiftBox();
            Revive();
        }
    } else if (r == 3) {
        // The advert was the price of this revive.
        CloseGiftBox();
        playClick();
        mc* m = _mc.get();
        if (!m) m = mc::Instance();
        if (m) m->Revive(false);
    }
}

void UI::OpenADBox() {
    if (GameObject* b = ADBox.get()) b->setActive(true);
}

void UI::CloseADBox() {
    if (GameObject* b = ADBox.get()) b->setActive(false);
}

void UI::seeADGetTickets() {
    OpenNOADBox(5, 0);
}

}  // namespace rf
