// What the partial-load check computes from the readings it takes: the parts that bind given
// settings, the values that moved between two value maps, the held-value lines of a load, the
// identities a bar state carries and the bags a file carries. Pure: no bar, no store.
#pragma once

#include "Hosting/Settings/SettingsField.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Hosting/Stores/BarState.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane::probes {

using SettingsValueTexts = std::unordered_map<SettingsField, std::string>;

// One setting a fixture moves: the value it held (`from`) and the one it is moved to (`to`).
struct SettingMove {
    std::string extensionID;
    std::string key;
    std::string from;
    std::string to;

    bool operator==(const SettingMove&) const = default;
};

// "<key> <from>-><to>" for each move, in order.
std::vector<std::string> moveDescriptions(const std::vector<SettingMove>& moves);

// Whether one of the part's fields is in the set.
bool bindsAnyField(const SharedConfigPart& part, const std::vector<SettingsField>& fields);
// The parts binding one of the fields, in order; the first of them.
std::vector<SharedConfigPart> partsBindingAny(const std::vector<SharedConfigPart>& parts,
                                              const std::vector<SettingsField>& fields);
std::optional<SharedConfigPart> firstPartBindingAny(const std::vector<SharedConfigPart>& parts,
                                                    const std::vector<SettingsField>& fields);
// The parts at offsets 0, 2, 4, ...
std::vector<SharedConfigPart> evenOffsetParts(const std::vector<SharedConfigPart>& parts);
// Every part's id is among `ids` (true for no part).
bool allDeclared(const std::vector<SharedConfigPart>& parts, const std::set<std::string>& ids);

// "<extension>/<key>", as evidence names a field.
std::string fieldName(const SettingsField& field);
// By extension id, then key.
std::vector<SettingsField> sortedFields(std::vector<SettingsField> fields);
// The map's text for the field, "<none>" when it has none.
std::string valueTextOrNone(const SettingsValueTexts& values, const SettingsField& field);
// The two maps disagree on the field: one holds it and the other not, or both with other texts.
bool valueDiffers(const SettingsField& field, const SettingsValueTexts& before,
                  const SettingsValueTexts& after);
// The fields of either map on which they disagree, sorted.
std::vector<SettingsField> movedFields(const SettingsValueTexts& before,
                                       const SettingsValueTexts& after);

// One line per field (sorted), "<tag> <extension>/<key>: before=<b> after=<a>
// whole-replacement-would-have-landed=<f>", and the fields whose value moved from `before`, as
// "<key> <b>-><a>".
struct HeldValueReport {
    std::vector<std::string> lines;
    std::vector<std::string> lost;
};
HeldValueReport reportHeldValues(const std::string& tag, const std::vector<SettingsField>& fields,
                                 const SettingsValueTexts& before, const SettingsValueTexts& after,
                                 const SettingsValueTexts& inFile);

// Every identity a bar state holds (group tokens and members, pinned and restyled identities,
// added and removed members), each once, in that order of first appearance.
std::vector<std::string> identityTokensOf(const BarState& state);

// The configuration entry of a file's bytes: a package's configuration entry, else the bytes as
// they are; none for a package whose entry cannot be taken out.
std::optional<std::vector<std::uint8_t>>
configurationEntryBytes(std::span<const std::uint8_t> bytes);
// The identifiers of the bags a file carries: each "id" of its configuration's
// "extensionSettings" and "sources" lists, and of its "layoutManager", "expansionStrategy" and
// "chromeStrategy" objects. Empty for bytes that hold no configuration object.
std::set<std::string> carriedBagOwners(std::span<const std::uint8_t> bytes);

// The entries of a folder's "History" subfolder, sorted by name; empty when it cannot be listed.
std::vector<std::filesystem::path> historyFolderContents(const std::filesystem::path& root);

} // namespace vorlane::probes
