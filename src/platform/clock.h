// The local clock. DateTime counts 100-nanosecond ticks since 0001-01-01 00:00:00 local time, the
// unit the game's fixed dates are written in. Tests install a FixedClock and move it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rf {

struct DateTime {
    int64_t ticks = 0;

    static constexpr int64_t kTicksPerSecond = 10'000'000;

    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0);
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    DateTime date() const;  // midnight of the same day

    DateTime addSeconds(double s) const {
        return {ticks + static_cast<int64_t>(s * static_cast<double>(kTicksPerSecond))};
    }
    // Seconds from `earlier` to this moment (negative when `earlier` is later).
    double secondsSince(const DateTime& earlier) const {
        return static_cast<double>(ticks - earlier.ticks) / static_cast<double>(kTicksPerSecond);
    }

    // "yyyy-MM-dd   HH:mm:ss" (three spaces), the invariant-culture clock text of the profile.
    std::string toClockText() const;
    // Exact parse of the clock text; nothing when the text is not in that form or not a date.
    static std::optional<DateTime> parseClockText(const std::string& text);
    // The platform's default date-and-time text ("MM/dd/yyyy HH:mm:ss", invariant culture).
    std::string toGeneralText() const;
    // The general date parser: the default text, the clock text, ISO 8601 ("yyyy-MM-ddTHH:mm:ss")
    // and a date alone. Nothing when none of them fits.
    static std::optional<DateTime> parseGeneral(const std::string& text);

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;

    // The clock game code reads. Defaults to the system's local time.
    static const Clock& current();
    static void setCurrent(std::shared_ptr<Clock> clock);
    static DateTime localNow() { return current().now(); }
    static void resetStatics();
};

class SystemClock : public Clock {
  public:
    DateTime now() const override;
};

class FixedClock : public Clock {
  public:
    explicit FixedClock(DateTime t) : now_(t) {}
    DateTime now() const override { return now_; }
    void set(DateTime t) { now_ = t; }
    void advanceSeconds(double s) { now_ = now_.addSeconds(s); }
    void advanceDays(int days) { now_ = now_.addSeconds(86400.0 * days); }

  private:
    DateTime now_;
};

}  // namespace rf
