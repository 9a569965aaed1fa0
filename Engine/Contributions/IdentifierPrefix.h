// The namespace rule of extension identifiers: a command or decoration identifier belongs to
// an owner (an extension, or the host's namespace) when it begins with the owner's identifier
// followed by ".".
#pragma once

#include <string_view>

namespace vorlane {

// True when `identifier` is `owner`, ".", and anything (nothing included). "app.vorlane.x" is
// within "app.vorlane"; "app.vorlanex.y", "app.vorlane" itself and "other.x" are not. Texts
// compare as Unicode text: canonically equivalent spellings are equal, letter case counts, and
// the "." must end a whole character, so a combining mark after it does not count as the dot.
bool hasIdentifierPrefix(std::string_view identifier, std::string_view owner);

} // namespace vorlane
