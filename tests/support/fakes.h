// Recording fakes of the platform services. Each records what the game asked of it, in order,
// and answers as the test sets it up. install() puts a fresh fake in place and returns it; the
// harness's constructor and relaunch() put the desktop services back, so install after those.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services.h"

namespace rf::test {

class FakeAds : public AdProvider {
  public:
    enum class Call { Initialise, Banner, Interstitial, RewardedQuery, Rewarded };
    struct Record {
        Call call;
        bool withCallback = false;  // interstitial and rewarded: a completion was passed
    };

    static std::shared_ptr<FakeAds> install();

    // Answer of isRewardedVideoAvailable().
    bool rewardedAvailable = true;
    // How a rewarded advert ends: at once with `watchedResult`, or only when the test calls
    // complete(). Interstitials always close at once.
    bool completeAtOnce = true;
    bool watchedResult = true;

    const std::vector<Record>& calls() const { return calls_; }
    int count(Call c) const;
    void clearCalls() { calls_.clear(); }

    // Rewarded adverts shown and not yet closed (completeAtOnce false).
    size_t pending() const { return pending_.size(); }
    // Closes the oldest pending rewarded advert; false when none is open.
    bool complete(bool watched);

    void initialise() override;
    void showBanner() override;
    void showInterstitial(std::function<void()> onClosed) override;
    bool isRewardedVideoAvailable() override;
    void showRewardedVideo(std::function<void(bool)> onClosed) override;

  private:
    std::vector<Record> calls_;
    std::vector<std::function<void(bool)>> pending_;
};

class FakeGameService : public GameService {
  public:
    static std::shared_ptr<FakeGameService> install();

    bool signedIn = false;
    bool signInResult = false;  // answered to every signIn, which then also sets signedIn
    int signInCalls = 0;
    int leaderboardCalls = 0;

    bool isSignedIn() override { return signedIn; }
    void signIn(std::function<void(bool)> done) override;
    void showLeaderboard() override { ++leaderboardCalls; }
};

class FakeBrowser : public Browser {
  public:
    static std::shared_ptr<FakeBrowser> install();

    std::vector<std::string> opened;
    void open(const std::string& url) override { opened.push_back(url); }
};

class FakeNetwork : public Network {
  public:
    static std::shared_ptr<FakeNetwork> install();

    Reachability state = Reachability::ViaLocalAreaNetwork;
    int queries = 0;
    Reachability reachability() override {
        ++queries;
        return state;
    }
};

// A tuning table that differs from the shipped variable.csv only in `values` (variable name,
// value), installed as the "variable" resource with the registry emptied so it is read next.
// Call before the scene loads. An unknown name fails the test.
void overrideVariables(std::initializer_list<std::pair<std::string, int>> values);

}  // namespace rf::test
