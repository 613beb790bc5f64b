// Desktop implementations of the platform services.
//   adverts:      headless, every advert completes at once, watched to the end; the window game
//                 installs HouseAdverts (house_adverts.h), which the game draws as a card
//   game service: no sign-in on the desktop (always "not signed in", sign-in answers false)
//   browser:      xdg-open, started without a shell, for http and https addresses only
//   network:      any non-loopback interface that is up counts as a local network
#include "platform/services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/statics.h"

extern char** environ;

namespace rf {

bool isWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

namespace {

class DesktopAds : public AdProvider {
  public:
    void initialise() override {}
    void showBanner() override {}
    void showInterstitial(std::function<void()> onClosed) override {
        if (onClosed) onClosed();
    }
    bool isRewardedVideoAvailable() override { return true; }
    void showRewardedVideo(std::function<void(bool)> onClosed) override {
        if (onClosed) onClosed(true);
    }
};

class DesktopGameService : public GameService {
  public:
    bool isSignedIn() override { return false; }
    void signIn(std::function<void(bool)> done) override {
        if (done) done(false);
    }
    void showLeaderboard() override {
        PlatformLog::info("[GameService] no leaderboard on the desktop");
    }
};

class DesktopBrowser : public Browser {
  public:
    void open(const std::string& url) override {
        // Only web addresses, handed over as one argument: nothing in it can reach a shell.
        if (!isWebAddress(url)) {
            PlatformLog::error("[Browser] refused to open " + url);
            return;
        }
#ifdef __EMSCRIPTEN__
        // The browser build installs its own; a page has no programs to start.
        PlatformLog::error("[Browser] no way to open " + url);
#else
        char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
            PlatformLog::error("[Browser] cannot start xdg-open for " + url);
        }
#endif
    }
};

class DesktopNetwork : public Network {
  public:
    Reachability reachability() override {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
            if (entry.path().filename() == "lo") continue;
            std::ifstream state(entry.path() / "operstate");
            std::string s;
            state >> s;
            if (s == "up") return Reachability::ViaLocalAreaNetwork;
        }
        return Reachability::NotReachable;
    }
};

struct State {
    std::shared_ptr<AdProvider> ads;
    std::shared_ptr<GameService> game;
    std::shared_ptr<Browser> browser;
    std::shared_ptr<Network> network;
};
State& st() {
    static State s;
    return s;
}

}  // namespace

RF_STATIC_RESET(Services::resetStatics)

AdProvider& Services::ads() {
    if (!st().ads) st().ads = std::make_shared<DesktopAds>();
    return *st().ads;
}
GameService& Services::gameService() {
    if (!st().game) st().game = std::make_shared<DesktopGameService>();
    return *st().game;
}
Browser& Services::browser() {
    if (!st().browser) st().browser = std::make_shared<DesktopBrowser>();
    return *st().browser;
}
Network& Services::network() {
    if (!st().network) st().network = std::make_shared<DesktopNetwork>();
    return *st().network;
}
void Services::setAds(std::shared_ptr<AdProvider> p) {
    st().ads = std::move(p);
}
void Services::setGameService(std::shared_ptr<GameService> p) {
    st().game = std::move(p);
}
void Services::setBrowser(std::shared_ptr<Browser> p) {
    st().browser = std::move(p);
}
void Services::setNetwork(std::shared_ptr<Network> p) {
    st().network = std::move(p);
}
void Services::resetStatics() {
    st() = State{};
}

}  // namespace rf
