// JSON form of a drop's payload, with the URL check both directions share.
#include "Engine/Resolution/DropInfo.h"

#include "Engine/Common/JsonCoding.h"

#include <cctype>
#include <cstring>

namespace vorlane {

namespace {

// The cast is needed because std::isxdigit is undefined for negative values other than EOF, and a
// byte above 0x7F may be negative as a plain char.
bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Unreserved and reserved characters of a URI; "%" is handled apart.
bool isUrlCharacter(char c) {
    if (isAsciiAlpha(c) || (c >= '0' && c <= '9')) {
        return true;
    }
    // std::strchr also finds the terminating null of its string, so without the first test a NUL
    // byte would count as a URL character.
    return c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr;
}

std::vector<std::string> readUrls(const platform::JsonReader& reader, std::string_view key) {
    std::vector<std::string> urls;
    for (const auto& element : reader.array(key)) {
        std::string text = element.asString();
        if (!isAbsoluteUrl(text)) {
            throw element.dataCorruptedError("Invalid URL string.");
        }
        urls.push_back(std::move(text));
    }
    return urls;
}

} // namespace

bool isAbsoluteUrl(std::string_view text) {
    const auto colon = text.find(':');
    // Order matters: empty text has no colon, so it returns before text[0] is read.
    if (colon == std::string_view::npos || colon == 0 || !isAsciiAlpha(text[0])) {
        return false;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!isAsciiAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text. In "a:%4" the "%" is at 2 and the size is 4,
            // so 2 + 2 >= 4 rejects it; "a:%41" has size 5 and passes.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) {
                return false;
            }
            // Steps over the two digits; the loop's own increment then moves past the last one.
            i += 2;
        } else if (!isUrlCharacter(c)) {
            return false;
        }
    }
    return true;
}

void fromJson(const platform::JsonReader& reader, DropInfo& out) {
    // Filled locally and moved out last, so a member that throws leaves `out` as it was.
    DropInfo info;
    info.files = readUrls(reader, "files");
    info.items = decodeArray<DroppedItemRef>(reader.member("items"));
    info.urls = readUrls(reader, "urls");
    out = std::move(info);
}

} // namespace vorlane
