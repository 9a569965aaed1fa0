// One whole configuration of the bar as a value: the chosen strategies with their settings, the
// chrome, the sections, the item sources and every other extension's settings.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Resolution/SectionModel.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// A choice of one extension with its settings. The three roles are distinct types of the same
// shape, so a source cannot be passed where a strategy is meant.
struct StrategySelection {
    std::string id;
    SettingsBag settings;
    bool operator==(const StrategySelection&) const = default;
};

struct SourceSelection {
    std::string id;
    SettingsBag settings;
    bool operator==(const SourceSelection&) const = default;
};

struct ExtensionSelection {
    std::string id;
    SettingsBag settings;
    bool operator==(const ExtensionSelection&) const = default;
};

// {"id": text, "settings": bag}; both members are required.
nlohmann::json toJson(const StrategySelection& value);
void fromJson(const platform::JsonReader& reader, StrategySelection& out);
nlohmann::json toJson(const SourceSelection& value);
void fromJson(const platform::JsonReader& reader, SourceSelection& out);
nlohmann::json toJson(const ExtensionSelection& value);
void fromJson(const platform::JsonReader& reader, ExtensionSelection& out);

// Top-level strategy selections of older files. They are still read, in this order, and
// folded into the extension settings, but never written.
inline constexpr std::string_view retiredExtensionKeys[] = {
    "previewStrategy", "compactionStrategy", "formationStrategy", "partitionStrategy"};

struct ConfigSnapshot {
    StrategySelection layoutManager;
    StrategySelection expansionStrategy;
    StrategySelection chromeStrategy;
    ChromeConfig chrome;
    SectionModel sections;
    // Order matters to readers and is kept through writing and reading.
    std::vector<SourceSelection> sources;
    std::vector<ExtensionSelection> extensionSettings;

    bool operator==(const ConfigSnapshot&) const = default;

    // The bag of the first extension-settings entry with this identifier. The strategies' and
    // sources' own settings are not searched.
    std::optional<SettingsBag> settings(std::string_view extensionID) const;

    // The extensions this configuration depends on: the three strategies, then every source in
    // order, duplicates kept. Extension-settings identifiers are not dependencies.
    std::vector<std::string> referencedIDs() const;
};

// Writes all seven members, "extensionSettings" even when empty, and never a retired member.
nlohmann::json toJson(const ConfigSnapshot& value);

// Strict reading. "extensionSettings" may be absent or null (an empty list); each retired
// member present and not null is read as a strategy selection and appended to the extension
// settings unless its identifier is already there. The chrome record is read with `context`.
ConfigSnapshot decodeConfigSnapshot(const platform::JsonReader& reader,
                                    const ChromeDecodingContext& context);
// Reads with an empty chrome decoding context.
void fromJson(const platform::JsonReader& reader, ConfigSnapshot& out);

} // namespace vorlane
