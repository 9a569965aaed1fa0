// Small readings of ASCII text that several readers of outside bytes share: a hex digit's value
// and text with the surrounding white space cut off. Both ignore the process locale.
#pragma once

#include <string_view>

namespace vorlane::platform {

// 0–15 for '0'–'9', 'a'–'f' and 'A'–'F'; -1 for any other character.
int hexDigitValue(char c);

// `text` without the ASCII white space (space, tab, line feed, carriage return, vertical tab,
// form feed) at its two ends.
std::string_view trimmedAsciiSpace(std::string_view text);

} // namespace vorlane::platform
