// Reading and bounding the tower's four delays.
#include "Strategies/Towers/HoverTowerTiming.h"

#include "Platform/Numbers/Clamp.h"
#include "Platform/Text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace vorlane {

namespace {

std::int64_t clamped(std::int64_t value, MillisecondRange range) {
    return platform::clampToBand(value, range.lower, range.upper);
}

std::optional<std::int64_t> storedInteger(const SettingsBag& bag, std::string_view key) {
    const auto entry = bag.values.find(std::string(key));
    if (entry == bag.values.end()) {
        return std::nullopt;
    }
    return entry->second.asInt();
}

} // namespace

HoverTowerTiming HoverTowerTiming::make(std::optional<std::int64_t> openDwell,
                                        std::optional<std::int64_t> swapDwell,
                                        std::optional<std::int64_t> grace,
                                        std::optional<std::int64_t> reentryWindow) {
    HoverTowerTiming timing;
    timing.openDwellMilliseconds =
        openDwell ? clamped(*openDwell, openDwellRange) : defaultOpenDwellMilliseconds;
    timing.graceMilliseconds = grace ? clamped(*grace, graceRange) : defaultGraceMilliseconds;
    timing.swapDwellMilliseconds =
        std::min(swapDwell ? clamped(*swapDwell, swapDwellRange) : defaultSwapDwellMilliseconds,
                 timing.openDwellMilliseconds);
    timing.reentryWindowMilliseconds =
        reentryWindow
            ? std::max(clamped(*reentryWindow, reentryWindowRange), timing.graceMilliseconds)
            : defaultReentryWindowMilliseconds;
    return timing;
}

HoverTowerTiming HoverTowerTiming::fromBag(const SettingsBag& bag) {
    HoverTowerTiming timing;
    timing.openDwellMilliseconds = clamped(
        storedInteger(bag, openDwellKey).value_or(defaultOpenDwellMilliseconds), openDwellRange);
    timing.graceMilliseconds =
        clamped(storedInteger(bag, graceKey).value_or(defaultGraceMilliseconds), graceRange);
    const std::int64_t swap =
        storedInteger(bag, swapDwellKey).value_or(defaultSwapDwellMilliseconds);
    timing.swapDwellMilliseconds = std::min(
        {std::max(swap, swapDwellRange.lower), timing.openDwellMilliseconds, swapDwellRange.upper});
    timing.reentryWindowMilliseconds = std::max(
        clamped(storedInteger(bag, reentryWindowKey).value_or(defaultReentryWindowMilliseconds),
                reentryWindowRange),
        timing.graceMilliseconds);
    return timing;
}

std::optional<std::int64_t> HoverTowerTiming::milliseconds(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const std::optional<double> value = platform::parseCFloatingPoint(*text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    const double truncated = std::trunc(*value);
    // 2^63 is the first double beyond the signed 64-bit range; -2^63 is the last within it.
    constexpr double limit = 9223372036854775808.0;
    if (truncated >= limit || truncated < -limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(truncated);
}

} // namespace vorlane
