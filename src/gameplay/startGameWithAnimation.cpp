/*
 * Takes a run from the tap on the play control to the moment play begins. StartAnimation checks
 * and spends what the run costs, sets the mode and theme, and plays the camera clip; update then
 * watches that clip and, at its end, hands over to MainCamera and UI::GamePlay. The isPlay flag
 * links the two by recording that the clip has really begun to move. A small second behaviour
 * dismisses the first-play hint.
 */
#include "gameplay/startGameWithAnimation.h"

#include <algorithm>

#include "data/CSV.h"
#include "data/Config.h"
#include "frontend/LanguageLocalizationManager.h"
#include "frontend/ShopShowControll.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/MainCamera.h"
#include "gameplay/mc.h"
#include "level/colorManager.h"
#include "platform/input.h"
#include "platform/prefs.h"

namespace rf {

bool startGameWithAnimation::starting() const {
    const Animation* a = anim.get();
    return isPlay || (a && a->isPlaying("MainCameraTap"));
}

void startGameWithAnimation::StartAnimation(int GameMode) {
    // While the camera tilts into a run, further taps (the play control under a closing box, a
    // second stage) must not spend a ticket or change the mode of the run being started.
    if (starting()) return;
    UI* ui = UI::Instance();
    mc* ball = mc::Instance();
    if (GameMode >= 1) {
        if (Base::currentTickets < 1) {
            LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance();
            if (ui) ui->MessageBox(loc ? loc->GetString("NOTICKET") : "NOTICKET", "", nullptr);
            return;
        }
        mc::setPrefs("currentTickets", Base::currentTickets - 1);
        const CSV* hell = Config::Instance()->helldata();
        // A stage past the table uses its last row: with 6 rows, counting row 0, stage 9 becomes
        // 5.
        GameMode = std::min(GameMode, hell->getCount() - 1);
        if (ui) {
            if (Text* stage = ui->stageText.get()) {
                stage->text = hell->getString(GameMode, "name");
                stage->gameObject()->setActive(true);
            }
        }
        Base::crazyStat = 1;
        Prefs::SetInt("crazyStat", 1);
    }
    Base::GameMode = GameMode;
    if (ball) {
        if (colorManager* cm = ball->colorSchemen.get()) cm->ChangeThemes();
    }
    if (ui && ui->hellModeBox && ui->hellModeBox->activeSelf()) ui->hellModeBox->setActive(false);
    if (mc::stat != mc::WAITTING) return;
    if (Base::currentSpirit < 1) {
        if (ui) {
            // The callback runs when the box is answered, by which time the UI may be gone, so it
            // holds a handle and not the pointer.
            Handle<UI> box(ui);
            ui->MessageBox("NOSPIRIT", "", [box] {
                if (UI* u = box.get()) {
                    if (ShopShowControll* shop = u->shopShowControll.get()) shop->ShowShop(1);
                }
            });
        }
        return;
    }
    isPlay = false;
    if (Animation* a = anim.get()) a->play("MainCameraTap");
}

void startGameWithAnimation::update() {
    Animation* a = anim.get();
    if (!a || !a->clips.count("MainCameraTap")) return;
    const bool playing = a->isPlaying("MainCameraTap");
    const float t = a->normalizedTime("MainCameraTap");
    if (!playing && !isPlay) return;
    if (t != 0) isPlay = true;
    // The end shows either as a time of 1 or more, or as a time back at 0 after the clip had
    // moved. Without isPlay, the 0 of the very first frame would pass for the end.
    if (t >= 1.0f || (isPlay && t == 0)) {
        isPlay = false;
        if (MainCamera* cam = MainCamera::Instance()) cam->isFolloving = true;
        gameObject()->setActive(false);
        if (UI* ui = UI::Instance()) ui->GamePlay();
    }
}

void RightLeftBeginerDone::update() {
    if (Input::touchCount() > 0 || Input::getMouseButtonDown(0)) OnClick();
}

void RightLeftBeginerDone::OnClick() {
    gameObject()->setActive(false);
    // Base::CreateLevel tests only whether this key exists, so storing it, whatever the value,
    // keeps the hint away.
    Prefs::SetInt("isFirstPlay", 0);
}

}  // namespace rf
