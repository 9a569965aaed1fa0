// The stored layout values reader and rewriter.
#include "Probes/Kit/StoredLayoutValues.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetFileKind.h"

#include <exception>
#include <string_view>

namespace vorlane::probes {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The configuration object's bytes: a package's configuration entry, else the bytes as they are.
Bytes configurationObjectBytes(std::span<const std::uint8_t> bytes) {
    if (sniffPresetFileKind(bytes) == PresetFileKind::package) {
        try {
            return PresetEnvelopeIO::presetObjectBytes(bytes);
        } catch (const std::exception&) {
            // Read as they are, which gives no object.
        }
    }
    return Bytes(bytes.begin(), bytes.end());
}

std::optional<nlohmann::json> parseObject(std::span<const std::uint8_t> bytes) {
    const Bytes object = configurationObjectBytes(bytes);
    auto parsed = nlohmann::json::parse(object.begin(), object.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

// The "values" object inside `root`, walked level by level; null when a level is missing or no
// object.
nlohmann::json* valuesIn(nlohmann::json& root) {
    nlohmann::json* level = &root;
    for (const char* key : {"config", "layoutManager", "settings", "values"}) {
        const auto found = level->find(key);
        if (found == level->end() || !found->is_object()) {
            return nullptr;
        }
        level = &*found;
    }
    return level;
}

} // namespace

std::optional<nlohmann::json> storedLayoutValues(std::span<const std::uint8_t> bytes) {
    auto object = parseObject(bytes);
    if (!object) {
        return std::nullopt;
    }
    const auto* values = valuesIn(*object);
    if (!values) {
        return std::nullopt;
    }
    return *values;
}

std::optional<std::int64_t> storedPlacementSchemaVersion(std::span<const std::uint8_t> bytes) {
    const auto values = storedLayoutValues(bytes);
    if (!values) {
        return std::nullopt;
    }
    const nlohmann::json* level = &*values;
    for (const std::string_view key : {std::string_view("placementSchemaVersion"),
                                       std::string_view("int"), std::string_view("_0")}) {
        if (!level->is_object()) {
            return std::nullopt;
        }
        const auto found = level->find(std::string(key));
        if (found == level->end()) {
            return std::nullopt;
        }
        level = &*found;
    }
    if (!level->is_number_integer()) {
        return std::nullopt;
    }
    return level->get<std::int64_t>();
}

std::optional<std::vector<std::uint8_t>>
rewritingLayoutValues(std::span<const std::uint8_t> bytes,
                      const std::function<void(nlohmann::json& values)>& transform) {
    auto object = parseObject(bytes);
    if (!object) {
        return std::nullopt;
    }
    auto* values = valuesIn(*object);
    if (!values) {
        return std::nullopt;
    }
    if (transform) {
        transform(*values);
    }
    try {
        const std::string text = object->dump();
        return Bytes(text.begin(), text.end());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vorlane::probes
