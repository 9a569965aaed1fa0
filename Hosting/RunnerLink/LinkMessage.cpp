/*
 * Dumps a JSON document to compact text and copies its characters into bytes, turning an encoding
 * error into nullopt.
 */
#include "Hosting/RunnerLink/LinkMessage.h"

#include <nlohmann/json.hpp>

namespace vorlane {

std::optional<LinkBytes> writeLinkMessage(const nlohmann::json& document) {
    try {
        const std::string text = platform::dumpCompact(document);
        return LinkBytes(text.begin(), text.end());
    } catch (const platform::EncodingError&) {
        return std::nullopt;
    }
}

} // namespace vorlane
