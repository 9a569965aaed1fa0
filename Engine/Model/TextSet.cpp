// Canonical membership for identifier sets, with a byte-wise shortcut for ASCII texts, which
// are the common case and need no normalisation.
#include "Engine/Model/TextSet.h"

#include "Platform/Text/UnicodeText.h"

#include <algorithm>

namespace vorlane {

namespace {

std::set<std::string> normalised(const TextSet& set) {
    std::set<std::string> forms;
    for (const auto& member : set) {
        forms.insert(platform::isAscii(member) ? member : platform::nfc(member));
    }
    return forms;
}

} // namespace

bool textSetContains(const TextSet& set, std::string_view text) {
    // One walk, which compares bytes first: the set's own lookup would need a copy of the text,
    // and a miss, the common answer, walks the members anyway. Whether the text is ASCII is read
    // once for the walk, not once per member.
    const bool asciiText = platform::isAscii(text);
    return std::any_of(set.begin(), set.end(), [text, asciiText](const std::string& member) {
        if (member == text) {
            return true;
        }
        // Two ASCII texts that differ in bytes differ canonically too.
        if (asciiText && platform::isAscii(member)) {
            return false;
        }
        return platform::canonicallyEqual(member, text);
    });
}

bool textSetIncludes(const TextSet& superset, const TextSet& subset) {
    return std::all_of(subset.begin(), subset.end(), [&superset](const std::string& member) {
        return textSetContains(superset, member);
    });
}

bool textSetsEqual(const TextSet& a, const TextSet& b) {
    return a == b || normalised(a) == normalised(b);
}

TextSet readTextSet(const platform::JsonReader& reader) {
    TextSet set;
    for (const auto& element : reader.asArray()) {
        set.insert(element.asString());
    }
    return set;
}

} // namespace vorlane
