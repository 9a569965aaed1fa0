// What a web canvas's one custom URL scheme is asked and how it answers, in our own terms: the
// owner of the canvas decides every answer, the engine adapter only carries it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane::platform {

struct WebHeaderField {
    std::string name;
    std::string value;
    bool operator==(const WebHeaderField&) const = default;
};

struct WebSchemeRequest {
    std::string url;
    std::string method;
    std::vector<WebHeaderField> headers;

    // The first field of that name, compared without regard to ASCII case.
    std::optional<std::string> header(std::string_view name) const;

    bool operator==(const WebSchemeRequest&) const = default;
};

// Bytes of a file, from `offset` on, `length` of them.
struct WebFileRange {
    std::string path;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool operator==(const WebFileRange&) const = default;
};

struct WebSchemeResponse {
    int status = 200;
    std::vector<WebHeaderField> headers;
    // No body, the bytes themselves, or a range of a file read as the engine asks for it.
    std::variant<std::monostate, std::string, WebFileRange> body;

    std::optional<std::string> header(std::string_view name) const;

    bool operator==(const WebSchemeResponse&) const = default;
};

// Called on the main thread for every request of the scheme; no answer fails the request.
using WebSchemeAnswer = std::function<std::optional<WebSchemeResponse>(const WebSchemeRequest&)>;

// Equal without regard to ASCII case (header field names).
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace vorlane::platform
