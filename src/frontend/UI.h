// The controller of everything drawn over the tower: screens, HUD counters, dialogs. It grows
// with the screens; the counters here are what the profile refreshes after every change.
#pragma once

#include "framework/SingletonManager.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace rf {

class UI : public SingletonManager<UI> {
public:
    int executionOrder() const override { return 3; }

    Handle<Text> spiritCount;       // menu stamina counter
    Handle<Text> spiritRemainTime;  // countdown to the next stamina point, or "MAX"
    Handle<Text> ReviveCount;       // revive money counter
    Handle<Text> stageText;         // stage label of the play screen
    Handle<Text> hellTickets;       // ticket label of the hell-mode box
    Handle<GameObject> mainScence;  // main menu screen
    Handle<GameObject> gameScence;  // in-run screen
    Handle<GameObject> InfoBox;     // in-run HUD
    Handle<GameObject> HelInfoBox;  // hell-mode HUD
    Handle<class ShopShowControll> shopShowControll;

    void updateDataSpirit();
    void updateRivive();
    void updateDataCurrency();
};

}  // namespace rf
