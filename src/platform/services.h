// The platform services the game calls but does not own: the advert mediation package, the game
// service (sign-in and leaderboard), the system browser and network reachability. Each has a
// desktop implementation and a recording fake for tests; the game reaches the installed one
// through Services.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rf {

class AdProvider {
  public:
    virtual ~AdProvider() = default;
    virtual void initialise() = 0;
    // A banner at the bottom of the screen, full screen width; never hidden by the game.
    virtual void showBanner() = 0;
    // A full-screen advert when one is loaded; `onClosed` (may be empty) runs when it closes.
    virtual void showInterstitial(std::function<void()> onClosed) = 0;
    virtual bool isRewardedVideoAvailable() = 0;
    // Runs `onClosed(watchedToTheEnd)` once when the advert closes.
    virtual void showRewardedVideo(std::function<void(bool)> onClosed) = 0;
};

class GameService {
  public:
    virtual ~GameService() = default;
    virtual bool isSignedIn() = 0;
    virtual void signIn(std::function<void(bool)> done) = 0;
    virtual void showLeaderboard() = 0;
};

class Browser {
  public:
    virtual ~Browser() = default;
    virtual void open(const std::string& url) = 0;
};

// True for the addresses a Browser opens: http and https only (never javascript:, file: or data:).
bool isWebAddress(const std::string& url);

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Network {
  public:
    virtual ~Network() = default;
    virtual Reachability reachability() = 0;
};

class Services {
  public:
    static AdProvider& ads();
    static GameService& gameService();
    static Browser& browser();
    static Network& network();
    static void setAds(std::shared_ptr<AdProvider> p);
    static void setGameService(std::shared_ptr<GameService> p);
    static void setBrowser(std::shared_ptr<Browser> p);
    static void setNetwork(std::shared_ptr<Network> p);
    static void resetStatics();  // back to the desktop implementations
};

}  // namespace rf
