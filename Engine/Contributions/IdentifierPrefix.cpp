// The identifier prefix rule, byte-wise for ASCII texts and on canonical forms otherwise.
#include "Engine/Contributions/IdentifierPrefix.h"

#include "Platform/Text/UnicodeText.h"

#include <string>

namespace vorlane {

bool hasIdentifierPrefix(std::string_view identifier, std::string_view owner) {
    if (platform::isAscii(identifier) && platform::isAscii(owner)) {
        return identifier.size() > owner.size() && identifier.substr(0, owner.size()) == owner &&
               identifier[owner.size()] == '.';
    }
    const std::string text = platform::nfc(identifier);
    const std::string prefix = platform::nfc(owner) + ".";
    if (text.size() < prefix.size() || text.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    // The prefix must end on a character boundary of the identifier: a mark that combines with
    // the dot would make the identifier's character there something other than ".".
    const std::string_view rest = std::string_view(text).substr(prefix.size());
    return platform::graphemeCount(text) ==
           platform::graphemeCount(prefix) + platform::graphemeCount(rest);
}

} // namespace vorlane
