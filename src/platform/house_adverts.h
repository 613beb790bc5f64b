// The desktop's advert provider. There is no advert network on the desktop, so it behaves like
// one with the game's own house adverts: each advert loads for a moment, then shows for a fixed
// time with a countdown, and a short cool-down follows before the next one can be shown. The
// game draws the card from phase(), secondsLeft() and closeAvailable(), ticks the provider once
// per frame with real time, and sends the card's close control to close().
//
//   interstitial  ~5 s; the close control appears after 2 s; the callback runs when it closes
//   rewarded      ~15 s; closable at any time, but only an advert shown to the end reports true
//   cool-down     no advert is shown: interstitials are skipped (their callback runs at once),
//                 isRewardedVideoAvailable() is false and a rewarded request reports false
#pragma once

#include <functional>

#include "platform/services.h"

namespace rf {

struct HouseAdvertTiming {
    float loading = 1.0f;            // seconds before the card appears
    float interstitial = 5.0f;       // seconds an interstitial shows
    float interstitialClose = 2.0f;  // seconds into an interstitial before it may be closed
    float rewarded = 15.0f;          // seconds a rewarded advert must show to earn its reward
    float coolDown = 6.0f;           // seconds after an advert closes before the next one
};

class HouseAdverts : public AdProvider {
  public:
    enum class Kind { None, Interstitial, Rewarded };
    enum class Phase { Idle, Loading, Showing, CoolDown };

    explicit HouseAdverts(HouseAdvertTiming timing = {}) : timing_(timing) {}

    void initialise() override {}
    void showBanner() override {}
    void showInterstitial(std::function<void()> onClosed) override;
    bool isRewardedVideoAvailable() override { return phase_ == Phase::Idle; }
    void showRewardedVideo(std::function<void(bool)> onClosed) override;

    // Advances the advert by `realSeconds`; an advert shown to its end closes here.
    void tick(float realSeconds);
    // The card's close control. Ends an interstitial once closeAvailable(); ends a rewarded
    // advert at any time, reporting it as not watched unless it had already run to the end.
    void close();

    Phase phase() const { return phase_; }
    Kind kind() const { return kind_; }
    // Whole seconds the card still shows (rounded up); 0 outside Showing.
    int secondsLeft() const;
    // Fraction of the loading or showing time gone, 0..1 (the card's progress ring).
    float progress() const;
    bool closeAvailable() const;
    // Counts adverts shown since start-up; the game picks its promo from it.
    int serial() const { return serial_; }
    const HouseAdvertTiming& timing() const { return timing_; }

  private:
    void begin(Kind kind);
    void finish(bool watched);

    HouseAdvertTiming timing_;
    Phase phase_ = Phase::Idle;
    Kind kind_ = Kind::None;
    float elapsed_ = 0.0f;  // seconds in the current phase
    int serial_ = 0;
    std::function<void()> onInterstitialClosed_;
    std::function<void(bool)> onRewardedClosed_;
};

}  // namespace rf
