// The partial-load check's own computations.
#include "Probes/SharedConfig/PartialImportHelpers.h"
#include "Probes/SharedConfig/SharedFileMeasures.h"

#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Platform/Storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

// Computes what the partial-load check compares and prints, from values handed to it: which parts
// bind given settings, which settings differ between two value maps, and what a file's bytes
// carry. The field helpers build on one another: valueDiffers decides for movedFields, and
// sortedFields gives movedFields and reportHeldValues an order the unordered maps lack.
// carriedBagOwners goes through configurationEntryBytes first, because a package has to be opened
// before its JSON can be parsed. Nothing is kept between calls.
std::vector<std::string> moveDescriptions(const std::vector<SettingMove>& moves) {
    std::vector<std::string> described;
    for (const auto& move : moves) {
        described.push_back(move.key + " " + move.from + "->" + move.to);
    }
    return described;
}

bool bindsAnyField(const SharedConfigPart& part, const std::vector<SettingsField>& fields) {
    return std::any_of(part.fields.begin(), part.fields.end(), [&](const SettingsField& field) {
        // A linear search by SettingsField's own equality. A part without fields, or an empty
        // list, gives false, so such a part never counts as binding.
        return std::find(fields.begin(), fields.end(), field) != fields.end();
    });
}

std::vector<SharedConfigPart> partsBindingAny(const std::vector<SharedConfigPart>& parts,
                                              const std::vector<SettingsField>& fields) {
    std::vector<SharedConfigPart> binding;
    for (const auto& part : parts) {
        if (bindsAnyField(part, fields)) {
            binding.push_back(part);
        }
    }
    return binding;
}

std::optional<SharedConfigPart> firstPartBindingAny(const std::vector<SharedConfigPart>& parts,
                                                    const std::vector<SettingsField>& fields) {
    for (const auto& part : parts) {
        if (bindsAnyField(part, fields)) {
            return part;
        }
    }
    return std::nullopt;
}

std::vector<SharedConfigPart> evenOffsetParts(const std::vector<SharedConfigPart>& parts) {
    std::vector<SharedConfigPart> even;
    // Picks by position and not by id, so the result follows the order of the list: five parts
    // give offsets 0, 2 and 4.
    for (std::size_t offset = 0; offset < parts.size(); offset += 2) {
        even.push_back(parts[offset]);
    }
    return even;
}

bool allDeclared(const std::vector<SharedConfigPart>& parts, const std::set<std::string>& ids) {
    return std::all_of(parts.begin(), parts.end(),
                       [&](const SharedConfigPart& part) { return ids.count(part.id) > 0; });
}

std::string fieldName(const SettingsField& field) {
    return field.extensionID + "/" + field.key;
}

std::vector<SettingsField> sortedFields(std::vector<SettingsField> fields) {
    std::sort(fields.begin(), fields.end(), [](const SettingsField& a, const SettingsField& b) {
        // Comparing both strings puts equal fields next to each other, which the unique call below
        // needs in order to drop every repeat. The same key under two extensions stays as two
        // fields.
        return a.extensionID != b.extensionID ? a.extensionID < b.extensionID : a.key < b.key;
    });
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    return fields;
}

std::string valueTextOrNone(const SettingsValueTexts& values, const SettingsField& field) {
    const auto found = values.find(field);
    return found == values.end() ? std::string("<none>") : found->second;
}

bool valueDiffers(const SettingsField& field, const SettingsValueTexts& before,
                  const SettingsValueTexts& after) {
    const auto b = before.find(field);
    const auto a = after.find(field);
    // Settles the missing cases before either iterator is dereferenced. Held by one map only gives
    // true; missing from both gives true != true, which is false.
    if (b == before.end() || a == after.end()) {
        return (b == before.end()) != (a == after.end());
    }
    return b->second != a->second;
}

std::vector<SettingsField> movedFields(const SettingsValueTexts& before,
                                       const SettingsValueTexts& after) {
    std::vector<SettingsField> moved;
    // Walking both maps catches the fields that appeared as well as those that vanished. A field
    // both hold with different texts is pushed twice, and sortedFields reduces it to one.
    for (const auto* map : {&before, &after}) {
        for (const auto& [field, text] : *map) {
            if (valueDiffers(field, before, after)) {
                moved.push_back(field);
            }
        }
    }
    return sortedFields(std::move(moved));
}

HeldValueReport reportHeldValues(const std::string& tag, const std::vector<SettingsField>& fields,
                                 const SettingsValueTexts& before, const SettingsValueTexts& after,
                                 const SettingsValueTexts& inFile) {
    HeldValueReport report;
    for (const auto& field : sortedFields(fields)) {
        const std::string b = valueTextOrNone(before, field);
        const std::string a = valueTextOrNone(after, field);
        report.lines.push_back(
            tag + " " + fieldName(field) + ": before=" + b + " after=" + a +
            " whole-replacement-would-have-landed=" + valueTextOrNone(inFile, field));
        if (a != b) {
            report.lost.push_back(field.key + " " + b + "->" + a);
        }
    }
    return report;
}

std::vector<std::string> identityTokensOf(const BarState& state) {
    return identityTokens(state.groups, state.placementOverrides, state.membershipOverrides,
                          state.renderOverrides);
}

std::optional<std::vector<std::uint8_t>>
configurationEntryBytes(std::span<const std::uint8_t> bytes) {
    // Bytes that are not a package are copied as they are, whether or not they hold JSON; the
    // caller judges the contents.
    if (sniffPresetFileKind(bytes) != PresetFileKind::package) {
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    try {
        return PresetPackage::configBytes(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::set<std::string> carriedBagOwners(std::span<const std::uint8_t> bytes) {
    std::set<std::string> owners;
    const auto entry = configurationEntryBytes(bytes);
    if (!entry) {
        return owners;
    }
    // With exceptions turned off by the last argument, malformed text comes back as a discarded
    // value, which the next test must catch before a member is read.
    const auto parsed = nlohmann::json::parse(entry->begin(), entry->end(), nullptr, false);
    // The order of the tests matters: the value is const, and its operator[] may only be used for
    // a member that exists, so contains comes first.
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("config") ||
        !parsed["config"].is_object()) {
        return owners;
    }
    const auto& config = parsed["config"];
    const auto addID = [&](const nlohmann::json& object) {
        if (object.is_object() && object.contains("id") && object["id"].is_string()) {
            owners.insert(object["id"].get<std::string>());
        }
    };
    for (const char* list : {"extensionSettings", "sources"}) {
        if (config.contains(list) && config[list].is_array()) {
            for (const auto& object : config[list]) {
                addID(object);
            }
        }
    }
    for (const char* slot : {"layoutManager", "expansionStrategy", "chromeStrategy"}) {
        if (config.contains(slot)) {
            addID(config[slot]);
        }
    }
    return owners;
}

std::vector<fs::path> historyFolderContents(const fs::path& root) {
    std::vector<fs::path> entries;
    std::error_code error;
    // A folder that cannot be opened sets the error and the loop body never runs. An error while
    // stepping ends the loop with the entries gathered so far, without throwing.
    for (fs::directory_iterator it(root / "History", error), end; !error && it != end;
         it.increment(error)) {
        entries.push_back(it->path());
    }
    // Directory iteration has no specified order, so the sort makes the list repeatable.
    std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    return entries;
}

} // namespace vorlane::probes
