// Converting between file URLs and paths.
#include "Sources/Files/FileUrl.h"
#include "Platform/Text/AsciiText.h"

#include <cctype>

namespace vorlane::FileUrl {

namespace {

// Turns the file URLs of drops into plain paths and back, and cuts names and extensions out of
// paths. path() strips the scheme and host before it decodes, while fromPath() escapes; both go
// byte by byte, so multi-byte characters survive without being interpreted. lowercasedExtension()
// builds on lastPathComponent() and so ignores trailing slashes too. No function touches the file
// system or keeps state.
constexpr std::string_view scheme = "file://";

// std::isalnum follows the C locale and may accept bytes from 0x80 up, so the range test holds it
// to ASCII. "%", "?" and "#" are not in the list: unescaped, path() would read them as an escape,
// a query or a fragment.
bool keptAsIs(unsigned char c) {
    if (std::isalnum(c) != 0 && c < 0x80) {
        return true;
    }
    switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '/':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case ':':
    case '@':
        return true;
    default:
        return false;
    }
}

// Only the text is lower-cased, so the prefix must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> path(std::string_view url) {
    if (!startsWithIgnoringCase(url, scheme)) {
        return std::nullopt;
    }
    std::string_view rest = url.substr(scheme.size());
    if (startsWithIgnoringCase(rest, "localhost")) {
        rest.remove_prefix(9);
    }
    if (rest.empty() || rest.front() != '/') {
        return std::nullopt;
    }
    // A query or fragment is no part of a file's path.
    if (rest.find_first_of("?#") != std::string_view::npos) {
        return std::nullopt;
    }
    // The test for "?" and "#" ran on the undecoded text, so a file name holding "%3F" passes it
    // and gets its "?" here.
    std::string decoded;
    decoded.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            decoded.push_back(rest[i]);
            continue;
        }
        // Two digits must follow: in "/a%4" the "%" is at 2 and the size is 4, so 4 >= 4 refuses
        // it.
        if (i + 2 >= rest.size()) {
            return std::nullopt;
        }
        const int high = platform::hexDigitValue(rest[i + 1]);
        const int low = platform::hexDigitValue(rest[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        // "%20" gives 2 * 16 + 0 = 32, a space. The index then stands on the second digit and the
        // loop's own step moves past it.
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

std::string fromPath(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string url(scheme);
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            url.push_back(c);
        } else {
            url.push_back('%');
            url.push_back(digits[byte >> 4]);
            url.push_back(digits[byte & 0x0F]);
        }
    }
    return url;
}

std::string lastPathComponent(std::string_view path) {
    // Stopping at one character keeps "/" from shrinking to nothing.
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    if (path == "/") {
        return "/";
    }
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string lowercasedExtension(std::string_view path) {
    const std::string name = lastPathComponent(path);
    const std::size_t dot = name.rfind('.');
    // "a.tar.gz" gives "gz", and "name." passes this test but still gives an empty extension.
    if (dot == std::string::npos || dot == 0) {
        return {};
    }
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

} // namespace vorlane::FileUrl
