// How a revealed folder's contents appear: the sort key, its direction and the presentation,
// each with a bar-wide default and an optional per-folder choice stored as item preferences of
// the folder. Also the capability keys of the folder menu's rows and the layout trait the hover
// tower reads.
#pragma once

#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Model/ItemIdentity.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

enum class FolderSortKey { name, dateAdded, dateModified, dateCreated, kind };
enum class FolderSortDirection { ascending, descending };
enum class FolderPresentation { list, grid, off };

// Cases in declared order (the order of the menu rows and the settings options).
const std::vector<FolderSortKey>& allFolderSortKeys();
const std::vector<FolderSortDirection>& allFolderSortDirections();
const std::vector<FolderPresentation>& allFolderPresentations();

// Raw values ("name", "dateAdded", ...; "ascending", "descending"; "list", "grid", "off").
const std::string& toString(FolderSortKey value);
const std::string& toString(FolderSortDirection value);
const std::string& toString(FolderPresentation value);
// Exact and case-sensitive: "Name" is no sort key.
std::optional<FolderSortKey> parseFolderSortKey(std::string_view text);
std::optional<FolderSortDirection> parseFolderSortDirection(std::string_view text);
std::optional<FolderPresentation> parseFolderPresentation(std::string_view text);

// Shown texts ("Name", "Date Added", ...; "Ascending", ...; "List", "Grid", "Off").
const std::string& label(FolderSortKey value);
const std::string& label(FolderSortDirection value);
const std::string& label(FolderPresentation value);

inline constexpr std::string_view folderSortCapabilityPrefix = "folder.sort.";
inline constexpr std::string_view folderDirectionCapabilityPrefix = "folder.direction.";
inline constexpr std::string_view folderPresentationCapabilityPrefix = "folder.presentation.";
// One of the three prefixes and the raw value.
std::string capabilityKey(FolderSortKey value);
std::string capabilityKey(FolderSortDirection value);
std::string capabilityKey(FolderPresentation value);
// The case whose capabilityKey() is exactly the text; nothing for anything else.
std::optional<FolderSortKey> folderSortKeyFromCapabilityKey(std::string_view key);
std::optional<FolderSortDirection> folderSortDirectionFromCapabilityKey(std::string_view key);
std::optional<FolderPresentation> folderPresentationFromCapabilityKey(std::string_view key);

inline constexpr std::string_view expansionLayoutTraitPrefix = "expansion-layout:";
// "expansion-layout:list" or "expansion-layout:grid"; absent for off.
std::optional<std::string> expansionLayoutTrait(FolderPresentation value);

// The raw value as a JSON string; reading refuses a string that is no raw value (dataCorrupted).
nlohmann::json toJson(FolderSortKey value);
nlohmann::json toJson(FolderSortDirection value);
nlohmann::json toJson(FolderPresentation value);
void fromJson(const platform::JsonReader& reader, FolderSortKey& out);
void fromJson(const platform::JsonReader& reader, FolderSortDirection& out);
void fromJson(const platform::JsonReader& reader, FolderPresentation& out);

// The resolved choice for one folder.
struct FolderExpansionChoice {
    FolderSortKey sortKey = FolderSortKey::name;
    FolderSortDirection sortDirection = FolderSortDirection::ascending;
    FolderPresentation presentation = FolderPresentation::list;

    bool operator==(const FolderExpansionChoice&) const = default;
};

// A folder's own choices, stored under "sortKey", "sortDirection" and "presentation" of its
// preference entry (the folder source's identifier, the folder's identity, the global context).
// Main thread, where the store lives.
namespace FolderExpansionOverride {

inline constexpr std::string_view sortKeyPreference = "sortKey";
inline constexpr std::string_view sortDirectionPreference = "sortDirection";
inline constexpr std::string_view presentationPreference = "presentation";

// Each field from its stored value when that is a raw value, else from its default.
FolderExpansionChoice resolve(const ItemIdentity& identity, std::string_view sourceID,
                              const ItemPreferenceStore& preferences, FolderSortKey defaultSortKey,
                              FolderSortDirection defaultSortDirection,
                              FolderPresentation defaultPresentation);

// Store one field's raw value; the other two stay as they are.
void setSortKey(FolderSortKey value, const ItemIdentity& identity, std::string_view sourceID,
                ItemPreferenceStore& preferences);
void setSortDirection(FolderSortDirection value, const ItemIdentity& identity,
                      std::string_view sourceID, ItemPreferenceStore& preferences);
void setPresentation(FolderPresentation value, const ItemIdentity& identity,
                     std::string_view sourceID, ItemPreferenceStore& preferences);

} // namespace FolderExpansionOverride

} // namespace vorlane
