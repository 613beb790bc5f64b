// The desktop's house adverts: loading, showing with a countdown, the close control, the reward
// only for an advert shown to its end, and the cool-down that keeps adverts apart.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/house_adverts.h"

namespace rf {
namespace {

using Phase = HouseAdverts::Phase;

// Ticks `seconds` in steps of a frame.
void run(HouseAdverts& ads, float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i)
        ads.tick(1.0f / 60.0f);
}

struct RewardedCase {
    const char* name;
    float closeAfter;          // seconds after the card appears; < 0 = never pressed
    std::optional<bool> want;  // reported outcome, none = not closed yet
};

class HouseRewarded : public ::testing::TestWithParam<RewardedCase> {};

TEST_P(HouseRewarded, OnlyAnAdvertShownToTheEndIsWatched) {
    const RewardedCase& c = GetParam();
    HouseAdverts ads;
    std::optional<bool> outcome;
    int calls = 0;
    ads.showRewardedVideo([&](bool watched) {
        outcome = watched;
        ++calls;
    });
    EXPECT_EQ(ads.phase(), Phase::Loading);
    EXPECT_FALSE(ads.closeAvailable());
    run(ads, ads.timing().loading);
    ASSERT_EQ(ads.phase(), Phase::Showing);
    EXPECT_EQ(ads.secondsLeft(), 15);
    EXPECT_TRUE(ads.closeAvailable());  // a rewarded advert may be left at any time
    if (c.closeAfter >= 0) {
        run(ads, c.closeAfter);
        ads.close();
    } else {
        run(ads, 14.0f);
        EXPECT_EQ(ads.secondsLeft(), 1);
        EXPECT_FALSE(outcome.has_value());
        run(ads, 1.05f);
    }
    EXPECT_EQ(outcome, c.want);
    EXPECT_EQ(calls, c.want ? 1 : 0);
    EXPECT_EQ(ads.phase(), Phase::CoolDown);
}

INSTANTIATE_TEST_SUITE_P(Cases, HouseRewarded,
                         ::testing::Values(RewardedCase{"ToTheEnd", -1, true},
                                           RewardedCase{"ClosedAtOnce", 0.0f, false},
                                           RewardedCase{"ClosedOneSecondShort", 14.0f, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(HouseAdverts, GivingUpWhileItLoadsGrantsNothing) {
    HouseAdverts ads;
    std::optional<bool> outcome;
    ads.showRewardedVideo([&](bool watched) { outcome = watched; });
    run(ads, 0.5f);
    ads.close();
    EXPECT_EQ(outcome, false);
}

TEST(HouseAdverts, InterstitialClosesAfterTwoSecondsOrByItselfAfterFive) {
    for (bool press : {true, false}) {
        HouseAdverts ads;
        int closed = 0;
        ads.showInterstitial([&] { ++closed; });
        run(ads, ads.timing().loading);
        ASSERT_EQ(ads.phase(), Phase::Showing);
        EXPECT_EQ(ads.secondsLeft(), 5);
        run(ads, 1.9f);
        EXPECT_FALSE(ads.closeAvailable());
        ads.close();  // no close control yet: nothing happens
        EXPECT_EQ(ads.phase(), Phase::Showing);
        run(ads, 0.2f);
        EXPECT_TRUE(ads.closeAvailable());
        if (press) {
            ads.close();
        } else {
            run(ads, 3.0f);
        }
        EXPECT_EQ(closed, 1) << (press ? "pressed" : "ran out");
        EXPECT_EQ(ads.phase(), Phase::CoolDown);
    }
}

TEST(HouseAdverts, NothingIsShownDuringTheCoolDownOrWhileAnotherShows) {
    HouseAdverts ads;
    ads.showRewardedVideo([](bool) {});
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    int skipped = 0;
    ads.showInterstitial([&] { ++skipped; });  // another advert is up: skipped, closed at once
    EXPECT_EQ(skipped, 1);
    run(ads, ads.timing().loading + ads.timing().rewarded + 0.05f);
    ASSERT_EQ(ads.phase(), Phase::CoolDown);

    std::optional<bool> refused;
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    ads.showRewardedVideo([&](bool watched) { refused = watched; });
    EXPECT_EQ(refused, false);
    EXPECT_EQ(ads.phase(), Phase::CoolDown);

    run(ads, ads.timing().coolDown);
    EXPECT_EQ(ads.phase(), Phase::Idle);
    EXPECT_TRUE(ads.isRewardedVideoAvailable());
}

TEST(HouseAdverts, TheNextAdvertMayBeAskedForFromTheClosingCallback) {
    HouseAdverts ads({.coolDown = 0.0f});
    int shown = 0;
    ads.showInterstitial([&] {
        ++shown;
        ads.showInterstitial(nullptr);  // still cooling down: skipped, never recursive
    });
    run(ads, ads.timing().loading + ads.timing().interstitial + 0.05f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ads.serial(), 1);
}

}  // namespace
}  // namespace rf
