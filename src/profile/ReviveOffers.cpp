#include "profile/ReviveOffers.h"

#include "data/Config.h"
#include "framework/Debug.h"
#include "frontend/GiftShop.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace rf {

void seeAdGetRevive::RegisterTime() {
    Prefs::SetString(M_ChanceToGetReviveShowCheck::strLoginSeeAdGetReward,
                     Clock::localNow().toGeneralText());
}

void seeAdGetRevive::startADS(bool bRegisterTime) {
    if (bRegisterTime) RegisterTime();
    if (UI* ui = UI::Instance()) ui->OpenNOADBox(bRegisterTime ? 4 : 3, 0);
}

namespace {

// Less than an hour since the stored moment. A stored text the date parser cannot read is
// treated as long past, so a damaged key never hides the offer for good.
bool withinTheHour(const std::string& key, const std::string& text) {
    const auto t = DateTime::parseGeneral(text);
    if (!t) {
        Debug::LogWarning("[M_ChanceToGetReviveShowCheck] " + key + " \"" + text +
                          "\" is not a date");
        return false;
    }
    return Clock::localNow().secondsSince(*t) < 3600.0;
}

}  // namespace

bool M_ChanceToGetReviveShowCheck::shouldShow() {
    const std::string opened = Prefs::GetString("7dayUIOpenTime", "");
    if (!opened.empty() && withinTheHour("7dayUIOpenTime", opened)) return false;
    const bool levelReached = Base::currentLevel >= Config::var(Config::ADForReviveLev);
    const std::string taken = Prefs::GetString(strLoginSeeAdGetReward, "");
    if (taken.empty()) return levelReached;
    if (withinTheHour(strLoginSeeAdGetReward, taken)) return false;
    if (Prefs::GetInt("revivemoney", 0) > kReviveMoneyLimit) return false;
    return levelReached;
}

void M_ChanceToGetReviveShowCheck::awake() {
    Transform* offer = transform().find("AnChanceToGetRevive");
    if (!offer) return;
    offer->gameObject()->setActive(false);
    // The scene that follows a won level goes straight into the next run: no menu, no offer.
    if (mc::go2Next) return;
    // Nor after a hell run: the hell-mode box opens again at this menu.
    if (Prefs::GetInt("crazyStat", 0) >= 1) return;
    if (Transform* seven = transform().find("7day"); seven && seven->gameObject()->activeSelf())
        return;
    if (shouldShow()) offer->gameObject()->setActive(true);
}

void guidRevive::OnClick() {
    if (UI* ui = UI::Instance()) ui->Revive();
    gameObject()->setActive(false);
    Prefs::SetInt("PlayerFirst80PerDie", 1);
}

void guidRevive::offer(float per, int pay) {
    if (Base::GameMode != 0 || per < kShare || Prefs::GetInt("PlayerFirst80PerDie", 0) != 0) return;
    Scene* s = Scene::current();
    GameObject* card = s ? s->findIncludingInactive("reviveGuide") : nullptr;
    if (!card) return;
    for (FirstReviveInit* labels : card->getComponentsInChildren<FirstReviveInit>(true))
        labels->Init(per, pay);
    card->setActive(true);
}

void FirstReviveInit::Init(float per, int pay) {
    if (Text* t = m_per.get()) t->text = std::to_string(static_cast<int>(per)) + "%";
    if (Text* t = m_pay.get()) t->text = "(-" + std::to_string(pay) + ")";
}

void updateSeeAdText::update() {
    if (Text* t = text.get()) {
        t->text = std::to_string(initGiftItem1::ADSLimitCount) + "/" +
                  std::to_string(initGiftItem1::ADSLimitCountMax);
    }
}

}  // namespace rf
