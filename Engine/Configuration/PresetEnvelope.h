// The one stored and shared form of a whole configuration: the snapshot with its format
// version, the author's description, the lockfile of the extensions it needs and, for shared
// files and retained versions, the configuration parts it carries or applied.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/Lockfile.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// The author's description of a configuration. Texts compare by canonical equivalence.
struct PresetMeta {
    std::string name;
    std::string author;      // may be empty
    std::string description; // may be empty
    std::optional<std::string> writtenByBuild;

    bool operator==(const PresetMeta& other) const;
};

// {"name","author","description"} required strings; "writtenByBuild" written only when present
// and read as absent when missing or null.
nlohmann::json toJson(const PresetMeta& value);
void fromJson(const platform::JsonReader& reader, PresetMeta& out);

// One configuration part named in a file, with the title the writing build gave it so that a
// reader that does not know the part can still show it. Texts compare by canonical equivalence.
struct PresetCarriedPart {
    std::string id;
    std::string authorTitle;

    bool operator==(const PresetCarriedPart& other) const;
};

// {"id","authorTitle"}, both required strings.
nlohmann::json toJson(const PresetCarriedPart& value);
void fromJson(const platform::JsonReader& reader, PresetCarriedPart& out);

struct PresetEnvelope {
    // The only version written; files of older versions are still read.
    static constexpr std::int64_t currentFormatVersion = 7;
    static constexpr std::int64_t minimumSupportedFormatVersion = 1;

    std::int64_t formatVersion = currentFormatVersion;
    PresetMeta meta;
    Lockfile lockfile;
    ConfigSnapshot config;
    // An absent list and an empty list are different values, and both survive a round trip.
    std::optional<std::vector<PresetCarriedPart>> carriedParts;
    std::optional<std::vector<PresetCarriedPart>> appliedParts;

    bool operator==(const PresetEnvelope&) const = default;
};

// Writes "formatVersion", "meta", "lockfile" and "config" always, and each parts list only when
// present. Throws platform::EncodingError for a non-finite double anywhere inside.
nlohmann::json toJson(const PresetEnvelope& value);

// Strict reading of the four required members; a missing or null parts list is absent. The
// configuration's chrome record is read with `context`, which only the import supplies.
PresetEnvelope decodePresetEnvelope(const platform::JsonReader& reader,
                                    const ChromeDecodingContext& context);
// Reads with an empty chrome decoding context.
void fromJson(const platform::JsonReader& reader, PresetEnvelope& out);

} // namespace vorlane
