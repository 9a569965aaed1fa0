// The folder choice enumerations, their texts and keys, and the per-folder overrides.
#include "Sources/Files/FolderPresentation.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Json/RawTextTable.h"

#include <nlohmann/json.hpp>

namespace vorlane {

namespace {

// Gives the folder choices their texts and settles which choice applies to a folder. Each
// enumeration has a table of raw texts, used for storage, JSON and capability keys, and a separate
// table of labels for display. A capability key is a prefix plus the raw text, and is read back by
// cutting the prefix and parsing the rest. The overrides store the same raw texts per item, and
// resolve() puts them before the defaults. A new enumerator needs an entry in both tables and in
// the list of all values.
const platform::RawTextTable<FolderSortKey>& sortKeyTable() {
    static const platform::RawTextTable<FolderSortKey> table(
        "FolderSortKey", {{FolderSortKey::name, "name"},
                          {FolderSortKey::dateAdded, "dateAdded"},
                          {FolderSortKey::dateModified, "dateModified"},
                          {FolderSortKey::dateCreated, "dateCreated"},
                          {FolderSortKey::kind, "kind"}});
    return table;
}

// Labels are neither stored nor parsed, so their wording can change without touching saved
// preferences. Like the other tables, this one is built on the first call and then shared.
const platform::RawTextTable<FolderSortKey>& sortKeyLabels() {
    static const platform::RawTextTable<FolderSortKey> table(
        "FolderSortKey", {{FolderSortKey::name, "Name"},
                          {FolderSortKey::dateAdded, "Date Added"},
                          {FolderSortKey::dateModified, "Date Modified"},
                          {FolderSortKey::dateCreated, "Date Created"},
                          {FolderSortKey::kind, "Kind"}});
    return table;
}

// These texts end up in saved preferences and capability keys. After renaming one, a preference
// saved under the old text no longer parses and the folder falls back to its default.
const platform::RawTextTable<FolderSortDirection>& directionTable() {
    static const platform::RawTextTable<FolderSortDirection> table(
        "FolderSortDirection", {{FolderSortDirection::ascending, "ascending"},
                                {FolderSortDirection::descending, "descending"}});
    return table;
}

const platform::RawTextTable<FolderSortDirection>& directionLabels() {
    static const platform::RawTextTable<FolderSortDirection> table(
        "FolderSortDirection", {{FolderSortDirection::ascending, "Ascending"},
                                {FolderSortDirection::descending, "Descending"}});
    return table;
}

// "off" is a stored value like the others, so a folder that was switched off differs from one
// without a preference.
const platform::RawTextTable<FolderPresentation>& presentationTable() {
    static const platform::RawTextTable<FolderPresentation> table(
        "FolderPresentation", {{FolderPresentation::list, "list"},
                               {FolderPresentation::grid, "grid"},
                               {FolderPresentation::off, "off"}});
    return table;
}

// FolderPreferenceMenu words its presentation rows itself, so a change here does not reach that
// menu.
const platform::RawTextTable<FolderPresentation>& presentationLabels() {
    static const platform::RawTextTable<FolderPresentation> table(
        "FolderPresentation", {{FolderPresentation::list, "List"},
                               {FolderPresentation::grid, "Grid"},
                               {FolderPresentation::off, "Off"}});
    return table;
}

constexpr std::string_view sortPrefix = folderSortCapabilityPrefix;
constexpr std::string_view directionPrefix = folderDirectionCapabilityPrefix;
constexpr std::string_view presentationPrefix = folderPresentationCapabilityPrefix;

// A key equal to the prefix gives an empty text, not an absent one, and it is left to the parser
// to refuse it. The result is a view into the key and must not outlive it.
std::optional<std::string_view> afterPrefix(std::string_view key, std::string_view prefix) {
    if (!key.starts_with(prefix)) {
        return std::nullopt;
    }
    return key.substr(prefix.size());
}

// Looks up one preference and parses it. The fallback is used both when nothing is stored and when
// the stored text is unknown: with a fallback of list, "grid" gives grid, while "tiles" gives
// list. The lookup uses the everywhere context, as the setters below do; if the two differed,
// saved choices would not be found.
template <class E, class Parse>
E resolved(const ItemPreferenceStore& preferences, std::string_view name, std::string_view sourceID,
           const ItemIdentity& identity, E fallback, Parse parse) {
    const std::optional<std::string> stored =
        preferences.value(name, sourceID, identity, ContextKey::everywhere());
    if (!stored) {
        return fallback;
    }
    return parse(*stored).value_or(fallback);
}

} // namespace

// The order matters: FolderPreferenceMenu numbers its rows by position in this list, so inserting
// a key in the middle shifts the rows after it.
const std::vector<FolderSortKey>& allFolderSortKeys() {
    static const std::vector<FolderSortKey> all{FolderSortKey::name, FolderSortKey::dateAdded,
                                                FolderSortKey::dateModified,
                                                FolderSortKey::dateCreated, FolderSortKey::kind};
    return all;
}

const std::vector<FolderSortDirection>& allFolderSortDirections() {
    static const std::vector<FolderSortDirection> all{FolderSortDirection::ascending,
                                                      FolderSortDirection::descending};
    return all;
}

const std::vector<FolderPresentation>& allFolderPresentations() {
    static const std::vector<FolderPresentation> all{
        FolderPresentation::list, FolderPresentation::grid, FolderPresentation::off};
    return all;
}

const std::string& toString(FolderSortKey value) {
    return sortKeyTable().toString(value);
}
const std::string& toString(FolderSortDirection value) {
    return directionTable().toString(value);
}
const std::string& toString(FolderPresentation value) {
    return presentationTable().toString(value);
}

// Takes raw texts, not labels: "dateAdded" is a sort key, "Date Added" is not.
std::optional<FolderSortKey> parseFolderSortKey(std::string_view text) {
    return sortKeyTable().parse(text);
}
std::optional<FolderSortDirection> parseFolderSortDirection(std::string_view text) {
    return directionTable().parse(text);
}
std::optional<FolderPresentation> parseFolderPresentation(std::string_view text) {
    return presentationTable().parse(text);
}

const std::string& label(FolderSortKey value) {
    return sortKeyLabels().toString(value);
}
const std::string& label(FolderSortDirection value) {
    return directionLabels().toString(value);
}
const std::string& label(FolderPresentation value) {
    return presentationLabels().toString(value);
}

// Built from the raw text, so folderSortKeyFromCapabilityKey() can turn the key back into the same
// value.
std::string capabilityKey(FolderSortKey value) {
    return std::string(sortPrefix) + toString(value);
}
std::string capabilityKey(FolderSortDirection value) {
    return std::string(directionPrefix) + toString(value);
}
std::string capabilityKey(FolderPresentation value) {
    return std::string(presentationPrefix) + toString(value);
}

// Absent both for a key without the sort prefix and for one whose remainder names no sort key; the
// caller cannot tell the two apart.
std::optional<FolderSortKey> folderSortKeyFromCapabilityKey(std::string_view key) {
    const auto rest = afterPrefix(key, sortPrefix);
    return rest ? parseFolderSortKey(*rest) : std::nullopt;
}
std::optional<FolderSortDirection> folderSortDirectionFromCapabilityKey(std::string_view key) {
    const auto rest = afterPrefix(key, directionPrefix);
    return rest ? parseFolderSortDirection(*rest) : std::nullopt;
}
std::optional<FolderPresentation> folderPresentationFromCapabilityKey(std::string_view key) {
    const auto rest = afterPrefix(key, presentationPrefix);
    return rest ? parseFolderPresentation(*rest) : std::nullopt;
}

// Grid gives the prefix followed by "grid". Off has no layout to name, so it gives no trait at
// all, and callers must handle the absent case.
std::optional<std::string> expansionLayoutTrait(FolderPresentation value) {
    if (value == FolderPresentation::off) {
        return std::nullopt;
    }
    return std::string(expansionLayoutTraitPrefix) + toString(value);
}

// JSON carries the same raw texts as the preferences, so renaming one affects both.
nlohmann::json toJson(FolderSortKey value) {
    return sortKeyTable().toJson(value);
}
nlohmann::json toJson(FolderSortDirection value) {
    return directionTable().toJson(value);
}
nlohmann::json toJson(FolderPresentation value) {
    return presentationTable().toJson(value);
}
// The target is assigned only once the read has returned, so a read that throws leaves it
// unchanged.
void fromJson(const platform::JsonReader& reader, FolderSortKey& out) {
    out = sortKeyTable().read(reader);
}
void fromJson(const platform::JsonReader& reader, FolderSortDirection& out) {
    out = directionTable().read(reader);
}
void fromJson(const platform::JsonReader& reader, FolderPresentation& out) {
    out = presentationTable().read(reader);
}

namespace FolderExpansionOverride {

// The three choices are resolved independently, so a folder may override just one. With defaults
// of name, ascending and list, and only "descending" stored, the answer is name, descending and
// list.
FolderExpansionChoice resolve(const ItemIdentity& identity, std::string_view sourceID,
                              const ItemPreferenceStore& preferences, FolderSortKey defaultSortKey,
                              FolderSortDirection defaultSortDirection,
                              FolderPresentation defaultPresentation) {
    // The fault replaces the defaults before the lookups, so a stored sort key or direction still
    // wins and only folders lacking one are affected. The presentation is left alone, and the
    // parameters are copies, so the caller's values do not change.
    if (platform::plantedFault("folder-default-sort-newest-first")) {
        defaultSortKey = FolderSortKey::dateModified;
        defaultSortDirection = FolderSortDirection::descending;
    }
    return FolderExpansionChoice{resolved(preferences, sortKeyPreference, sourceID, identity,
                                          defaultSortKey, parseFolderSortKey),
                                 resolved(preferences, sortDirectionPreference, sourceID, identity,
                                          defaultSortDirection, parseFolderSortDirection),
                                 resolved(preferences, presentationPreference, sourceID, identity,
                                          defaultPresentation, parseFolderPresentation)};
}

// The value is written even when it equals the current default, so the folder keeps it if the
// default changes later.
void setSortKey(FolderSortKey value, const ItemIdentity& identity, std::string_view sourceID,
                ItemPreferenceStore& preferences) {
    preferences.setValue(toString(value), sortKeyPreference, sourceID, identity,
                         ContextKey::everywhere());
}

// The preference name must be the one resolve() reads for the direction, and the text one that
// parseFolderSortDirection() accepts, which toString() ensures.
void setSortDirection(FolderSortDirection value, const ItemIdentity& identity,
                      std::string_view sourceID, ItemPreferenceStore& preferences) {
    preferences.setValue(toString(value), sortDirectionPreference, sourceID, identity,
                         ContextKey::everywhere());
}

// Choosing off writes "off" and does not remove the preference, so the folder stays off even when
// the default is list or grid.
void setPresentation(FolderPresentation value, const ItemIdentity& identity,
                     std::string_view sourceID, ItemPreferenceStore& preferences) {
    preferences.setValue(toString(value), presentationPreference, sourceID, identity,
                         ContextKey::everywhere());
}

} // namespace FolderExpansionOverride

} // namespace vorlane
