// Resolving the stored text of a setting into the value its control shows.
#include "Engine/Configuration/SettingsControls.h"

#include "Platform/Numbers/Clamp.h"

#include <cstdlib>
#include <locale.h>

namespace vorlane {

namespace {

// The C locale, made once: strtod_l reads through it whatever locale the process has set.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The whole text as a C floating-point literal: strtod's syntax (sign, decimal or hexadecimal,
// "inf"/"infinity"/"nan" words), with no blank before or after. Out-of-range magnitudes read as
// strtod reads them (infinity, or a value near zero).
std::optional<double> readFloatingPoint(const std::string& text) {
    if (text.empty() || isCSpace(text.front())) {
        return std::nullopt;
    }
    const locale_t locale = cLocale();
    if (locale == static_cast<locale_t>(nullptr)) {
        return std::nullopt;
    }
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, locale);
    // A NUL inside the text also stops the reading short of the end.
    if (end != begin + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool SettingsToggle::resolvedValue(const std::optional<std::string>& stored) const {
    if (stored == "true") {
        return true;
    }
    if (stored == "false") {
        return false;
    }
    return defaultValue;
}

std::string SettingsPicker::resolvedValue(const std::optional<std::string>& stored) const {
    return stored ? *stored : defaultValue;
}

std::string SettingsSlider::resolvedValue(const std::optional<std::string>& stored) const {
    return stored ? *stored : defaultValue;
}

double SettingsContinuousSlider::resolvedValue(const std::optional<std::string>& stored) const {
    std::optional<double> value;
    if (stored) {
        value = readFloatingPoint(*stored);
    }
    return platform::clampToBand(value.value_or(defaultValue), min, max);
}

CodableColor SettingsColor::resolvedValue(const std::optional<std::string>& stored) const {
    if (stored) {
        if (const std::optional<CodableColor> color = CodableColor::fromSettingsToken(*stored)) {
            return *color;
        }
    }
    return defaultValue;
}

} // namespace vorlane
