/*
 * Puts recording fakes behind Services and rewrites the variable table for tests. A test keeps the
 * pointer that install() returns, so it can set answers beforehand and read the records
 * afterwards. Advert callbacks run inside the call itself, except rewarded ones with
 * completeAtOnce off, which wait in pending_ until complete() takes them in order.
 */
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "data/Config.h"
#include "platform/resources.h"

namespace rf::test {

std::shared_ptr<FakeAds> FakeAds::install() {
    auto fake = std::make_shared<FakeAds>();
    Services::setAds(fake);
    return fake;
}

int FakeAds::count(Call c) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [c](const Record& r) { return r.call == c; }));
}

bool FakeAds::complete(bool watched) {
    if (pending_.empty()) return false;
    // Taken out first: the completion may ask for another advert.
    std::function<void(bool)> done = std::move(pending_.front());
    // With the entry already erased, an advert requested from inside the callback joins the end of
    // the queue and stays pending.
    pending_.erase(pending_.begin());
    // An advert shown without a callback still counts as closed, so the result is true.
    if (done) done(watched);
    return true;
}

void FakeAds::initialise() {
    calls_.push_back({Call::Initialise});
}

void FakeAds::showBanner() {
    calls_.push_back({Call::Banner});
}

void FakeAds::showInterstitial(std::function<void()> onClosed) {
    calls_.push_back({Call::Interstitial, static_cast<bool>(onClosed)});
    if (onClosed) onClosed();
}

bool FakeAds::isRewardedVideoAvailable() {
    calls_.push_back({Call::RewardedQuery});
    return rewardedAvailable;
}

void FakeAds::showRewardedVideo(std::function<void(bool)> onClosed) {
    // The flag is read before onClosed is moved into the queue below.
    calls_.push_back({Call::Rewarded, static_cast<bool>(onClosed)});
    if (completeAtOnce) {
        if (onClosed) onClosed(watchedResult);
    } else {
        pending_.push_back(std::move(onClosed));
    }
}

std::shared_ptr<FakeGameService> FakeGameService::install() {
    auto fake = std::make_shared<FakeGameService>();
    Services::setGameService(fake);
    return fake;
}

void FakeGameService::signIn(std::function<void(bool)> done) {
    ++signInCalls;
    // Set before the callback, so code that asks isSignedIn() from there sees the new state; a
    // refused sign-in also clears an earlier one.
    signedIn = signInResult;
    if (done) done(signInResult);
}

std::shared_ptr<FakeBrowser> FakeBrowser::install() {
    auto fake = std::make_shared<FakeBrowser>();
    Services::setBrowser(fake);
    return fake;
}

std::shared_ptr<FakeNetwork> FakeNetwork::install() {
    auto fake = std::make_shared<FakeNetwork>();
    Services::setNetwork(fake);
    return fake;
}

void overrideVariables(std::initializer_list<std::pair<std::string, int>> values) {
    const std::optional<std::string> shipped = Resources::loadText("variable");
    // On failure this leaves only this function, with no override installed.
    ASSERT_TRUE(shipped.has_value()) << "variable.csv is not packaged";
    std::vector<std::string> lines;
    std::istringstream in(*shipped);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (const auto& [name, value] : values) {
        bool found = false;
        for (std::string& line : lines) {
            const size_t first = line.find(',');
            // The whole first field must match, so "speed" leaves "speedMax" alone. There is no
            // break, so repeated rows all change.
            if (first == std::string::npos || line.substr(0, first) != name) continue;
            const size_t second = line.find(',', first + 1);
            // Only the second field is replaced: with value 9, "speed,5,note" becomes
            // "speed,9,note", and "speed,5" becomes "speed,9".
            line = name + "," + std::to_string(value) +
                   (second == std::string::npos ? "" : line.substr(second));
            found = true;
        }
        EXPECT_TRUE(found) << "no variable " << name << " in variable.csv";
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    Resources::overrideText("variable", text);
    Config::resetStatics();
}

}  // namespace rf::test
