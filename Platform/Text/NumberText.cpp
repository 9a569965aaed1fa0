// Locale-independent number text, built on std::to_chars and std::from_chars, and on strtod_l
// with a C locale of our own for C's literal syntax.
#include "Platform/Text/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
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

// Text for values that are not finite, the same in every format; nullopt for finite values.
std::optional<std::string> nonFiniteText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    return std::nullopt;
}

std::string toCharsWithPrecision(double value, std::chars_format format, int precision) {
    // Room for the 309 integer digits of the largest double, a sign, a point, an exponent and
    // the requested digits.
    std::string text(static_cast<std::size_t>(precision) + 330, '\0');
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

// The C locale, made once: strtod_l reads through it whatever locale the process has set.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string formatFixed(double value, int decimals) {
    if (auto text = nonFiniteText(value)) {
        return *text;
    }
    return toCharsWithPrecision(value, std::chars_format::fixed,
                                std::clamp(decimals, 0, kMostDecimals));
}

std::string formatGeneral(double value, int precision) {
    if (auto text = nonFiniteText(value)) {
        return *text;
    }
    return toCharsWithPrecision(value, std::chars_format::general,
                                std::clamp(precision, 1, kMostDecimals));
}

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

std::optional<double> parseCFloatingPoint(std::string_view text) {
    if (text.empty() || isCSpace(text.front())) {
        return std::nullopt;
    }
    const locale_t locale = cLocale();
    if (locale == static_cast<locale_t>(nullptr)) {
        return std::nullopt;
    }
    // strtod_l needs a terminated string.
    const std::string terminated(text);
    const char* begin = terminated.c_str();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, locale);
    // A NUL inside the text also stops the reading short of the end.
    if (end != begin + terminated.size()) {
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
