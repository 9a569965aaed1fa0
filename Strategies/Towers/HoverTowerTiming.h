// The four delays of a hover tower in whole milliseconds: the rest before a cold open, the rest
// before a swap or warm reopen, the grace before closing, and the re-entry window after a close
// within which a hover is warm.
#pragma once

#include "Engine/Configuration/SettingsBag.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// A closed range of milliseconds.
struct MillisecondRange {
    std::int64_t lower;
    std::int64_t upper;

    bool operator==(const MillisecondRange&) const = default;
};

struct HoverTowerTiming {
    static constexpr std::string_view openDwellKey = "open-dwell-ms";
    static constexpr std::string_view swapDwellKey = "swap-dwell-ms";
    static constexpr std::string_view graceKey = "grace-ms";
    static constexpr std::string_view reentryWindowKey = "reentry-window-ms";
    static constexpr std::int64_t defaultOpenDwellMilliseconds = 500;
    static constexpr std::int64_t defaultSwapDwellMilliseconds = 50;
    static constexpr std::int64_t defaultGraceMilliseconds = 100;
    static constexpr std::int64_t defaultReentryWindowMilliseconds = 3000;
    static constexpr MillisecondRange openDwellRange{0, 1000};
    // Also never more than the open dwell.
    static constexpr MillisecondRange swapDwellRange{0, 500};
    static constexpr MillisecondRange graceRange{0, 500};
    // Also never less than the grace.
    static constexpr MillisecondRange reentryWindowRange{0, 5000};

    std::int64_t openDwellMilliseconds = defaultOpenDwellMilliseconds;
    std::int64_t swapDwellMilliseconds = defaultSwapDwellMilliseconds;
    std::int64_t graceMilliseconds = defaultGraceMilliseconds;
    std::int64_t reentryWindowMilliseconds = defaultReentryWindowMilliseconds;

    // Missing values take their defaults; each is clamped to its range, the swap dwell then to at
    // most the open dwell and the re-entry window to at least the grace.
    static HoverTowerTiming make(std::optional<std::int64_t> openDwell,
                                 std::optional<std::int64_t> swapDwell,
                                 std::optional<std::int64_t> grace,
                                 std::optional<std::int64_t> reentryWindow);
    // Only integer values count; a missing key or a value of any other kind (a truth value, a
    // double, a text) gives the default. Then clamped as make() does.
    static HoverTowerTiming fromBag(const SettingsBag& bag);
    // A stored text as milliseconds: the whole text read as a C-locale number (no leading blank),
    // finite, truncated toward zero and within the 64-bit range; else nothing. "250.9" gives 250,
    // "-1" gives -1 (make() clamps it).
    static std::optional<std::int64_t> milliseconds(const std::optional<std::string>& text);

    bool operator==(const HoverTowerTiming&) const = default;
};

} // namespace vorlane
