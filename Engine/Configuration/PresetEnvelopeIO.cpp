// The envelope writer and the three readers of stored and shared configurations.
#include "Engine/Configuration/PresetEnvelopeIO.h"

#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Engine/Configuration/PresetRefusal.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Text/CanonicalString.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>

namespace vorlane {

namespace {

// The planted fault of the lockfile check: a pin at another major version passes as a drift.
constexpr std::string_view importSkipsMajorCheckFault = "preset-import-skips-major-check";

// The stored form writes a solidus as "\/", so that the same configuration always gives the
// same bytes whichever build wrote it; the JSON library does not escape it. Only text inside
// strings is touched, and the escape state is followed so that an escaped backslash before a
// solidus stays intact.
std::string escapeSolidus(std::string_view compact) {
    std::string out;
    out.reserve(compact.size());
    bool inString = false;
    bool escaped = false;
    for (const char c : compact) {
        if (!inString) {
            inString = c == '"';
            out.push_back(c);
            continue;
        }
        if (escaped) {
            escaped = false;
            out.push_back(c);
        } else if (c == '\\') {
            escaped = true;
            out.push_back(c);
        } else if (c == '"') {
            inString = false;
            out.push_back(c);
        } else if (c == '/') {
            out += "\\/";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

PresetRefusal malformed(const platform::DecodingError& error) {
    return PresetRefusal::malformedShape(error.what());
}

nlohmann::json parseObject(std::span<const std::uint8_t> bytes) {
    try {
        return platform::JsonReader::parse(bytes);
    } catch (const platform::DecodingError& error) {
        throw malformed(error);
    }
}

std::int64_t probe(const nlohmann::json& document) {
    try {
        return platform::JsonReader(document).int64("formatVersion");
    } catch (const platform::DecodingError& error) {
        throw malformed(error);
    }
}

DecodedEnvelope decodeParsed(const nlohmann::json& document, std::int64_t formatVersion) {
    auto accumulator = std::make_shared<DroppedChromeValueAccumulator>();
    auto clamped = std::make_shared<std::vector<ClampedChromeValue>>();
    const ChromeDecodingContext context{formatVersion, accumulator, clamped};
    PresetEnvelope envelope;
    try {
        envelope = decodePresetEnvelope(platform::JsonReader(document), context);
    } catch (const platform::DecodingError& error) {
        throw malformed(error);
    }
    std::vector<PresetWarning> warnings;
    warnings.reserve(accumulator->values.size());
    for (const auto value : accumulator->values) {
        warnings.push_back(PresetWarning::droppedChromeValue(value));
    }
    return DecodedEnvelope{std::move(envelope), std::move(warnings), std::move(*clamped)};
}

// The JSON object of a loose file is the caller's bytes, viewed in place; a package's is the
// configuration entry, owned here.
class ObjectBytes {
public:
    explicit ObjectBytes(std::span<const std::uint8_t> bytes) {
        const auto kind = sniffPresetFileKind(bytes);
        if (!kind) {
            throw PresetRefusal::unrecognizedFileKind();
        }
        switch (*kind) {
        case PresetFileKind::looseObject:
            view_ = bytes;
            break;
        case PresetFileKind::package:
            // The package reader raises its own refusals, the missing configuration among them.
            owned_ = PresetPackage::configBytes(bytes);
            view_ = owned_;
            fromPackage_ = true;
            break;
        }
    }
    ObjectBytes(const ObjectBytes&) = delete;
    ObjectBytes& operator=(const ObjectBytes&) = delete;

    std::span<const std::uint8_t> view() const { return view_; }
    std::vector<std::uint8_t> take() && {
        if (fromPackage_) {
            return std::move(owned_);
        }
        return {view_.begin(), view_.end()};
    }

private:
    std::vector<std::uint8_t> owned_;
    std::span<const std::uint8_t> view_;
    bool fromPackage_ = false;
};

// Identifiers compare as text, so canonically equivalent spellings name the same extension.
using IdentifierSet = std::unordered_set<platform::CanonicalString>;

} // namespace

nlohmann::json PresetEnvelopeIO::exportDocument(
    const ConfigSnapshot& config, const Lockfile& lockfile, const PresetMeta& meta,
    const std::optional<std::vector<PresetCarriedPart>>& carriedParts,
    const std::optional<std::vector<PresetCarriedPart>>& appliedParts) {
    // The planted fault the focus settings persistence probe must catch: the extension
    // settings never reach the envelope.
    auto written = config;
    if (platform::plantedFault("preset-export-drops-extension-settings")) {
        written.extensionSettings.clear();
    }
    const PresetEnvelope envelope{
        PresetEnvelope::currentFormatVersion, meta, lockfile, written, carriedParts, appliedParts};
    return toJson(envelope);
}

std::vector<std::uint8_t>
PresetEnvelopeIO::exportPreset(const ConfigSnapshot& config, const Lockfile& lockfile,
                               const PresetMeta& meta,
                               const std::optional<std::vector<PresetCarriedPart>>& carriedParts,
                               const std::optional<std::vector<PresetCarriedPart>>& appliedParts) {
    const std::string text = escapeSolidus(
        platform::dumpCompact(exportDocument(config, lockfile, meta, carriedParts, appliedParts)));
    return {text.begin(), text.end()};
}

std::int64_t PresetEnvelopeIO::probeFormatVersion(std::span<const std::uint8_t> bytes) {
    return probe(parseObject(bytes));
}

DecodedEnvelope PresetEnvelopeIO::decodeEnvelope(std::span<const std::uint8_t> bytes,
                                                 std::int64_t formatVersion) {
    return decodeParsed(parseObject(bytes), formatVersion);
}

DecodedEnvelope PresetEnvelopeIO::decodeEnvelope(std::span<const std::uint8_t> bytes) {
    const auto document = parseObject(bytes);
    return decodeParsed(document, probe(document));
}

std::vector<std::uint8_t> PresetEnvelopeIO::presetObjectBytes(std::span<const std::uint8_t> bytes) {
    return ObjectBytes(bytes).take();
}

PresetImport PresetEnvelopeIO::importPreset(std::span<const std::uint8_t> bytes,
                                            const VersionPalette& palette) {
    const ObjectBytes object(bytes);
    // Parsed once; the probe then reads only "formatVersion" of the same document.
    return importDocument(parseObject(object.view()), palette);
}

PresetImport PresetEnvelopeIO::importDocument(const nlohmann::json& document,
                                              const VersionPalette& palette) {
    const auto formatVersion = probe(document);
    // Planted: the reader takes one version above the newest it knows as its own.
    const std::int64_t newestRead = PresetEnvelope::currentFormatVersion +
                                    (platform::plantedFault("reader-accepts-next-format") ? 1 : 0);
    if (formatVersion < PresetEnvelope::minimumSupportedFormatVersion ||
        formatVersion > newestRead) {
        throw PresetRefusal::unknownFormatVersion(formatVersion);
    }
    auto [envelope, warnings, clampedValues] = decodeParsed(document, formatVersion);
    const auto& entries = envelope.lockfile.extensions;

    IdentifierSet locked;
    for (const auto& entry : entries) {
        if (!locked.insert(platform::CanonicalString(entry.id)).second) {
            throw PresetRefusal::duplicateLockfileID(entry.id);
        }
    }

    const auto referencedIDs = envelope.config.referencedIDs();
    for (const auto& id : referencedIDs) {
        if (!locked.contains(platform::CanonicalString(id))) {
            throw PresetRefusal::missingLockfileID(id);
        }
    }

    for (const auto& entry : entries) {
        if (!entry.source.is<ExtensionSource::Bundled>()) {
            throw PresetRefusal::nonBundledSource(entry.id);
        }
    }

    IdentifierSet referenced;
    for (const auto& id : referencedIDs) {
        referenced.insert(platform::CanonicalString(id));
    }

    for (const auto& entry : entries) {
        const auto obtained = palette.obtainedVersion(entry.id);
        if (!obtained) {
            if (referenced.contains(platform::CanonicalString(entry.id))) {
                throw PresetRefusal::unresolvableExtension(entry.id);
            }
            continue;
        }
        if (*obtained == entry.version) {
            continue;
        }
        if (obtained->major != entry.version.major &&
            !platform::plantedFault(importSkipsMajorCheckFault)) {
            throw PresetRefusal::majorVersionMismatch(entry.id, entry.version, *obtained);
        }
        warnings.push_back(
            PresetWarning::extensionVersionDrift(entry.id, entry.version, *obtained));
    }

    return PresetImport{
        std::move(envelope.config), std::move(envelope.lockfile),     std::move(warnings),
        std::move(envelope.meta),   std::move(envelope.carriedParts), std::move(clampedValues)};
}

} // namespace vorlane
