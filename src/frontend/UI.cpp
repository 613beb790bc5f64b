/*
 * Turns app events and clicks into visible panels, saved settings, sound volume and pause state.
 * The shop panels share a second box: OpenSecondBox hides the menu and the box's children, and
 * CloseSecondBox brings the menu back only while mc::stat is WAITTING. One message box serves both
 * notices and yes/no questions, one at a time; a question asked mid-run sets Time::timeScale to 0
 * until CloseMessageBox or onDestroy restores it. Balances and settings live in Base and Prefs,
 * and the methods here copy them to the screen.
 */
#include "frontend/UI.h"
#include "framework/SceneHelpers.h"

#include "data/Config.h"
#include "framework/InternalUtil.h"
#include "framework/PerformanceRecoder.h"
#include "frontend/LanguageLocalizationManager.h"
#include "frontend/PlayerText.h"
#include "frontend/ShopShowControll.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "level/colorManager.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/time.h"
#include "profile/ReviveOffers.h"

namespace rf {

namespace {
// A setting that was never saved counts as on, so a new profile starts with sound and vibration. A
// saved value other than 1 counts as off.
bool isOn(const char* key) {
    return !Prefs::HasKey(key) || Prefs::GetInt(key, 1) == 1;
}
}  // namespace

void UI::playClick() {
    if (AudioSource* c = click.get()) c->play();
}

void UI::awake() {
    if (GameObject* box = ADBox.get()) {
        if (Transform* t = box->transform().find("revive2/ADLOAD"))
            _textLoadingAds = t->gameObject()->getComponent<Text>();
        if (Transform* t = box->transform().find("revive2/CIRCLE"))
            _imageLoadingAds = t->gameObject()->getComponent<Image>();
    }
    // Fit the canvas: match the height on screens wider than the reference, else the width.
    if (auto* scaler = gameObject()->getComponent<CanvasScaler>()) {
        // With a 1920x1080 reference, a 2400x1080 screen gives w = 1.25 and h = 1, so the height
        // is matched. Equal ratios choose the width, which makes no difference because both scales
        // are then the same.
        const float w = static_cast<float>(Screen::width) / scaler->referenceResolution.x;
        const float h = static_cast<float>(Screen::height) / scaler->referenceResolution.y;
        scaler->matchWidthOrHeight = w > h ? 1.0f : 0.0f;
    }
}

void UI::start() {
    Services::ads().showBanner();
    AudioListener::volume = isOn("soundsOn") ? 1.0f : 0.0f;
    Base::vibrateOn = isOn("vibrateOn") ? 1 : 0;
    Base::crazyStat = Prefs::GetInt("crazyStat", 0);
    // A saved request to open the hell mode box at the next start. It is cleared in Base and in
    // Prefs, so that it is acted on once and not at every start.
    if (Base::crazyStat >= 1) {
        showHellModeBox();
        Base::crazyStat = 0;
        Prefs::SetInt("crazyStat", 0);
    }
    // Said once per launch: a profile repaired after damage, or one that cannot be saved.
    const std::string notice = Prefs::current().takeNotice();
    if (!notice.empty()) {
        LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance();
        MessageBox(loc ? loc->GetString(notice) : notice, "", nullptr);
    }
}

void UI::onDestroy() {
    // A reload while a mid-run question is open must not leave the next scene frozen.
    if (pausedForBox_) Time::timeScale = timeScaleBeforeBox_;
    pausedForBox_ = false;
}

void UI::update() {
    PerformanceSection timing("UI");
    for (AppEvent e : AppEvents::take()) {
        switch (e) {
            case AppEvent::Back:
                Back();
                break;
            case AppEvent::PauseKey:
                paused_ ? ResumeGame() : PauseGame();
                break;
            case AppEvent::FocusLost:
                PauseGame();
                break;
        }
    }
    // The window's own focus pause gives the old time scale back when focus returns; a paused
    // run stays frozen until the player resumes it.
    if (paused_) Time::timeScale = 0;
    mc* ball = mc::Instance();
    Base* base = Base::Instance();
    if (ball && base) {
        const int n = static_cast<int>(base->platforms.size());
        // The last platform's id is n - 1, so reaching it fills the bar: id 5 of 11 platforms
        // gives 0.5. With one platform or none the division is avoided and the bar stays empty.
        const float fill =
            n > 1 ? static_cast<float>(ball->currentPlayformId) / static_cast<float>(n - 1) : 0.0f;
        if (Image* bar = ball->progression.get()) {
            bar->fillAmount = fill;
            bar->color = lerp(colorStart, colorEnd, fill);
        }
    }
    // The tip's time runs only while the tip is up; at zero or below, the tip is hidden in the
    // same frame.
    if (shown(skinTip)) {
        skinTipTime -= Time::deltaTime;
        if (skinTipTime <= 0) show(skinTip, false);
    }
    // The restart control is held back for a while after its menu appears. The time runs only
    // while the menu is up and the control is still hidden.
    if (ball && shown(ball->restartMenu) && ball->restartBTN && !ball->restartBTN->activeSelf()) {
        ball->restartBTNTime -= Time::deltaTime;
        if (ball->restartBTNTime <= 0) show(ball->restartBTN, true);
    }
}

void UI::Play() {
    showWidget(stageText, false);
    if (shown(settingBox)) show(settingBox, false);
}

void UI::GamePlay() {
    mc* ball = mc::Instance();
    if (Base::GameMode >= 1 && ball) {
        if (colorManager* cm = ball->colorSchemen.get()) cm->ChangeThemes();
    }
    // Has to come before the hiding below: while the game is still WAITTING, CloseSecondBox shows
    // mainScence and MM, which would otherwise stay over the run.
    CloseSecondBox();
    show(mainScence, false);
    show(InfoBox, true);
    show(MM, false);
    if (ball) ball->isGameStarted = true;
    if (Base* base = Base::Instance()) base->StartGame();
}

void UI::showMainMenu() {
    show(mainScence, true);
}

void UI::SettingsClicked() {
    // What is on screen serves as the toggle's state: if the sound button is visible the shop
    // controls replace it, otherwise it replaces them.
    GameObject* sound = soundButton.get();
    if (sound && sound->activeInHierarchy()) {
        show(soundButton, false);
        show(shopButton, true);
        show(storeButton, true);
    } else {
        show(soundButton, true);
        show(shopButton, false);
        show(storeButton, false);
    }
    playClick();
}

void UI::OpenNewSettingBox() {
    // Missing settings are first stored as on. Further down, the stored values are reduced to 0 or
    // 1, with anything other than 1 becoming 0, the same reading as isOn gives.
    if (!Prefs::HasKey("vibrateOn")) Prefs::SetInt("vibrateOn", 1);
    if (!Prefs::HasKey("soundsOn")) Prefs::SetInt("soundsOn", 1);
    const int s = Prefs::GetInt("soundsOn", 1);
    // The soundoff and vibrateoff objects mark the off state, so they are shown when the setting
    // is not 1.
    show(soundoff, s != 1);
    Prefs::SetInt("soundsOn", s == 1 ? 1 : 0);
    AudioListener::volume = s == 1 ? 1.0f : 0.0f;
    const int v = Prefs::GetInt("vibrateOn", 1);
    show(vibrateoff, v != 1);
    Prefs::SetInt("vibrateOn", v == 1 ? 1 : 0);
    show(settingBox, true);
    playClick();
}

void UI::CloseNewSettingBox() {
    show(settingBox, false);
    playClick();
}

void UI::SoundsClicked() {
    const bool on = isOn("soundsOn");
    const bool now = !on;
    Prefs::SetInt("soundsOn", now ? 1 : 0);
    AudioListener::volume = now ? 1.0f : 0.0f;
    show(soundoff, !now);
    // The click is played only after switching on, when the volume has already been raised and it
    // can be heard.
    if (now) playClick();
}

void UI::VibrateClicked() {
    const bool on = isOn("vibrateOn");
    const bool now = !on;
    Prefs::SetInt("vibrateOn", now ? 1 : 0);
    Base::vibrateOn = now ? 1 : 0;
    playClick();
    show(vibrateoff, !now);
    // Switching vibration on is confirmed by a vibration; switching it off is silent apart from
    // the click.
    if (now) {
        if (InternalUtil* util = InternalUtil::Instance()) util->vibrate_start(20, 0, -1);
    }
}

void UI::ShopClicked() {
    if (Animator* a = skinsComingSoon.get()) a->play("Base Layer.comingSoon");
}

void UI::ShowGC() {
    // Without a signed-in game service (a desktop, no network) the board kept in the profile
    // shows instead, so the control always does something.
    GameService& service = Services::gameService();
    if (service.isSignedIn()) {
        service.showLeaderboard();
        playClick();
    } else {
        OpenLeaderboardBox();
    }
}

void UI::openad(const std::string& link) {
    Services::browser().open(link);
}

void UI::MessageBox(const std::string& text, const std::string& title, Click callback) {
    // A box that is already open stays as it is: the new request is dropped together with its
    // callback and is not queued for later.
    if (shown(messagebox)) return;
    // Type 0 is a notice, which CloseMessageBox closes for any argument; type 1, a question,
    // refuses the argument 1.
    messageboxType = 0;
    showWidget(messageICON, false);
    show(messageBG, true);
    showWidget(messageYes, false);
    showWidget(messageNo, false);
    show(messageClose, true);
    if (Text* t = messageText.get()) t->text = shownText(text);
    // CloseMessageBox hides the title, so a box opened without one does not show the title of the
    // box before it.
    if (!title.empty()) {
        if (Text* t = messageTitle.get()) {
            t->text = shownText(title);
            t->gameObject()->setActive(true);
        }
    }
    show(messagebox, true);
    // Kept until CloseMessageBox runs it. A notice without a callback leaves the stored one alone.
    if (callback) _callback = std::move(callback);
}

// Asks a question with two buttons. Unlike MessageBox, the answers are bound straight to the
// buttons and not stored in _callback, and nothing here closes the box after an answer, so that is
// left to the callbacks or to other listeners.
void UI::MessageBoxYes_No(const std::string& text, const std::string& title, Click yesCallback,
                          Click noCallback, int iconid) {
    if (shown(messagebox)) return;
    messageboxType = 1;
    show(messageBG, false);
    show(messageClose, false);
    if (Text* t = messageText.get()) t->text = shownText(text);
    if (Image* icon = messageICON.get()) {
        icon->gameObject()->setActive(iconid >= 0);
        if (iconid >= 0) {
            // An id past the end falls back to the first icon: with 4 icons, 7 becomes 0. With no
            // icons at all, the sprite is left as it was.
            if (iconid > static_cast<int>(icons.size()) - 1) iconid = 0;
            if (static_cast<size_t>(iconid) < icons.size())
                icon->sprite = icons[static_cast<size_t>(iconid)];
        }
    }
    auto bind = [](const Handle<Button>& h, Click cb, const char* label) {
        Button* b = h.get();
        if (!b) return;
        // The buttons are reused for every question, so the answers of the previous one must go
        // first, or a press would run them as well.
        b->removeAllListeners();
        if (cb) b->addListener(std::move(cb));
        b->gameObject()->setActive(true);
        if (Transform* c = b->transform().child(0)) {
            if (auto* t = c->gameObject()->getComponent<Text>()) t->text = playerText(label);
        }
    };
    // A question asked mid-run (a skin won from pumpkin materials) holds the run until it is
    // answered: the box takes the steering, so the ball must not fall on meanwhile.
    if (mc::stat == mc::PLAYING && !pausedForBox_) {
        pausedForBox_ = true;
        timeScaleBeforeBox_ = Time::timeScale;
        Time::timeScale = 0.0f;
    }
    bind(messageYes, std::move(yesCallback), "YES");
    bind(messageNo, std::move(noCallback), "NO");
    if (!title.empty()) {
        if (Text* t = messageTitle.get()) {
            t->text = shownText(title);
            t->gameObject()->setActive(true);
        }
    }
    show(messagebox, true);
}

void UI::CloseMessageBox(int ctype) {
    // A question cannot be dismissed with ctype 1; another value is needed to close it.
    if (ctype == 1 && messageboxType == 1) return;
    showWidget(messageTitle, false);
    show(messagebox, false);
    // The time scale is restored before the callback runs, so a callback that pauses the game or
    // asks a new question starts from the run's own scale.
    if (pausedForBox_) {
        pausedForBox_ = false;
        Time::timeScale = timeScaleBeforeBox_;
    }
    if (_callback) {
        // The callback is moved out and cleared before the call. The box is already hidden by
        // then, so the callback may open another one, and that box's callback is neither lost nor
        // run early.
        Click cb = std::move(_callback);
        _callback = nullptr;
        cb();
    }
}

void UI::updateDataSpirit() {
    if (Text* t = spiritCount.get()) {
        t->text = std::to_string(Base::currentSpirit);
        // At or above the maximum, the remaining time gives way to the MAX text. Below it, the
        // text is not touched here.
        if (Base::currentSpirit >= Config::var(Config::SpiritMax)) {
            if (Text* r = spiritRemainTime.get()) r->text = playerText("MAX");
        }
        if (!t->gameObject()->activeSelf()) t->gameObject()->setActive(true);
    }
}

void UI::updateRivive() {
    if (Text* t = ReviveCount.get()) t->text = std::to_string(Base::currentReverseMoney);
}

void UI::updateDataCurrency() {
    updateDataSpirit();
    updateRivive();
}

DateTime UI::toDataTime(const std::string& text) {
    // Text that cannot be parsed counts as the current local time, so callers get a usable date
    // for the "null" placeholder too.
    if (auto t = DateTime::parseClockText(text)) return *t;
    return Clock::localNow();
}

std::string UI::toString(const DateTime& t) {
    return t.toClockText();
}

void UI::ShowRevive(float fPerCompelete) {
    // The number shown is one more than the saved count: nothing saved gives x1, a saved 3 gives
    // x4. The saved count itself is not changed here.
    _reviveMoneyCount = Prefs::GetInt("ReviveCount", 0) + 1;
    if (Text* t = reviveCountText.get()) t->text = "x" + std::to_string(_reviveMoneyCount);
    guidRevive::offer(fPerCompelete, _reviveMoneyCount);
    // The time is stored only while none is recorded, so further deaths keep the earlier one until
    // the key is reset to "null".
    if (Prefs::GetString("LastDieTime", "null") == "null") {
        Prefs::SetString("LastDieTime", toString(Clock::localNow()));
    }
}

void UI::ShowReviveGuild(float /*fPerCompelete*/) {
    _reviveMoneyCount = Prefs::GetInt("ReviveCount", 0) + 1;
}

void UI::Revive(bool /*instance*/) {
    playClick();
    mc* ball = _mc.get();
    // The handle set in the scene comes first; the global instance is used only when that handle
    // is empty.
    if (!ball) ball = mc::Instance();
    if (ball) ball->Revive();
}

void UI::CloseSecondBoxChild() {
    if (GameObject* host = secondFuncBox.get()) {
        // Only the children are switched off; the host object keeps its own state, so a panel can
        // be activated in it right afterwards.
        for (Transform* c : host->transform().children())
            c->gameObject()->setActive(false);
    }
}

// Clears the screen for a panel of the second box. Callers activate their panel after this call,
// because a panel activated earlier would be switched off with the other children.
void UI::OpenSecondBox() {
    show(MM, false);
    show(mainScence, false);
    CloseSecondBoxChild();
    playClick();
}

void UI::CloseSecondBox() {
    CloseSecondBoxChild();
    // Back on the menu its panel comes back too: OpenSecondBox hid it, and the play control
    // lives on it.
    if (mc::stat == mc::WAITTING) {
        show(mainScence, true);
        show(MM, true);
    }
}

void UI::OpenSkinBox() {
    if (ShopShowControll* shop = shopShowControll.get()) shop->ShowGift();
    playClick();
}

void UI::CloseSkinBox() {
    if (mc::stat == mc::WAITTING) {
        show(mainScence, true);
        hideBanner();
    }
    CloseSecondBox();
    playClick();
}

void UI::OpenGiftBox(int /*type*/) {
    if (Text* t = shopTitle.get()) t->text = playerText("SHOP");
    OpenSecondBox();
    playClick();
}

void UI::CloseGiftBox(int /*type*/) {
    if (mc::stat == mc::WAITTING) {
        show(mainScence, true);
        hideBanner();
    }
    CloseSecondBox();
    // The shop window is closed explicitly as well, so it goes away even if it is not a child of
    // the second box.
    if (ShopShowControll* shop = shopShowControll.get()) shop->Close();
    playClick();
}

void UI::OpenResourceBox(int type) {
    OpenSecondBox();
    // ShowShop calls OpenSecondBox again; repeating it ends in the same state, since ShowShop
    // activates its window last.
    if (ShopShowControll* shop = shopShowControll.get()) shop->ShowShop(type);
    playClick();
}

void UI::CloseRsourceBox() {
    if (mc::stat == mc::WAITTING) {
        show(mainScence, true);
        hideBanner();
    }
    CloseSecondBox();
}

void UI::UpdateSkinBox() {
    show(skinBox, false);
}

void UI::showSkin(int skinid, int now, int need, const std::string& text) {
    // The state is parked in statbak and closeSkinShow puts it back, so the two calls must pair
    // up: a second showSkin in between would park ADING as the state to return to.
    mc::statbak = mc::stat;
    mc::stat = mc::ADING;
    if (Text* t = SKINSSHOWTRATEEXT.get())
        t->text = std::to_string(now) + "/" + std::to_string(need);
    if (Text* t = SKINSSHOWTEXT.get()) t->text = shownText(text);
    // 5 of 20 fills a quarter of the bar. A need of 0 must not reach the division; when both
    // numbers are 0, the bar is hidden altogether.
    if (Image* bar = SKINSSHOWTBARIMG.get())
        bar->fillAmount = need != 0 ? static_cast<float>(now) / static_cast<float>(need) : 0.0f;
    show(SKINSSHOWTBAR, !(now == 0 && need == 0));
    // Shows the one picture whose index is skinid; an id outside the list hides them all.
    for (size_t i = 0; i < SKINSLIST.size(); ++i)
        show(SKINSLIST[i], static_cast<int>(i) == skinid);
    for (auto& h : SKINHIDELIST)
        show(h, false);
    for (auto& h : SKINSHOWLIST)
        show(h, true);
    playClick();
}

void UI::closeSkinShow() {
    // Restored first, because the test below decides by the restored state whether the game view
    // stays: it is hidden unless a run is going on or has just ended in death.
    mc::stat = mc::statbak;
    for (auto& h : SKINHIDELIST)
        show(h, true);
    for (auto& h : SKINSHOWLIST)
        show(h, false);
    if (mc::stat != mc::PLAYING && mc::stat != mc::DEAD) show(gameScence, false);
    show(mainScence, false);
    playClick();
}

void UI::showSkinChance() {
    // The trial and its level go both to Base, for this session, and to Prefs, so that they
    // outlast a restart.
    Base::testedSkinStat = 1;
    Base::testSkinLevel = Base::currentLevel;
    Prefs::SetInt("testedSkinStat", 1);
    Prefs::SetInt("testSkinLevel", Base::currentLevel);
    show(skinChanceBox, true);
}

void UI::closeSkinChance() {
    show(skinChanceBox, false);
}
void UI::showSkillInfoBox() {
    show(skillInfoBox, true);
}
void UI::closeSkillInfoBox() {
    show(skillInfoBox, false);
}

void UI::showHellModeBox() {
    // Adding 1LL makes the sum a long long, so the largest level cannot overflow. A currentLevel
    // of 18 gives 19 and is refused; 19 gives 20 and opens the box.
    if (Base::currentLevel + 1LL <= 19) {
        MessageBox("NEED PASS LEVEL 20", "", nullptr);
        return;
    }
    // The tickets are read from storage again just before they are shown, so the text does not
    // depend on an older value in Base.
    Base::currentTickets = Base::storedCount("currentTickets", 3);
    if (Text* t = hellTickets.get()) t->text = "x" + std::to_string(Base::currentTickets);
    show(hellModeBox, true);
}

void UI::closeHellModeBox() {
    show(hellModeBox, false);
}

}  // namespace rf
