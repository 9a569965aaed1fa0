// Writing and reading preset envelopes: the one writer of stored and shared configurations,
// and the readers that find the JSON object in a loose file or a package, probe its format
// version, decode it and check its lockfile against the running build.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/Lockfile.h"
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetImport.h"
#include "Engine/Configuration/PresetRefusal.h"
#include "Engine/Configuration/PresetWarning.h"
#include "Engine/Configuration/VersionPalette.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vorlane {

// An envelope as decoded, with the dropped-chrome-value warnings of its decoding and the chrome
// numbers it held outside their bands.
struct DecodedEnvelope {
    PresetEnvelope envelope;
    std::vector<PresetWarning> warnings;
    std::vector<ClampedChromeValue> clampedValues;

    bool operator==(const DecodedEnvelope&) const = default;
};

// No instances; every operation is a pure function of its arguments, safe on any thread.
// Every reader fails only by throwing PresetRefusal.
class PresetEnvelopeIO final {
public:
    PresetEnvelopeIO() = delete;

    // The compact JSON bytes of a new envelope at the current format version: keys sorted at
    // every depth, "/" written as "\/", each parts list only when given. Throws
    // platform::EncodingError, and writes nothing, when a double in the configuration is not
    // finite. No check of the lockfile is made here; the import makes them.
    static std::vector<std::uint8_t>
    exportPreset(const ConfigSnapshot& config, const Lockfile& lockfile, const PresetMeta& meta,
                 const std::optional<std::vector<PresetCarriedPart>>& carriedParts = std::nullopt,
                 const std::optional<std::vector<PresetCarriedPart>>& appliedParts = std::nullopt);

    // The document exportPreset writes, before it is written: the import's narrowing and
    // overlay work on it without writing a large file and reading it back.
    static nlohmann::json exportDocument(
        const ConfigSnapshot& config, const Lockfile& lockfile, const PresetMeta& meta,
        const std::optional<std::vector<PresetCarriedPart>>& carriedParts = std::nullopt,
        const std::optional<std::vector<PresetCarriedPart>>& appliedParts = std::nullopt);

    // importPreset over the JSON object already read: the checks from the format version probe
    // on, in the same order.
    static PresetImport importDocument(const nlohmann::json& document,
                                       const VersionPalette& palette);

    // The full import of a loose file or a package, with every check in a fixed order: the
    // file kind, the format version probe and its range, the decoding, then duplicate,
    // missing, non-bundled and unresolvable or mismatched lockfile entries. The first fault
    // met is the refusal.
    static PresetImport importPreset(std::span<const std::uint8_t> bytes,
                                     const VersionPalette& palette);

    // Decoding only, with the probed version deciding how the chrome record is read: no range
    // check and no lockfile checks. The bytes must be the JSON object itself.
    static DecodedEnvelope decodeEnvelope(std::span<const std::uint8_t> bytes);
    static DecodedEnvelope decodeEnvelope(std::span<const std::uint8_t> bytes,
                                          std::int64_t formatVersion);

    // The JSON object bytes of a loose file (the bytes themselves) or of a package (its
    // configuration entry).
    static std::vector<std::uint8_t> presetObjectBytes(std::span<const std::uint8_t> bytes);

    // The "formatVersion" member of the JSON object, every other member ignored; throws the
    // malformedShape refusal when the bytes are not JSON, not an object, or lack an integer
    // version.
    static std::int64_t probeFormatVersion(std::span<const std::uint8_t> bytes);
};

} // namespace vorlane
