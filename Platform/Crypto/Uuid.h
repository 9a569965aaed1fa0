// Random UUIDs in the text form the stored formats use: 36 characters, upper-case hexadecimal
// grouped 8-4-4-4-12 by hyphens.
#pragma once

#include <string>
#include <string_view>

namespace vorlane::platform {

// A new random (version 4) UUID, e.g. "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
std::string makeUuidString();

// True for the 36-character hyphenated 8-4-4-4-12 form. Hexadecimal digits may be upper- or
// lower-case, so text written by other tools reads back; the version and variant are not checked.
// Braces, "urn:uuid:" prefixes, missing hyphens and surrounding whitespace are refused.
bool isUuidString(std::string_view text);

} // namespace vorlane::platform
