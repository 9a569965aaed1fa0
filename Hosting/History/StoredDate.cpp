// Moments of the stored history and their texts.
#include "Hosting/History/StoredDate.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace vorlane {

namespace {

// The number as decimal digits, padded with leading zeros to `width`.
void appendPadded(std::string& out, std::int64_t value, int width) {
    std::string digits;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest int64 value, whose positive
    // counterpart does not fit the signed type.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The body runs at least once, so zero yields "0" rather than an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    // The width counts digits only, without the sign, and longer numbers are not cut: 7 at width 3
    // gives "007", -5 at width 4 gives "-0005".
    while (static_cast<int>(digits.size()) < width) {
        digits.insert(digits.begin(), '0');
    }
    if (negative) {
        out.push_back('-');
    }
    out += digits;
}

// The digits of text[from, from + count) as a number; nothing when any is not a digit.
std::optional<int> digitsAt(std::string_view text, std::size_t from, std::size_t count) {
    // There is no bounds check here: the caller must have made sure that the range lies inside the
    // text, and keep count small enough for an int.
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Whole milliseconds since 1970 (floored), for a finite moment.
std::int64_t unixMilliseconds(StoredDate date) {
    double scaled = date.unixSeconds() * 1000.0;
    // NaN and infinity have no integer value, so converting them would be undefined; the reference
    // date stands in.
    if (!std::isfinite(scaled)) {
        scaled = StoredDate::referenceDateUnixSeconds * 1000.0;
    }
    const double nearest = std::round(scaled);
    // Near today's dates a double of Unix seconds steps by about 0.0002 ms, so a stored .250 can
    // come out as 249.9999 ms. Snapping within 0.001 ms keeps the floor below from turning it into
    // 249, while a real 249.9 still becomes 249.
    if (std::abs(scaled - nearest) < 1e-3) {
        scaled = nearest;
    }
    return static_cast<std::int64_t>(std::floor(scaled));
}

} // namespace

StoredDate StoredDate::fromInstant(platform::WallInstant instant) {
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch()).count();
    // Whole seconds and the fraction apart, so the fraction keeps its precision.
    const std::int64_t seconds = nanoseconds / 1'000'000'000;
    // Before 1970 both parts are zero or negative, since division cuts toward zero: -1.5 s splits
    // into -1 s and -500,000,000 ns, and the sum is still right.
    const std::int64_t remainder = nanoseconds % 1'000'000'000;
    return StoredDate{(static_cast<double>(seconds) - referenceDateUnixSeconds) +
                      static_cast<double>(remainder) / 1e9};
}

StoredDate StoredDate::fromUnixSeconds(double seconds) {
    return StoredDate{seconds - referenceDateUnixSeconds};
}

std::string utcFileStamp(StoredDate date) {
    using namespace std::chrono;
    const std::int64_t totalMilliseconds = unixMilliseconds(date);
    const sys_time<milliseconds> moment{milliseconds{totalMilliseconds}};
    // Flooring picks the midnight at or before the moment, so the time of day is never negative:
    // -1 ms is 1969-12-31 at 23:59:59.999.
    const sys_days day = floor<days>(moment);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> time{moment - day};

    std::string out;
    out.reserve(19);
    appendPadded(out, static_cast<int>(ymd.year()), 4);
    appendPadded(out, static_cast<unsigned>(ymd.month()), 2);
    appendPadded(out, static_cast<unsigned>(ymd.day()), 2);
    out.push_back('T');
    appendPadded(out, time.hours().count(), 2);
    appendPadded(out, time.minutes().count(), 2);
    appendPadded(out, time.seconds().count(), 2);
    appendPadded(out, time.subseconds().count(), 3);
    out.push_back('Z');
    return out;
}

std::optional<StoredDate> parseUtcFileStamp(std::string_view text) {
    using namespace std::chrono;
    // The size is tested first, which keeps these two lookups and the digitsAt calls below within
    // the text.
    if (text.size() != 19 || text[8] != 'T' || text[18] != 'Z') {
        return std::nullopt;
    }
    const auto yearValue = digitsAt(text, 0, 4);
    const auto monthValue = digitsAt(text, 4, 2);
    const auto dayValue = digitsAt(text, 6, 2);
    const auto hour = digitsAt(text, 9, 2);
    const auto minute = digitsAt(text, 11, 2);
    const auto second = digitsAt(text, 13, 2);
    const auto millisecond = digitsAt(text, 15, 3);
    if (!yearValue || !monthValue || !dayValue || !hour || !minute || !second || !millisecond) {
        return std::nullopt;
    }
    const year_month_day ymd{year{*yearValue}, month{static_cast<unsigned>(*monthValue)},
                             day{static_cast<unsigned>(*dayValue)}};
    // ok() refuses days that the month lacks, such as 20250230. Milliseconds need no test, as
    // three digits reach at most 999.
    if (!ymd.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    // Days since 1970 times seconds per day, in 64 bits: 2001-01-01 is day 11,323, which gives
    // 978,307,200.
    const std::int64_t daySeconds = sys_days{ymd}.time_since_epoch().count() * 86'400LL;
    const std::int64_t wholeSeconds = daySeconds + *hour * 3600LL + *minute * 60LL + *second;
    // Whole seconds apart from the fraction, as the milliseconds are exact only that way.
    return StoredDate{(static_cast<double>(wholeSeconds) - StoredDate::referenceDateUnixSeconds) +
                      static_cast<double>(*millisecond) / 1000.0};
}

std::string localMinuteText(StoredDate date) {
    // Flooring keeps moments before 1970 in the right minute: -0.5 s becomes -1, which is 23:59 in
    // UTC, where a plain cast would give 00:00. NaN and infinity pass through to the test below.
    double seconds = std::floor(date.unixSeconds());
    if (!std::isfinite(seconds)) {
        seconds = StoredDate::referenceDateUnixSeconds;
    }
    const std::time_t moment = static_cast<std::time_t>(seconds);
    // The zone is read afresh, so a change of TZ is seen (localtime_r alone may keep the first).
    ::tzset();
    std::tm local{};
    // When the local conversion fails, the fields are filled in UTC instead.
    if (::localtime_r(&moment, &local) == nullptr) {
        ::gmtime_r(&moment, &local);
    }
    std::string out;
    out.reserve(16);
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 2 are written as "2025-03".
    appendPadded(out, local.tm_year + 1900LL, 4);
    out.push_back('-');
    appendPadded(out, local.tm_mon + 1, 2);
    out.push_back('-');
    appendPadded(out, local.tm_mday, 2);
    out.push_back(' ');
    appendPadded(out, local.tm_hour, 2);
    out.push_back(':');
    appendPadded(out, local.tm_min, 2);
    return out;
}

} // namespace vorlane
