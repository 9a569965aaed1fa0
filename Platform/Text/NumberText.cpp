// Locale-independent number text, built on std::to_chars and std::from_chars.
#include "Platform/Text/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace vorlane::platform {

namespace {

// Largest magnitude written in fixed notation is just below 2^53: every integer up to there is
// exact, so fixed text never shows digits the double does not hold.
constexpr double kFixedUpperBound = 9007199254740992.0; // 2^53
constexpr double kFixedLowerBound = 1e-4;

std::string toChars(double value, std::chars_format format) {
    // Shortest round-trip text; fixed text below 2^53 and scientific text both fit easily.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

std::string formatDouble(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || (magnitude >= kFixedLowerBound && magnitude < kFixedUpperBound)) {
        std::string text = toChars(value, std::chars_format::fixed);
        if (text.find('.') == std::string::npos) {
            text += ".0";
        }
        return text;
    }
    return toChars(value, std::chars_format::scientific);
}

std::optional<double> parseDouble(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, 10);
    if (result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace vorlane::platform
