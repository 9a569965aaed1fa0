/*
 * Reads hex digits and trims text by fixed character comparisons, allocating nothing; a trimmed
 * result views the caller's bytes and must not outlive them.
 */
#include "Platform/Text/AsciiText.h"

namespace vorlane::platform {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string_view trimmedAsciiSpace(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    // Some non-space character exists here, so the backward search cannot give npos; "  ab " has
    // first 2 and last 3, so length 2.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace vorlane::platform
