// The part coverage check's readings.
#include "Probes/SharedConfig/PartCoverageMeasures.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Probes/Kit/ProbeReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <unordered_set>

namespace vorlane::probes::partcoverage {

namespace {

// Turns stored configuration bytes and the part catalog's answers into plain name sets and text
// that a check can compare or print. Bytes pass through configOf, which unpacks a package, parses
// without throwing and yields the "config" object or null; memberNamesOf then gives its sorted
// member names, and anything that is not an object becomes an empty set. The remaining functions
// compare destinations with parts or word a result. One constant list aside, nothing is kept
// between calls, so they can be called in any order.
std::set<std::string> memberNamesOf(const nlohmann::json& object) {
    std::set<std::string> names;
    if (object.is_object()) {
        for (const auto& [name, value] : object.items()) {
            names.insert(name);
        }
    }
    return names;
}

// The "config" object of the bytes; null when there is none.
nlohmann::json configOf(std::span<const std::uint8_t> bytes) {
    // This copy is what gets parsed. For a package the configuration entry replaces it, and when
    // configBytes throws, the assignment never happens and the copy still holds the original
    // bytes.
    std::vector<std::uint8_t> text(bytes.begin(), bytes.end());
    if (sniffPresetFileKind(bytes) == PresetFileKind::package) {
        try {
            text = PresetPackage::configBytes(bytes);
        } catch (const std::exception&) {
            // Read as the bytes stand: a package that cannot be opened parses as nothing.
        }
    }
    // The false argument turns parse exceptions off: malformed text comes back as a discarded
    // value, which has to be ruled out before the document is searched.
    const auto document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return nullptr;
    }
    const auto config = document.find("config");
    return config != document.end() && config->is_object() ? *config : nlohmann::json(nullptr);
}

// The fields a destination's shown rows bind, each once, in the order first met: what its part
// must carry.
std::vector<SettingsField> boundFields(const SettingsRenderedDestination& destination) {
    std::vector<SettingsField> fields;
    // The set decides and the vector keeps the order: rows that bind A, B, A give A, B, because
    // the second A fails the insert.
    std::unordered_set<SettingsField> seen;
    for (const auto& owned : destination.sections) {
        for (const auto& row : owned.section.rows) {
            for (const auto& control : row.boundControls()) {
                SettingsField field{control.binding.owner(owned.extensionID), control.binding.key};
                // The insert stores a copy, so moving the field out afterwards leaves the set's
                // own element whole.
                if (seen.insert(field).second) {
                    fields.push_back(std::move(field));
                }
            }
        }
    }
    return fields;
}

} // namespace

const std::vector<std::string>& identityMemberNames() {
    static const std::vector<std::string> names{"overrides", "membershipOverrides",
                                                "renderOverrides"};
    return names;
}

std::set<std::string> configMemberNames(std::span<const std::uint8_t> bytes) {
    return memberNamesOf(configOf(bytes));
}

std::set<std::string> chromeMemberNames(const PresetEnvelope& envelope) {
    try {
        const auto bytes =
            PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
        const auto config = configOf(bytes);
        // The contains test has to come first: on a constant object, reading a member that is
        // absent is undefined behaviour.
        return config.is_object() && config.contains("chrome") ? memberNamesOf(config["chrome"])
                                                               : std::set<std::string>{};
    } catch (const std::exception&) {
        return {};
    }
}

std::set<std::string> walkedConfigMembers(const std::vector<SharedConfigCarriedValue>& values) {
    constexpr std::string_view prefix = "config.";
    std::set<std::string> walked;
    for (const auto& value : values) {
        if (!value.path.starts_with(prefix)) {
            continue;
        }
        const std::string rest = value.path.substr(prefix.size());
        // "config.chrome.x" leaves "chrome.x", and the search stops at position 6 to give
        // "chrome". With no separator the search returns npos and substr keeps the whole rest.
        walked.insert(rest.substr(0, rest.find_first_of(".[")));
    }
    return walked;
}

std::string resolutionText(const SharedConfigResolution& resolution,
                           const std::vector<SharedConfigPart>& parts) {
    if (const auto* part = resolution.as<SharedConfigResolution::Part>()) {
        const auto found =
            std::find_if(parts.begin(), parts.end(),
                         [&](const SharedConfigPart& each) { return each.id == part->id; });
        // An id "a" titled "Bar" reads as part:a "Bar"; an id that no part has is printed twice,
        // once in place of the title.
        return "part:" + part->id + " \"" + (found == parts.end() ? part->id : found->title) + "\"";
    }
    if (const auto* nonValue = resolution.as<SharedConfigResolution::NonValue>()) {
        return "class:" + toString(nonValue->valueClass);
    }
    if (const auto* contested = resolution.as<SharedConfigResolution::Contested>()) {
        return "CONTESTED:" + joinedTexts(contested->partIDs, "|");
    }
    return "UNRESOLVED";
}

std::vector<std::string> partWords(const SharedConfigPart& part) {
    std::vector<std::string> words{part.id, part.title, part.parentTitle.value_or("")};
    for (const auto& field : part.fields) {
        words.push_back(field.extensionID);
        words.push_back(field.key);
    }
    return words;
}

std::vector<std::string>
mismatchedDestinations(const std::vector<SettingsRenderedDestination>& destinations,
                       const std::vector<SharedConfigPart>& parts) {
    std::vector<std::string> mismatched;
    for (const auto& destination : destinations) {
        const auto fields = boundFields(destination);
        std::vector<const SharedConfigPart*> own;
        for (const auto& part : parts) {
            if (part.id == destination.id) {
                own.push_back(&part);
            }
        }
        // The size test has to stay ahead of front(), which may not be called on an empty vector.
        // The field lists are compared in order, so the same fields in another order count as a
        // mismatch.
        const bool matches = fields.empty()
                                 ? own.empty()
                                 : own.size() == 1 && own.front()->fields == fields &&
                                       own.front()->title == destination.title &&
                                       own.front()->parentTitle == destination.parentTitle;
        if (!matches) {
            mismatched.push_back(destination.id);
        }
    }
    // The first pass starts from destinations and cannot see a part that belongs to none, so this
    // second pass starts from the parts. No id can be listed by both passes, as this one takes
    // just the ids without a destination.
    for (const auto& part : parts) {
        const bool placed = std::any_of(
            destinations.begin(), destinations.end(),
            [&](const SettingsRenderedDestination& each) { return each.id == part.id; });
        if (!placed) {
            mismatched.push_back(part.id);
        }
    }
    return mismatched;
}

std::string joinedNames(const std::set<std::string>& names) {
    return joinedTexts(std::vector<std::string>(names.begin(), names.end()), ",");
}

} // namespace vorlane::probes::partcoverage
