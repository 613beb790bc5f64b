/*
 * Runs a timed offer whose elapsed seconds are kept in Prefs, so the countdown goes on where it
 * stopped. TimeCountDownShowGift advances the time, raises a flag at two marks and records the
 * end; GiftOfferLauncher reads the same saved state to show the menu button and to open the offer
 * by itself once a launch. A separate component, datecheck, hides its object up to a fixed local
 * time.
 */
#include "frontend/TimeCountDownShowGift.h"

#include <cstdio>

#include "frontend/GiftShop.h"
#include "frontend/LanguageLocalizationManager.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "platform/time.h"

namespace rf {

namespace {

void setAll(TimeCountDownShowGift& g, const std::string& s) {
    for (Handle<Text>* h : {&g.timeLeft, &g.timeLeft2, &g.timeLeft3}) {
        if (Text* t = h->get()) t->text = s;
    }
}

// One of the two packs is enough to end the offer.
bool packsObtained() {
    return Base::shopDatas[TimeCountDownShowGift::kPackA] > 0 ||
           Base::shopDatas[TimeCountDownShowGift::kPackB] >= 1;
}

}  // namespace

std::string TimeCountDownShowGift::clockText(int seconds) {
    // Negative time reads as 00:00:00. As an example of the split, 3725 s gives 01:02:05.
    if (seconds < 0) seconds = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buf;
}

bool TimeCountDownShowGift::running() {
    // An offer past its time that never saw its end frame is shown once more: it ends at once.
    return Prefs::GetInt(kTimeOut, 0) == 0 && !packsObtained();
}

void TimeCountDownShowGift::start() {
    nTimePass = Prefs::GetFloat(kTimePass, 0.0f);
    // Hidden at first even when more than 5 s are already saved; the next update then shows it
    // again, since it tests the total and not the time since this opening.
    if (GameObject* c = _close.get()) c->setActive(false);
}

void TimeCountDownShowGift::update() {
    nTimePass += Time::deltaTime;
    Prefs::SetFloat(kTimePass, nTimePass);
    if (nTimePass > 5.0f) {
        if (GameObject* c = _close.get(); c && !c->activeSelf()) c->setActive(true);
    }
    // The saved flag makes a mark fire once over all launches: the first frame past 300 s sets
    // both keys, and the next frame finds kTimeOut300 at 1 and skips the branch.
    if (nTimePass > fLimit1 && nTimePass < fLimit2 && Prefs::GetInt(kTimeOut300, 0) == 0) {
        Prefs::SetInt(kShowFlag, 1);
        Prefs::SetInt(kTimeOut300, 1);
    } else if (nTimePass >= fLimit2 && nTimePass < fLimit && Prefs::GetInt(kTimeOut600, 0) == 0) {
        Prefs::SetInt(kShowFlag, 1);
        Prefs::SetInt(kTimeOut600, 1);
    }
    // The return keeps the clock from overwriting the closing text that ExeEvent has just set.
    if (nTimePass > fLimit || packsObtained()) {
        ExeEvent();
        return;
    }
    // The cast drops the fraction: 0.5 s into the offer, 899.5 shows as 00:14:59.
    setAll(*this, clockText(static_cast<int>(fLimit - nTimePass)));
}

void TimeCountDownShowGift::ExeEvent() {
    LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance();
    std::string last = loc ? loc->GetString("THE_LAST_CHANCE") : "The last chance";
    // The table answers a missing key with a marker text, which must not be shown to the player.
    if (last == LanguageLocalizationManager::kNotFound) last = "The last chance";
    setAll(*this, last);
    gameObject()->setActive(false);
    Prefs::SetInt(kShowFlag, 1);
    // From here on running() is false, so the launcher hides its button and OpenOffer does
    // nothing.
    Prefs::SetInt(kTimeOut, 1);
}

bool TimeCountDownShowGift::buyPack(int nid) {
    GiftShopConfig* table = GiftShopConfig::instance();
    if (!table) return false;
    const GiftItemConfigInstanceCSV* pack = nullptr;
    for (const auto& row : table->_Gifts) {
        // The search does not stop at the first match, so the last matching row is the one sold.
        if (row.nID == nid && row.nType == 4) pack = &row;
    }
    if (!pack) return false;
    // Payment comes first: when it fails, no items are granted and no shop counter is set.
    if (!initGiftItem1::pay(pack->money)) {
        if (UI* ui = UI::Instance()) {
            LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance();
            ui->MessageBox(loc ? loc->GetString("NOT_ENOUGH_CROWNS") : "Not enough crowns", "",
                           nullptr);
        }
        return false;
    }
    initGiftItem1::getItems(pack->item._typecounts, false);
    Base::setShopData(pack->nID, 1);
    if (UI* ui = UI::Instance()) ui->updateDataCurrency();
    return true;
}

RF_STATIC_RESET(GiftOfferLauncher::resetStatics)

bool GiftOfferLauncher::unlocked() {
    return Prefs::GetInt("2018.11.8GiftUIHasShow", 0) == 1;
}

void GiftOfferLauncher::start() {
    if (shownThisLaunch || !unlocked() || !TimeCountDownShowGift::running()) return;
    UI* ui = UI::Instance();
    const bool menu = ui && ui->mainScence && ui->mainScence->activeInHierarchy();
    if (!menu) return;
    // Never over a box the player has in front of them (the seven-day panel, the hell box); it
    // opens at a later menu of this launch instead.
    Scene& s = gameObject()->scene();
    if (GameObject* seven = s.findIncludingInactive("7day"); seven && seven->activeSelf()) return;
    if (ui->hellModeBox && ui->hellModeBox->activeSelf()) return;
    // The once-a-launch offer goes first; the hourly offer comes back at the next menu.
    if (GameObject* hourly = s.findIncludingInactive("AnChanceToGetRevive"))
        hourly->setActive(false);
    // Set only once every check has passed, so a menu blocked by another box does not use up this
    // launch's opening.
    shownThisLaunch = true;
    OpenOffer();
}

void GiftOfferLauncher::update() {
    const bool on = unlocked() && TimeCountDownShowGift::running();
    if (GameObject* b = offerButton.get(); b && b->activeSelf() != on) b->setActive(on);
    if (on) {
        if (Text* t = offerButtonTime.get()) {
            // The 900 has to match TimeCountDownShowGift::fLimit, or the button and the panel
            // would show different times.
            t->text = TimeCountDownShowGift::clockText(
                static_cast<int>(900.0f - Prefs::GetFloat(TimeCountDownShowGift::kTimePass, 0.0f)));
        }
    }
}

void GiftOfferLauncher::OpenOffer() {
    if (!TimeCountDownShowGift::running()) return;
    if (GameObject* o = offer.get()) o->setActive(true);
}

void GiftOfferLauncher::CloseOffer() {
    if (GameObject* o = offer.get()) o->setActive(false);
}

void datecheck::start() {
    // Tested once, at start: an object hidden here is not shown again by this component when the
    // moment passes.
    if (Clock::localNow().ticks <= kOpensAfterTicks) gameObject()->setActive(false);
}

}  // namespace rf
