// A moment as the stored history keeps it: seconds since 2001-01-01 00:00:00 UTC as a double,
// the number the index file holds, so a moment read back equals the one written. With it, the
// two texts of a moment the history shows: the UTC stamp that starts a snapshot's file name,
// and the minute in the user's time zone that the history's rows and notices show.
#pragma once

#include "Platform/Scheduling/Clock.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct StoredDate {
    // 2001-01-01 00:00:00 UTC as seconds since 1970-01-01 00:00:00 UTC.
    static constexpr double referenceDateUnixSeconds = 978'307'200.0;

    double secondsSinceReferenceDate = 0.0;

    static StoredDate fromInstant(platform::WallInstant instant);
    // Seconds since 1970-01-01 00:00:00 UTC.
    static StoredDate fromUnixSeconds(double seconds);
    double unixSeconds() const { return secondsSinceReferenceDate + referenceDateUnixSeconds; }

    auto operator<=>(const StoredDate&) const = default;
};

// "yyyyMMdd'T'HHmmssSSS'Z'" in UTC, e.g. "20250301T101500250Z": the milliseconds are cut, not
// rounded, and a moment within a microsecond below a millisecond counts as that millisecond,
// so a stamp read back writes the same text. Non-finite moments write the reference date.
std::string utcFileStamp(StoredDate date);

// The moment of such a stamp: exactly eight date digits, "T", six time digits, three
// millisecond digits and "Z", naming a real date and time (hour 0-23, minute and second 0-59);
// anything else gives nothing.
std::optional<StoredDate> parseUtcFileStamp(std::string_view text);

// "yyyy-MM-dd HH:mm" on a 24-hour clock in the process's current time zone, the minute cut
// (23:59:30 shows 23:59). Independent of the user's locale.
std::string localMinuteText(StoredDate date);

} // namespace vorlane
