// The text membership filter.
#include "Probes/MediaCanvas/TextMembershipFilter.h"

#include "Platform/Text/UnicodeText.h"

namespace vorlane::probes {

std::vector<std::string> textsFoundIn(const std::vector<std::string>& texts,
                                      const std::vector<std::string>& reference) {
    std::vector<std::string> found;
    for (const auto& text : texts) {
        for (const auto& known : reference) {
            if (platform::canonicallyEqual(text, known)) {
                found.push_back(text);
                break;
            }
        }
    }
    return found;
}

} // namespace vorlane::probes
