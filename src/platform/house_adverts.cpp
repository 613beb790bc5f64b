/*
 * Runs one advert at a time through a phase machine: a request starts Loading, tick() moves it to
 * Showing, then to CoolDown and back to Idle. One elapsed_ clock serves these phases and restarts
 * at zero at each change. An advert ends through tick() or close(), and both meet in finish(),
 * which hands the stored callback its result. A request outside Idle is answered at once and
 * leaves the running advert untouched.
 */
#include "platform/house_adverts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log.h"

namespace rf {

namespace {
// Frame steps summed in float fall a hair short of whole seconds; a phase ends within this.
constexpr float kSlack = 1e-3f;
// A limit of 5 s counts as reached from about 4.999 s.
bool reached(float elapsed, float limit) {
    return elapsed + kSlack >= limit;
}
}  // namespace

void HouseAdverts::showInterstitial(std::function<void()> onClosed) {
    if (phase_ != Phase::Idle) {
        // Never two adverts back to back: this one is simply not shown.
        PlatformLog::info("[Ads] interstitial skipped, no advert ready");
        if (onClosed) onClosed();
        return;
    }
    onInterstitialClosed_ = std::move(onClosed);
    begin(Kind::Interstitial);
}

void HouseAdverts::showRewardedVideo(std::function<void(bool)> onClosed) {
    if (phase_ != Phase::Idle) {
        PlatformLog::info("[Ads] rewarded advert refused, no advert ready");
        if (onClosed) onClosed(false);
        return;
    }
    onRewardedClosed_ = std::move(onClosed);
    begin(Kind::Rewarded);
}

void HouseAdverts::begin(Kind kind) {
    kind_ = kind;
    phase_ = Phase::Loading;
    elapsed_ = 0.0f;
    // Goes up when loading starts, so a rewarded advert given up before it appears has been
    // counted too.
    ++serial_;
}

void HouseAdverts::tick(float realSeconds) {
    if (phase_ == Phase::Idle || realSeconds <= 0.0f) return;
    elapsed_ += realSeconds;
    switch (phase_) {
        case Phase::Loading:
            if (reached(elapsed_, timing_.loading)) {
                phase_ = Phase::Showing;
                // The overshoot is dropped: loading that ends at 1.2 s starts the card at 0, not
                // 0.2, so one long step cannot eat into the showing time.
                elapsed_ = 0.0f;
            }
            break;
        case Phase::Showing: {
            const float length = kind_ == Kind::Rewarded ? timing_.rewarded : timing_.interstitial;
            if (reached(elapsed_, length)) finish(true);
            break;
        }
        case Phase::CoolDown:
            if (reached(elapsed_, timing_.coolDown)) {
                phase_ = Phase::Idle;
                elapsed_ = 0.0f;
            }
            break;
        case Phase::Idle:
            break;
    }
}

void HouseAdverts::close() {
    // A loading interstitial cannot be given up; it falls through to the next test, which returns.
    if (phase_ == Phase::Loading && kind_ == Kind::Rewarded) {
        finish(false);  // given up while it loaded
        return;
    }
    if (phase_ != Phase::Showing || !closeAvailable()) return;
    const bool watched = kind_ == Kind::Rewarded && reached(elapsed_, timing_.rewarded);
    finish(watched);
}

void HouseAdverts::finish(bool watched) {
    // Copied because kind_ is cleared before the branch that picks the callback.
    const Kind kind = kind_;
    phase_ = Phase::CoolDown;
    kind_ = Kind::None;
    elapsed_ = 0.0f;
    // The callback may ask for the next advert; the state is settled before it runs.
    if (kind == Kind::Rewarded) {
        // Emptied before the call, so one advert cannot report twice. A request made inside the
        // callback finds CoolDown and is refused at once.
        auto cb = std::exchange(onRewardedClosed_, nullptr);
        PlatformLog::info(std::string("[Ads] rewarded advert closed, ") +
                          (watched ? "watched to the end" : "closed early"));
        if (cb) cb(watched);
    } else {
        auto cb = std::exchange(onInterstitialClosed_, nullptr);
        if (cb) cb();
    }
}

int HouseAdverts::secondsLeft() const {
    if (phase_ != Phase::Showing) return 0;
    const float length = kind_ == Kind::Rewarded ? timing_.rewarded : timing_.interstitial;
    // With 5 s to show and 1.9999 s gone, 3.0001 would round up to 4; taking the slack off first
    // gives 3.
    return std::max(0, static_cast<int>(std::ceil(length - elapsed_ - kSlack)));
}

float HouseAdverts::progress() const {
    float length = 0.0f;
    if (phase_ == Phase::Loading) length = timing_.loading;
    if (phase_ == Phase::Showing)
        length = kind_ == Kind::Rewarded ? timing_.rewarded : timing_.interstitial;
    // Idle and CoolDown leave the length at zero, as does a phase timed at zero, and must not
    // reach the division.
    if (length <= 0.0f) return 0.0f;
    return std::clamp(elapsed_ / length, 0.0f, 1.0f);
}

bool HouseAdverts::closeAvailable() const {
    if (phase_ != Phase::Showing) return false;
    return kind_ == Kind::Rewarded || reached(elapsed_, timing_.interstitialClose);
}

}  // namespace rf
