/*
 * Converts between calendar fields, text and a single tick count, and hands out the process-wide
 * clock. Dates pass through a day number: fromParts turns a date into days and then ticks, and the
 * field readers split the ticks again. The parsers walk the string with one position that small
 * helpers move forward, and check the date before calling fromParts, which checks nothing itself.
 * The installed clock sits in one function-local pointer, filled with the system clock on first
 * use.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/statics.h"

namespace rf {
namespace {

constexpr int64_t kTicksPerDay = 86400LL * DateTime::kTicksPerSecond;

// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t daysFromCivil(int y, int m, int d) {
    // Shift to a March-based year (H. Hinnant's algorithm), then to the 0001-01-01 epoch.
    y -= m <= 2;
    // An era is 400 years or 146097 days, after which the calendar repeats. Subtracting 399 makes
    // the division round down for negative years, so yoe stays in 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months count from March, so the leap day comes last in the year and needs no case of its
    // own: 1 March gives 0, 1 January gives 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969: era 4, yoe 369, doe 135080, and 584388 + 135080 -
    // 719468 is 0.
    const int64_t daysSince1970 = era * 146097 + doe - 719468;
    return daysSince1970 + 719162;  // 0001-01-01 .. 1970-01-01
}

// Inverse of daysFromCivil: day 0 becomes z 306, yoe 0 and mp 10, which is 1 January of year 1.
void civilFromDays(int64_t days, int& y, int& m, int& d) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term counts only on the era's final
    // day: doe 146096 gives 145999 / 365 = 399, where 146000 would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Has to pass before fromParts, whose arithmetic would carry 30 February 2023 on to 2 March.
bool validDate(int y, int mo, int d, int h, int mi, int s) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        s < 0 || s > 59)
        return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int dim = days[mo - 1];
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && leap) dim = 29;
    return d <= dim;
}

// Parses exactly `n` digits at text[pos].
bool digits(const std::string& text, size_t& pos, int n, int& out) {
    // On failure pos stays where it was, but out may already hold part of a number.
    if (pos + static_cast<size_t>(n) > text.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        char c = text[pos + static_cast<size_t>(i)];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += static_cast<size_t>(n);
    return true;
}

// Parses 1..max digits.
bool someDigits(const std::string& text, size_t& pos, int max, int& out) {
    size_t start = pos;
    out = 0;
    while (pos < text.size() && pos - start < static_cast<size_t>(max) && text[pos] >= '0' &&
           text[pos] <= '9') {
        out = out * 10 + (text[pos] - '0');
        ++pos;
    }
    return pos > start;
}

// On a mismatch pos stays behind the characters that did match, so a caller trying another form
// has to set it back.
bool literal(const std::string& text, size_t& pos, const char* lit) {
    for (const char* p = lit; *p; ++p, ++pos) {
        if (pos >= text.size() || text[pos] != *p) return false;
    }
    return true;
}

std::shared_ptr<Clock>& currentClock() {
    static std::shared_ptr<Clock> c;
    return c;
}

}  // namespace

RF_STATIC_RESET(Clock::resetStatics)

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    int64_t days = daysFromCivil(year, month, day);
    int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return {secs * kTicksPerSecond + static_cast<int64_t>(millisecond) * 10'000};
}

int DateTime::year() const {
    int y, m, d;
    civilFromDays(ticks / kTicksPerDay, y, m, d);
    return y;
}
int DateTime::month() const {
    int y, m, d;
    civilFromDays(ticks / kTicksPerDay, y, m, d);
    return m;
}
int DateTime::day() const {
    int y, m, d;
    civilFromDays(ticks / kTicksPerDay, y, m, d);
    return d;
}
// Dropping whole days leaves the time of day; the smaller fields do the same with the next larger
// unit. This relies on ticks not being negative, as % keeps the sign.
int DateTime::hour() const {
    return static_cast<int>((ticks % kTicksPerDay) / (3600 * kTicksPerSecond));
}
int DateTime::minute() const {
    return static_cast<int>((ticks % (3600 * kTicksPerSecond)) / (60 * kTicksPerSecond));
}
int DateTime::second() const {
    return static_cast<int>((ticks % (60 * kTicksPerSecond)) / kTicksPerSecond);
}
int DateTime::millisecond() const {
    return static_cast<int>((ticks % kTicksPerSecond) / 10'000);
}
DateTime DateTime::date() const {
    return {ticks - ticks % kTicksPerDay};
}

// Milliseconds are dropped, so parsing the text again gives the moment cut to its whole second.
std::string DateTime::toClockText() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d   %02d:%02d:%02d", year(), month(), day(),
                  hour(), minute(), second());
    return buf;
}

std::optional<DateTime> DateTime::parseClockText(const std::string& text) {
    size_t p = 0;
    int y, mo, d, h, mi, s;
    if (!digits(text, p, 4, y) || !literal(text, p, "-") || !digits(text, p, 2, mo) ||
        !literal(text, p, "-") || !digits(text, p, 2, d) || !literal(text, p, "   ") ||
        !digits(text, p, 2, h) || !literal(text, p, ":") || !digits(text, p, 2, mi) ||
        !literal(text, p, ":") || !digits(text, p, 2, s) || p != text.size())
        return std::nullopt;
    if (!validDate(y, mo, d, h, mi, s)) return std::nullopt;
    return fromParts(y, mo, d, h, mi, s);
}

std::string DateTime::toGeneralText() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month(), day(), year(), hour(),
                  minute(), second());
    return buf;
}

std::optional<DateTime> DateTime::parseGeneral(const std::string& raw) {
    // Trim surrounding blanks.
    size_t a = raw.find_first_not_of(" \t");
    if (a == std::string::npos) return std::nullopt;
    std::string text = raw.substr(a, raw.find_last_not_of(" \t") - a + 1);
    if (auto c = parseClockText(text)) return c;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    size_t p = 0;
    // MM/dd/yyyy[ HH:mm[:ss]]
    if (someDigits(text, p, 2, mo) && literal(text, p, "/") && someDigits(text, p, 2, d) &&
        literal(text, p, "/") && digits(text, p, 4, y)) {
        if (p < text.size()) {
            if (!literal(text, p, " ") || !someDigits(text, p, 2, h) || !literal(text, p, ":") ||
                !digits(text, p, 2, mi))
                return std::nullopt;
            // Seconds may be left out, but text after the minutes must be a colon and two digits:
            // "5/6/2024 7:08" passes, "5/6/2024 7:08 PM" does not.
            if (p < text.size() && (!literal(text, p, ":") || !digits(text, p, 2, s)))
                return std::nullopt;
        }
        if (p != text.size() || !validDate(y, mo, d, h, mi, s)) return std::nullopt;
        return fromParts(y, mo, d, h, mi, s);
    }
    // yyyy-MM-dd[(T| )HH:mm[:ss]]
    p = 0;
    // The restart at 0 is needed because the attempt above may have moved p: in "2024-05-06" it
    // reads 20 as the month and stops at the next digit.
    if (digits(text, p, 4, y) && literal(text, p, "-") && digits(text, p, 2, mo) &&
        literal(text, p, "-") && digits(text, p, 2, d)) {
        if (p < text.size()) {
            if (text[p] != 'T' && text[p] != ' ') return std::nullopt;
            ++p;
            if (!digits(text, p, 2, h) || !literal(text, p, ":") || !digits(text, p, 2, mi))
                return std::nullopt;
            if (p < text.size() && (!literal(text, p, ":") || !digits(text, p, 2, s)))
                return std::nullopt;
        }
        if (p != text.size() || !validDate(y, mo, d, h, mi, s)) return std::nullopt;
        return fromParts(y, mo, d, h, mi, s);
    }
    return std::nullopt;
}

DateTime SystemClock::now() const {
    using namespace std::chrono;
    auto tp = system_clock::now();
    std::time_t t = system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&t, &local);
    // Local time differs from the epoch count by whole seconds, so the fraction carries over
    // unchanged.
    int ms = static_cast<int>(duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000);
    return DateTime::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec, ms);
}

// The reference is good only while the clock stays installed or someone else shares it. After
// setCurrent(nullptr) the next call makes a new SystemClock.
const Clock& Clock::current() {
    if (!currentClock()) currentClock() = std::make_shared<SystemClock>();
    return *currentClock();
}
void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    currentClock() = std::move(clock);
}
void Clock::resetStatics() {
    // A test's clock stays installed across a simulated relaunch: relaunching does not change
    // what time it is.
}

}  // namespace rf
