// The revive offers around the fail panel and the menu: the advert revive and the hourly
// revive-money advert (seeAdGetRevive), the decision whether the hourly offer shows
// (M_ChanceToGetReviveShowCheck), the guided revive (guidRevive), the labels of a revive offer
// panel (FirstReviveInit) and the advert limit counter (updateSeeAdText).
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace rf {

class seeAdGetRevive : public Behaviour {
  public:
    void onClick(bool bRegisterTime) { startADS(bRegisterTime); }
    // With the time flag: remembers the moment and asks for the revive-money advert (type 4);
    // without it: the free advert revive (type 3).
    void startADS(bool bRegisterTime);
    static void RegisterTime();
};

class M_ChanceToGetReviveShowCheck : public Behaviour {
  public:
    inline static const std::string strLoginSeeAdGetReward = "LoginSeeAdGetReward_Time";
    static constexpr int kReviveMoneyLimit = 22;  // above it the offer waits, once it was taken

    void awake() override;
    // The decision alone, for the menu and for tests: true when the offer should show now.
    static bool shouldShow();
};

// The guided revive: the first death ever at 80 % of a level or more offers a revive on a card
// of its own ("reviveGuide", over the fail panel) until it has been used once.
// The component sits on the card that holds the button, which OnClick hides.
class guidRevive : public Behaviour {
  public:
    static constexpr float kShare = 80.0f;
    void OnClick();
    // Shows the card for a death at `per` percent with the revive price `pay`, when it applies.
    static void offer(float per, int pay);
};

class FirstReviveInit : public Behaviour {
  public:
    Handle<Text> m_per;
    Handle<Text> m_pay;
    void Init(float per, int pay);
};

class updateSeeAdText : public Behaviour {
  public:
    Handle<Text> text;
    void update() override;
};

}  // namespace rf
