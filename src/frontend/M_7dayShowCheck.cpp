#include "frontend/M_7dayShowCheck.h"

#include "frontend/Activity7day.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "platform/clock.h"
#include "platform/prefs.h"

namespace rf {

void M_7dayShowCheck::start() {
    Base::rewardsTimes = Prefs::GetInt("rewardsTimes", 0);
    Base::lastrewards = Prefs::GetString("lastrewards", "");
    Base::rewardsGot = Prefs::GetInt("rewardsGot", 0);

    const DateTime now = Clock::localNow();
    // A stamp with fewer than five parts (first run, damaged value) counts as another day.
    if (Base::sameDay(Base::lastrewards, now)) return;

    Prefs::SetInt("FailCount", 0);
    Prefs::SetInt("ReviveCount", 0);
    Base::rewardsTimes += 1;
    Prefs::SetInt("rewardsTimes", Base::rewardsTimes);
    Base::lastrewards = Base::dateStamp(now);
    Prefs::SetString("lastrewards", Base::lastrewards);
    Base::rewardsGot = 1;
    Prefs::SetInt("rewardsGot", 1);

    Base::AddUserSprite(kDailySpirit, false);
    if (Base::rewardsTimes == 1) Base::AddRiviveMoney(kFirstLoginReviveMoney);
    // The new day's count shows on the seven-day panel, when the menu is what the player sees.
    // A brand-new player meets the game first; day 1 waits behind the menu's button.
    UI* ui = UI::Instance();
    const bool menu = ui && ui->mainScence && ui->mainScence->activeInHierarchy();
    if (SevenDayPanel* panel = SevenDayPanel::find(); panel && menu && Base::rewardsTimes > 1)
        panel->Open();
}

}  // namespace rf
