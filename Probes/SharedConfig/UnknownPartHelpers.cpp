// The unknown-part check's readings of files.
#include "Probes/SharedConfig/UnknownPartHelpers.h"

#include "Probes/SharedConfig/PartialImportHelpers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vorlane::probes {

namespace {

// A stored value is a case object, `{"<kind>":{"_0":<payload>}}`: its payload, a text as it is
// and anything else as JSON. None for any other shape.
std::optional<std::string> storedText(const nlohmann::json& value) {
    // Requiring exactly one member means value.begin() is only read when there is something to
    // read: an empty object or one with two kinds gives none.
    if (!value.is_object() || value.size() != 1) {
        return std::nullopt;
    }
    const auto& payload = value.begin().value();
    if (!payload.is_object() || !payload.contains("_0")) {
        return std::nullopt;
    }
    const auto& inner = payload["_0"];
    // dump() turns a number or flag into its JSON text, so a stored 1 reads "1", the same as a
    // stored text "1".
    return inner.is_string() ? inner.get<std::string>() : inner.dump();
}

} // namespace

std::optional<std::string> storedBagValue(std::span<const std::uint8_t> bytes,
                                          std::string_view extensionID, std::string_view key) {
    const auto entry = configurationEntryBytes(bytes);
    if (!entry) {
        return std::nullopt;
    }
    // With exceptions switched off, malformed JSON comes back as a discarded value and ends as
    // none instead of a throw.
    const auto parsed = nlohmann::json::parse(entry->begin(), entry->end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    const auto config = parsed.find("config");
    if (config == parsed.end() || !config->is_object()) {
        return std::nullopt;
    }
    const auto bags = config->find("extensionSettings");
    if (bags == config->end() || !bags->is_array()) {
        return std::nullopt;
    }
    for (const auto& bag : *bags) {
        // The first bag with a matching id decides the answer. If its settings, values or key are
        // missing the result is none, and a later bag with the same id is not tried.
        if (!bag.is_object() || !bag.contains("id") || bag["id"] != extensionID) {
            continue;
        }
        const auto settings = bag.find("settings");
        if (settings == bag.end() || !settings->is_object()) {
            return std::nullopt;
        }
        const auto values = settings->find("values");
        if (values == settings->end() || !values->is_object()) {
            return std::nullopt;
        }
        const auto value = values->find(std::string(key));
        if (value == values->end()) {
            return std::nullopt;
        }
        return storedText(*value);
    }
    return std::nullopt;
}

bool everyLineCarries(const std::vector<std::string>& lines, std::string_view note) {
    return std::all_of(lines.begin(), lines.end(), [note](const std::string& line) {
        return line.find(note) != std::string::npos;
    });
}

bool labelsStartWithShippedTexts(const std::vector<std::string>& labels,
                                 const std::vector<std::string>& shipped) {
    // This bound keeps labels[index] in range below. Extra labels pass: five labels over four
    // shipped texts can still be true, so a caller that forbids additions must compare the counts
    // itself.
    if (labels.size() < shipped.size()) {
        return false;
    }
    for (std::size_t index = 0; index < shipped.size(); ++index) {
        if (!labels[index].starts_with(shipped[index])) {
            return false;
        }
    }
    return true;
}

std::optional<PictureSize> pngPictureSize(std::span<const std::uint8_t> bytes) {
    // The signature, then the first chunk: its length (13), its type "IHDR", then the width and
    // the height, four bytes each, most significant first.
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t header[] = {'I', 'H', 'D', 'R'};
    // 24 bytes reach exactly to the end of the height: 8 signature, 4 length, 4 type, 4 width, 4
    // height. The size test comes first because the two comparisons read up to byte 15.
    if (bytes.size() < 24 ||
        !std::equal(std::begin(signature), std::end(signature), bytes.begin()) ||
        !std::equal(std::begin(header), std::end(header), bytes.begin() + 12)) {
        return std::nullopt;
    }
    const auto word = [&bytes](std::size_t at) {
        // Each byte is widened before its shift so the top one cannot run into a sign bit. Bytes
        // 00 00 02 80 give 2 * 256 + 128 = 640.
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
    };
    return PictureSize{word(16), word(20)};
}

} // namespace vorlane::probes
