// The timed gift offer: fifteen minutes of time on screen, summed over every launch and saved
// every frame, with reminders at 300 s and 600 s, a close control after 5 s, and an end at 900 s
// or once its packs (shop counters 12 and 18) were obtained. It sells its two packs from the gift
// table's offer-only rows.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace rf {

class TimeCountDownShowGift : public Behaviour {
  public:
    static constexpr const char* kTimePass = "2018.11.7GiftTimePass";
    static constexpr const char* kTimeOut300 = "2018.11.7GiftTimeOut_300";
    static constexpr const char* kTimeOut600 = "2018.11.7GiftTimeOut_600";
    static constexpr const char* kShowFlag = "2018.11.7GiftShowFlag";
    static constexpr const char* kTimeOut = "2018.11.7GiftTimeOut";
    static constexpr int kPackA = 12;  // shop counters of the offer's packs
    static constexpr int kPackB = 18;

    float nTimePass = 0.0f;  // seconds shown so far, over every launch
    float fLimit = 900.0f;
    float fLimit1 = 300.0f;
    float fLimit2 = 600.0f;
    Handle<GameObject> _close;
    Handle<Text> timeLeft;
    Handle<Text> timeLeft2;
    Handle<Text> timeLeft3;

    void start() override;
    void update() override;
    void ExeEvent();

    // Buys the offer's own row of pack `nid` (category 4 in the gift table); false when the
    // player cannot pay or the table has no such row. The offer ends with the next frame.
    bool buyPack(int nid);
    // "00:14:59" for 899 s left.
    static std::string clockText(int seconds);
    // True while the offer has time left and its packs are not obtained.
    static bool running();
};

// The menu's side of the offer: its button (with the time left) while the offer runs, and the
// offer opened by itself at the first menu of a launch once "2018.11.8GiftUIHasShow" is set.
class GiftOfferLauncher : public Behaviour {
  public:
    Handle<GameObject> offer;        // the offer panel (carries TimeCountDownShowGift)
    Handle<GameObject> offerButton;  // the menu's button
    Handle<Text> offerButtonTime;

    void start() override;
    void update() override;
    void OpenOffer();
    void CloseOffer();
    static bool unlocked();

    inline static bool shownThisLaunch = false;
    static void resetStatics() { shownThisLaunch = false; }
};

// Keeps its object hidden until a fixed calendar date (2019-08-26 20:44:01 local time).
class datecheck : public Behaviour {
  public:
    static constexpr long long kOpensAfterTicks = 637024490410000000LL;
    void start() override;
};

}  // namespace rf
