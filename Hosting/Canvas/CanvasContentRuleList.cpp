// The scheme guard's rules, written out and evaluated.
#include "Hosting/Canvas/CanvasContentRuleList.h"

#include "Platform/Faults/PlantedFault.h"

namespace vorlane::CanvasContentRuleList {

namespace {

// Changes only the ASCII letters, whatever the locale.
char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `pattern` is letters with at most a trailing "?" making the last letter optional.
bool startsWithScheme(std::string_view url, std::string_view pattern) {
    std::string_view letters = pattern;
    const bool lastIsOptional = !pattern.empty() && pattern.back() == '?';
    if (lastIsOptional) {
        letters.remove_suffix(1);
    }
    auto matchesWith = [&](std::string_view scheme) {
        // The length test comes first so that the index of the colon lies within the URL; a URL
        // that is only "https" does not match.
        if (url.size() <= scheme.size() || url[scheme.size()] != ':') {
            return false;
        }
        for (std::size_t index = 0; index < scheme.size(); ++index) {
            // Only the URL's letter is lowered, so the patterns themselves must be in lower case.
            if (lowered(url[index]) != scheme[index]) {
                return false;
            }
        }
        return true;
    };
    return matchesWith(letters) ||
           (lastIsOptional && matchesWith(letters.substr(0, letters.size() - 1)));
}

} // namespace

const std::string& encoded() {
    static const std::string text = [] {
        const bool dropsTheWeb = platform::plantedFault(letsTheWebThroughFault);
        std::string list = "[";
        for (std::size_t index = 0; index < schemePatterns.size(); ++index) {
            if (dropsTheWeb && schemePatterns[index] == "https?") {
                continue;
            }
            // Looks at the text rather than the index: the list is still just "[" when the first
            // pattern was skipped, and no comma may lead.
            if (list.size() > 1) {
                list += ",";
            }
            list += R"({"trigger":{"url-filter":"^)";
            list += schemePatterns[index];
            list += R"(:"},"action":{"type":"block"}})";
        }
        return list + "]";
    }();
    return text;
}

// Walks schemePatterns and not the encoded text, so the planted fault does not change this answer.
bool blocks(std::string_view url) {
    for (const auto pattern : schemePatterns) {
        if (startsWithScheme(url, pattern)) {
            return true;
        }
    }
    return false;
}

} // namespace vorlane::CanvasContentRuleList
