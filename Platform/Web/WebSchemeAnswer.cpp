// Header look-ups of the scheme's requests and answers.
#include "Platform/Web/WebSchemeAnswer.h"

#include <algorithm>

namespace vorlane::platform {

namespace {

// Only A to Z change, whatever the locale: 'Q' is 81 - 65 + 97 = 113, 'q'. Other bytes, those of
// UTF-8 text among them, pass as they are.
char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::optional<std::string> fieldOf(const std::vector<WebHeaderField>& fields,
                                   std::string_view name) {
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const WebHeaderField& f) {
        return equalsIgnoringAsciiCase(f.name, name);
    });
    if (found == fields.end()) {
        return std::nullopt;
    }
    // A copy. A field present with an empty value gives an empty string, unlike a missing one.
    return found->value;
}

} // namespace

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, as std::equal would read past a shorter `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowered(x) == lowered(y);
           });
}

std::optional<std::string> WebSchemeRequest::header(std::string_view name) const {
    return fieldOf(headers, name);
}

std::optional<std::string> WebSchemeResponse::header(std::string_view name) const {
    return fieldOf(headers, name);
}

} // namespace vorlane::platform
