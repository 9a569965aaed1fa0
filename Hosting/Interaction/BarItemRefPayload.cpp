// The pasteboard form of a dragged bar item.
#include "Hosting/Interaction/BarItemRefPayload.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <span>
#include <string>

namespace vorlane::BarItemRefPayload {

std::optional<std::vector<std::uint8_t>> encode(const DroppedItemRef& reference) {
    try {
        const std::string text = platform::dumpCompact(toJson(reference));
        // Copies just the characters of the text, with no terminating zero.
        return std::vector<std::uint8_t>(text.begin(), text.end());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<DroppedItemRef> decode(const std::vector<std::uint8_t>& data) {
    // Parsing and decoding share one try, so malformed text and valid JSON of the wrong shape both
    // end as none.
    try {
        // The span views the caller's bytes without copying them, so they must stay unchanged
        // until the parse returns.
        const auto document =
            platform::JsonReader::parse(std::span<const std::uint8_t>(data.data(), data.size()));
        return decodeJson<DroppedItemRef>(platform::JsonReader(document));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vorlane::BarItemRefPayload
