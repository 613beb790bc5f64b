// Pause, the back key, leaving a run or the game, and the local leaderboard and privacy cards.
#include "frontend/UI.h"

#include "framework/InternalUtil.h"
#include "framework/SceneHelpers.h"
#include "frontend/PlayerText.h"
#include "frontend/ShopShowControll.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/statics.h"
#include "platform/time.h"

namespace rf {

RF_STATIC_RESET([] { UI::dataJustDeleted = false; })

namespace {

bool soundOn() {
    return !Prefs::HasKey("soundsOn") || Prefs::GetInt("soundsOn", 1) == 1;
}
bool vibrationOn() {
    return !Prefs::HasKey("vibrateOn") || Prefs::GetInt("vibrateOn", 1) == 1;
}

}  // namespace

void UI::PauseGame() {
    if (paused_ || mc::stat != mc::PLAYING) return;
    paused_ = true;
    pausedFrom_ = mc::stat;
    // The run state is parked as the skin box does, so the tower ignores swipes behind the card.
    mc::statbak = mc::stat;
    mc::stat = mc::ADING;
    pausedTimeScale_ = Time::timeScale > 0 ? Time::timeScale : 1.0f;
    Time::timeScale = 0;
    refreshPauseToggles();
    show(pauseBox, true);
    playClick();
}

void UI::ResumeGame() {
    if (!paused_) return;
    paused_ = false;
    show(pauseBox, false);
    mc::stat = static_cast<mc::userstat>(pausedFrom_);
    Time::timeScale = pausedTimeScale_;
    playClick();
}

void UI::RestartFromPause() {
    if (!paused_) return;
    ResumeGame();
    if (mc* ball = _mc.get()) ball->Restart();
}

void UI::AskQuitRun() {
    Handle<UI> self(this);
    MessageBoxYes_No(
        "QUIT_RUN", "",
        [self] {
            UI* u = self.get();
            if (!u) return;
            u->CloseMessageBox(0);
            u->paused_ = false;
            Time::timeScale = u->pausedTimeScale_;
            // Back to the menu: no stamina is charged and no advert shows; the level stays as
            // it was before the run.
            mc::stat = mc::WAITTING;
            mc::score = 0;
            mc::go2Next = false;
            Base::GameMode = 0;
            u->gameObject()->scene().reload();
        },
        [self] {
            if (UI* u = self.get()) u->CloseMessageBox(0);
        },
        -1);
}

void UI::AskQuitGame() {
    Handle<UI> self(this);
    MessageBoxYes_No(
        "QUIT_GAME", "", [] { AppEvents::requestQuit(); },
        [self] {
            if (UI* u = self.get()) u->CloseMessageBox(0);
        },
        -1);
}

void UI::Back() {
    // The topmost box first: the message box (Back means No or OK), then the cards.
    if (shown(messagebox)) {
        if (messageboxType == 1) {
            if (Button* no = messageNo.get()) no->click();
        } else {
            CloseMessageBox(0);
        }
        return;
    }
    if (paused_) {
        ResumeGame();
        return;
    }
    if (shown(privacyBox)) return ClosePrivacyBox();
    if (shown(leaderboardBox)) return CloseLeaderboardBox();
    if (shown(settingBox)) return CloseNewSettingBox();
    if (shown(hellModeBox)) return closeHellModeBox();
    if (GameObject* host = secondFuncBox.get()) {
        for (Transform* child : host->transform().children()) {
            if (child->gameObject()->activeSelf()) {
                CloseSkinBox();
                return;
            }
        }
    }
    if (mc::stat == mc::PLAYING) return PauseGame();
    if (mc::stat == mc::WAITTING && shown(mainScence)) return AskQuitGame();
}

void UI::refreshPauseToggles() {
    show(pauseSoundOff, !soundOn());
    show(pauseVibrateOff, !vibrationOn());
}

void UI::OpenLeaderboardBox() {
    show(leaderboardBox, true);
    playClick();
}

void UI::CloseLeaderboardBox() {
    show(leaderboardBox, false);
    playClick();
}

void UI::OpenPrivacyBox() {
    show(privacyBox, true);
    playClick();
}

void UI::ClosePrivacyBox() {
    show(privacyBox, false);
    playClick();
}

void UI::AskDeleteData() {
    Handle<UI> self(this);
    MessageBoxYes_No(
        "DELETE_DATA_CONFIRM", "",
        [self] {
            if (UI* u = self.get()) {
                u->CloseMessageBox(0);
                u->DeleteAllData();
            }
        },
        [self] {
            if (UI* u = self.get()) u->CloseMessageBox(0);
        },
        -1);
}

void UI::DeleteAllData() {
    Prefs::DeleteAll();
    // The statics are the profile's working copies: read them again from the now empty store,
    // so nothing of the old profile survives the reload.
    if (Base* base = Base::Instance()) base->GetBaseData();
    Base::GameMode = 0;
    mc::score = 0;
    mc::go2Next = false;
    mc::stat = mc::WAITTING;
    Time::timeScale = 1.0f;
    paused_ = false;
    AudioListener::volume = 1.0f;
    Base::vibrateOn = 1;
    dataJustDeleted = true;
    gameObject()->scene().reload();
}

}  // namespace rf
