// A profile of fuzzed keys and values (the game's own keys, any values of any type), then one
// level played by the bot: the load, the menu and a run must survive whatever the store holds.
#include <cstdint>
#include <memory>
#include <string>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/GameSession.h"
#include "fuzz_support.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

// The order is part of the input format, because a key is chosen by its index here. The bot seed
// written by make_seeds relies on 0 for currentLevel, 2 for currentSpirit and 38 (0x26) for
// LastSpiritAddTime, so inserting a key before those changes what the seed sets.
const char* const kKeys[] = {"currentLevel",
                             "currentDepth",
                             "currentSpirit",
                             "currentCoin",
                             "currentDiamond",
                             "currentCrown",
                             "revivemoney",
                             "currentTickets",
                             "vip",
                             "inifiteSpirite",
                             "inifiteRevive",
                             "NoAds",
                             "vibrateOn",
                             "soundsOn",
                             "crazyStat",
                             "currentSkin",
                             "strSkin",
                             "strMaterial",
                             "strShopData",
                             "strHellData",
                             "testedSkinStat",
                             "testSkinLevel",
                             "firstTime",
                             "lastTime",
                             "startTime",
                             "loginDays",
                             "rewardsTimes",
                             "rewardsGot",
                             "lastrewards",
                             "bestScore",
                             "sessionsCount",
                             "currentObjectLevel",
                             "FailCount",
                             "ReviveCount",
                             "BoostCount",
                             "FlashCount",
                             "GotPumpinCount",
                             "isFirstPlay",
                             "LastSpiritAddTime",
                             "LastDieTime",
                             "LoginSeeAdGetReward_Time",
                             "currentLanguage",
                             "2018.11.7GiftTimePass",
                             "2018.11.7GiftShowFlag",
                             "2018.11.8GiftUIHasShow"};
// Must stay at 256 or below: Input::small() draws one byte, so later keys could not be reached.
constexpr int kKeyCount = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rf::PlatformLog::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rf::FreshProfile profile;
    rf::fuzz::Input in(data, size);
    // Each pass reads a key byte, a type byte and a value. Input that ends inside a record still
    // gives a whole one, since missing bytes read as 0 and missing text as an empty string.
    for (int n = 0; n < 48 && !in.empty(); ++n) {
        const std::string key = kKeys[in.small(kKeyCount)];
        // The type is drawn independently of the key, so a key can hold a value of a type the game
        // does not expect there.
        switch (in.small(3)) {
            case 0:
                rf::Prefs::SetInt(key, in.int32());
                break;
            case 1:
                // Dividing an integer gives fractions, such as 96 becoming 1.5, and the result is
                // always finite.
                rf::Prefs::SetFloat(key, static_cast<float>(in.int32()) / 64.0f);
                break;
            default:
                rf::Prefs::SetString(key, in.text());
                break;
        }
    }
    // Started only after the writes above, so that loading meets the fuzzed profile. The fixed
    // seed leaves the input as the source of variation.
    auto session = rf::startGameSession({.seed = 7});
    session->setPlayer(std::make_unique<rf::Autoplay>());
    rf::LevelTracker tracker(60 * 40);
    // Ends at the first report or when the tracker calls the run stuck, and after 3000 steps at
    // the latest. Observing after each step lets the tracker see the frame just played.
    for (int f = 0; f < 60 * 50 && tracker.reports().empty() && !tracker.stuck(); ++f) {
        session->step();
        tracker.observe();
    }
    return 0;
}
