#pragma once

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vorlane::test_support {

// A text's bytes, as the wire, store and file readers take them. A JSON document is refused: it
// converts to text without a word, and a document that is not a string would throw when read.
template <class Text>
requires std::convertible_to<const Text&, std::string_view> &&
    (!std::same_as<std::remove_cvref_t<Text>, nlohmann::json>)
        std::vector<std::uint8_t> bytesOf(const Text& text) {
    const std::string_view view = text;
    return {view.begin(), view.end()};
}

// The bytes read back as text.
inline std::string textOf(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace vorlane::test_support
