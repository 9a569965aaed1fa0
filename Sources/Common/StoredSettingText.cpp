// Reading stored switches and counts.
#include "Sources/Common/StoredSettingText.h"

#include "Platform/Text/NumberText.h"

#include <cmath>

namespace vorlane::StoredSettingText {

bool isOnUnlessFalse(const std::optional<std::string>& stored) {
    return !stored || *stored != "false";
}

std::int64_t count(const std::optional<std::string>& stored, std::int64_t fallback) {
    if (!stored) {
        return fallback;
    }
    const std::optional<double> number = platform::parseCFloatingPoint(*stored);
    if (!number || !std::isfinite(*number)) {
        return fallback;
    }
    const double whole = std::trunc(*number);
    // -2^63 and 2^63 are exact doubles; the conversion below is defined only inside them.
    if (whole < -0x1p63 || whole >= 0x1p63) {
        return fallback;
    }
    return static_cast<std::int64_t>(whole);
}

} // namespace vorlane::StoredSettingText
