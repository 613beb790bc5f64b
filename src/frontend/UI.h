// The controller of everything drawn over the tower: the main menu and in-run screens, the HUD
// counters, the level progress bar, the message box (plain and Yes/No), the settings box, the
// host of the secondary boxes, the skin show and skin-chance boxes, the hell-mode box and the
// advert box. Most operations are bound to buttons in the scene; the rest are called by the run
// flow, scoring, skins, the shop and the advert flows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/SingletonManager.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace rf {

class mc;
class ShopShowControll;
class addGiftItem;

namespace UI_Callback {
// The parameterless callback of dialogs; the controller only stores and invokes it.
using Click = std::function<void()>;
}  // namespace UI_Callback

class UI : public SingletonManager<UI> {
  public:
    using Click = UI_Callback::Click;

    int executionOrder() const override { return 3; }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // ---- state -------------------------------------------------------------------------
    int messageboxType = 0;  // 0 plain box shown, 1 Yes/No box shown
    Click _callback;         // plain box callback, invoked once when the box closes
    int _reviveMoneyCount = 0;
    float skinTipTime = 0.0f;
    int ADTYPE = 0;    // reward type of the advert in progress; 0 = none
    int ADPARAM = 0;   // parameter passed through with the request (0 = none)
    int ADRESULT = 0;  // reward type to grant when the advert box closes
    Handle<Text> _textLoadingAds;
    Handle<Image> _imageLoadingAds;
    Color colorStart = Color::hex(0xffd166);
    Color colorEnd = Color::hex(0xef476f);

    // ---- screens -----------------------------------------------------------------------
    Handle<GameObject> mainScence;
    Handle<GameObject> gameScence;
    Handle<GameObject> MM;
    Handle<GameObject> InfoBox;
    Handle<GameObject> HelInfoBox;
    Handle<GameObject> secondFuncBox;
    // ---- dialogs -----------------------------------------------------------------------
    Handle<GameObject> settingBox;
    Handle<GameObject> skinBox;
    Handle<GameObject> ADBox;
    Handle<GameObject> hellModeBox;
    Handle<GameObject> skinChanceBox;
    Handle<GameObject> skillInfoBox;
    Handle<GameObject> ShopBox;
    // ---- message box -------------------------------------------------------------------
    Handle<GameObject> messagebox;
    Handle<Text> messageText;
    Handle<Text> messageTitle;
    Handle<Button> messageYes;
    Handle<Button> messageNo;
    Handle<GameObject> messageClose;
    Handle<GameObject> messageBG;
    Handle<Image> messageICON;
    // ---- HUD ---------------------------------------------------------------------------
    Handle<Text> spiritCount;
    Handle<Text> spiritRemainTime;
    Handle<Text> ReviveCount;
    Handle<Text> reviveCountText;
    Handle<Text> stageText;
    Handle<Text> hellTickets;
    Handle<Text> HELLCURRENTTEXT;
    Handle<Text> HELLREMAINTEXT;
    Handle<GameObject> skinTip;
    Handle<Image> skinIcon;
    Handle<Text> skinText;
    // ---- settings ----------------------------------------------------------------------
    Handle<GameObject> soundButton;
    Handle<GameObject> shopButton;
    Handle<GameObject> storeButton;
    Handle<GameObject> soundoff;
    Handle<GameObject> vibrateoff;
    // ---- skin show box -----------------------------------------------------------------
    Handle<Text> SKINSSHOWTEXT;
    Handle<Text> SKINSSHOWTRATEEXT;
    Handle<GameObject> SKINSSHOWTBAR;
    Handle<Image> SKINSSHOWTBARIMG;
    std::vector<Handle<GameObject>> SKINSLIST;
    std::vector<Handle<GameObject>> SKINSHOWLIST;
    std::vector<Handle<GameObject>> SKINHIDELIST;
    // ---- other -------------------------------------------------------------------------
    Handle<Text> shopTitle;
    Handle<Animator> skinsComingSoon;
    Handle<AudioSource> click;
    std::vector<SpriteRef> icons;
    std::vector<SpriteRef> UIIMGS;
    Handle<ShopShowControll> shopShowControll;
    Handle<addGiftItem> _giftShop;
    Handle<mc> _mc;
    std::string privacyPolicyUrl;  // a setting; opened by the privacy control

    // ---- operations --------------------------------------------------------------------
    void Play();
    void GamePlay();
    void showMainMenu();
    void SettingsClicked();
    void OpenNewSettingBox();
    void CloseNewSettingBox();
    void SoundsClicked();
    void VibrateClicked();
    void ShopClicked();
    void ShowGC();
    void openad(const std::string& link);
    void MessageBox(const std::string& text, const std::string& title, Click callback);
    void MessageBoxYes_No(const std::string& text, const std::string& title, Click yesCallback,
                          Click noCallback, int iconid);
    void CloseMessageBox(int ctype);
    void updateDataSpirit();
    void updateRivive();
    void updateDataCurrency();
    void ShowRevive(float fPerCompelete);
    void ShowReviveGuild(float fPerCompelete);
    void Revive(bool instance = false);
    static DateTime toDataTime(const std::string& text);  // clock text; now when it does not parse
    static std::string toString(const DateTime& t);
    void OpenSecondBox();
    void CloseSecondBox();
    void CloseSecondBoxChild();
    void OpenSkinBox();
    void CloseSkinBox();
    void OpenGiftBox(int type);
    void CloseGiftBox(int type = 0);
    void OpenResourceBox(int type);
    void CloseRsourceBox();
    void UpdateSkinBox();
    void showSkin(int skinid, int now, int need, const std::string& text);
    void closeSkinShow();
    void showSkinChance();
    void closeSkinChance();
    void showSkillInfoBox();
    void closeSkillInfoBox();
    void showHellModeBox();
    void closeHellModeBox();
    void hideBanner() {}
    void showBanner() {}
    void StartRateUs() { ++rateUsRequests; }
    void ShowRateUs() {}
    void updateDataCoin() {}
    void updateDataCrown() {}
    void updateDataVip() {}
    void showNoads() {}
    void closeNoads() {}
    int rateUsRequests = 0;  // how often the run flow asked for the rate prompt

    // ---- pause, leaving, local boards (frontend/UI_pause.cpp) ----------------------------
    Handle<GameObject> pauseBox;                        // the pause card
    Handle<GameObject> leaderboardBox;                  // the local leaderboard card
    Handle<GameObject> privacyBox;                      // the privacy card
    Handle<GameObject> pauseSoundOff, pauseVibrateOff;  // "off" markers of the pause card's toggles
    bool isPaused() const { return paused_; }
    // Freezes a run in play (the ball, the tower, the clocks) and shows the pause card.
    void PauseGame();
    void ResumeGame();
    // From the pause card: a new try of the level (as the fail panel's restart), or back to the
    // menu after a Yes/No question.
    void RestartFromPause();
    void AskQuitRun();
    // Escape / Back on the menu: asks, then quits the game.
    void AskQuitGame();
    // The back key: closes the topmost box, else pauses a run, else asks to quit on the menu.
    void Back();
    void OpenLeaderboardBox();
    void CloseLeaderboardBox();
    void OpenPrivacyBox();
    void ClosePrivacyBox();
    // Asks, then deletes everything the game stored and starts again from a fresh profile.
    void AskDeleteData();
    void DeleteAllData();
    // Set by a wipe; the next canvas tells the player the data is gone (it outlives the reload).
    static inline bool dataJustDeleted = false;
    void refreshPauseToggles();

    // ---- adverts (ads/UI_ads.cpp) ------------------------------------------------------
    void OpenNOADBox(int type, int param);
    void CloseNOADBox();
    void OpenADBox();
    void CloseADBox();
    void seeADGetTickets();

  private:
    void playClick();
    bool paused_ = false;
    int pausedFrom_ = 0;  // the run state (mc::userstat) parked while paused
    float pausedTimeScale_ = 1.0f;

    bool pausedForBox_ = false;        // a Yes/No box opened mid-run holds the run's time
    float timeScaleBeforeBox_ = 1.0f;  // restored when that box closes
};

}  // namespace rf
