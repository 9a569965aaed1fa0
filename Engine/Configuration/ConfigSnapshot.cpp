// Reading and writing configuration snapshots and their selections, and the two queries.
#include "Engine/Configuration/ConfigSnapshot.h"

#include "Engine/Common/JsonCoding.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace vorlane {

namespace {

// One body serves the three selection types because each has an id and a settings bag. It fills a
// local and moves it out last, so a read that throws leaves `out` as it was.
template <class Selection> void readSelection(const platform::JsonReader& reader, Selection& out) {
    Selection selection;
    selection.id = reader.string("id");
    selection.settings = decodeMember<SettingsBag>(reader, "settings");
    out = std::move(selection);
}

} // namespace
void fromJson(const platform::JsonReader& reader, StrategySelection& out) {
    readSelection(reader, out);
}
void fromJson(const platform::JsonReader& reader, SourceSelection& out) {
    readSelection(reader, out);
}
void fromJson(const platform::JsonReader& reader, ExtensionSelection& out) {
    readSelection(reader, out);
}

std::optional<SettingsBag> ConfigSnapshot::settings(std::string_view extensionID) const {
    const auto found =
        std::find_if(extensionSettings.begin(), extensionSettings.end(),
                     [&](const ExtensionSelection& s) { return s.id == extensionID; });
    if (found == extensionSettings.end()) {
        return std::nullopt;
    }
    // Hands back a copy of the bag, so changing the result does not change the snapshot.
    return found->settings;
}

std::vector<std::string> ConfigSnapshot::referencedIDs() const {
    std::vector<std::string> ids;
    ids.reserve(3 + sources.size());
    ids.push_back(layoutManager.id);
    ids.push_back(expansionStrategy.id);
    ids.push_back(chromeStrategy.id);
    for (const auto& source : sources) {
        ids.push_back(source.id);
    }
    return ids;
}

ConfigSnapshot decodeConfigSnapshot(const platform::JsonReader& reader,
                                    const ChromeDecodingContext& context) {
    auto layoutManager = decodeMember<StrategySelection>(reader, "layoutManager");
    auto expansionStrategy = decodeMember<StrategySelection>(reader, "expansionStrategy");
    auto chromeStrategy = decodeMember<StrategySelection>(reader, "chromeStrategy");
    // The chrome record goes through its own decoder because it needs `context`, which
    // decodeMember has no parameter for.
    auto chrome = decodeChromeConfig(reader.member("chrome"), context);
    auto sections = decodeMember<SectionModel>(reader, "sections");
    auto sources = decodeArray<SourceSelection>(reader.member("sources"));

    std::vector<ExtensionSelection> extensionSettings;
    if (const auto listed = reader.optionalMember("extensionSettings")) {
        extensionSettings = decodeArray<ExtensionSelection>(*listed);
    }

    // An entry already listed wins over a retired member of the same identifier, and among
    // retired members the first in table order wins.
    std::unordered_set<std::string> seen;
    // This only records identifiers. Entries that repeat one within "extensionSettings" itself all
    // stay in the list.
    for (const auto& entry : extensionSettings) {
        seen.insert(entry.id);
    }
    for (const auto key : retiredExtensionKeys) {
        auto retired = decodeOptionalMember<StrategySelection>(reader, key);
        // The presence test comes first, so an absent member is never dereferenced. The insert
        // both checks and records: with "a" listed and retired members "a", "b" and "b", the first
        // is skipped, the second appended and the third skipped.
        if (!retired || !seen.insert(retired->id).second) {
            continue;
        }
        // The id can be moved from here because the set took its own copy above.
        extensionSettings.push_back(
            ExtensionSelection{std::move(retired->id), std::move(retired->settings)});
    }

    // Aggregate initialization follows the declaration order of ConfigSnapshot. The first three
    // members share one type, so swapping them would still compile and put a strategy in the wrong
    // role.
    return ConfigSnapshot{std::move(layoutManager),    std::move(expansionStrategy),
                          std::move(chromeStrategy),   std::move(chrome),
                          std::move(sections),         std::move(sources),
                          std::move(extensionSettings)};
}

void fromJson(const platform::JsonReader& reader, ConfigSnapshot& out) {
    // The snapshot is decoded completely before the assignment, so a failed read leaves `out`
    // unchanged.
    out = decodeConfigSnapshot(reader, ChromeDecodingContext{});
}

} // namespace vorlane
