#include "profile/TiliUpdate.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "data/Config.h"
#include "framework/Debug.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/game_object.h"
#include "platform/prefs.h"

// Every text here is produced and parsed in the invariant form (DateTime's clock text and plain
// decimal numbers), so there is no thread culture to switch before reading or writing them.

namespace rf {

namespace {

// The start of the running period from the store. "null" (or an absent key) starts a period now.
// The clock text is written only here, so one that does not parse comes from a damaged store: it
// is reported and replaced by a fresh period, which also means the warning is given once.
DateTime readPeriodStart() {
    const std::string text = Prefs::GetString(TiliUpdate::kClockKey, TiliUpdate::kFull);
    if (text != TiliUpdate::kFull) {
        if (auto parsed = DateTime::parseClockText(text)) return *parsed;
        Debug::LogWarning("[TiliUpdate] damaged LastSpiritAddTime \"" + text +
                          "\", the regeneration period starts again");
    }
    const DateTime now = Clock::localNow();
    Prefs::SetString(TiliUpdate::kClockKey, now.toClockText());
    return now;
}

// Whole seconds from `from` to `to`, truncated toward zero and held inside int.
int wholeSecondsBetween(const DateTime& from, const DateTime& to) {
    const int64_t s = (to.ticks - from.ticks) / DateTime::kTicksPerSecond;
    return static_cast<int>(std::clamp<int64_t>(s, INT_MIN, INT_MAX));
}

void showText(const Handle<Text>& h, const std::string& s) {
    if (Text* t = h.get()) {
        t->text = s;
        t->gameObject()->setActive(true);
    }
}

}  // namespace

void TiliUpdate::awake() {
    _timeLastAdd = readPeriodStart();
    if (Prefs::HasKey("currentSpirit")) Base::currentSpirit = Base::storedCount("currentSpirit");
}

void TiliUpdate::update() {
    const int period = Config::var(Config::RespiritTime);
    const int max = Config::var(Config::SpiritMax);

    // A restart may leave a charge larger than the stamina in memory only; the store holds the
    // true value.
    if (Base::currentSpirit <= 1) Base::currentSpirit = Base::storedCount("currentSpirit");

    if (Base::currentSpirit >= max) {
        showText(timeText, "MAX");
        Prefs::SetString(kClockKey, kFull);
    } else if (period < 1) {
        // Without a period the clock cannot run (a damaged variable table); the count still shows.
        if (!warnedNoPeriod_) {
            Debug::LogWarning("[TiliUpdate] RespiritTime " + std::to_string(period) +
                              " is not a period, stamina does not regenerate");
            warnedNoPeriod_ = true;
        }
    } else {
        _timeLastAdd = readPeriodStart();
        const DateTime now = Clock::localNow();
        // A start in the future (device clock moved back) counts as no time at all.
        int elapsed = wholeSecondsBetween(_timeLastAdd, now);
        if (elapsed < 1) elapsed = 0;

        const int remain = period - elapsed;
        const int minutes = remain > -60 ? remain / 60 : 0;
        const int seconds = remain % 60 > 0 ? remain % 60 : 0;

        bool wasEmpty = false;
        if (elapsed > period) {
            // A capped grant never adds more than SpiritMax, so a longer absence is the same
            // grant; the bound keeps the sum inside int after years away.
            const int points = std::min(elapsed / period, std::max(max, 0));
            const mc* ball = mc::Instance();
            wasEmpty = Base::currentSpirit == 0 && ball && !ball->isActive;
            Base::AddUserSprite(points, true);
            // The leftover seconds beyond the whole periods are dropped: the next period starts
            // now.
            _timeLastAdd = now;
            Prefs::SetString(kClockKey, now.toClockText());
        }

        char countdown[32];
        std::snprintf(countdown, sizeof countdown, "%02d:%02d", minutes, seconds);
        showText(timeText, countdown);

        // The player ran dry on the fail panel; the point just earned pays for the next try.
        if (wasEmpty) {
            if (mc* ball = mc::Instance()) ball->Restart();
        }
    }

    if (Text* t = countText.get()) t->text = std::to_string(Base::currentSpirit);
}

}  // namespace rf
