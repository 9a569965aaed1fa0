// The folder tower probes' shared readings: the guard that keeps a fixture's removal inside the
// evidence folder, the titles read off a tower in row order, the textual forms of the details,
// and what the two store files say of one held folder, where a user's own pin of another folder,
// an unreadable file and a configuration naming the folder each count against the probe.
#include "Probes/FileItems/FolderTowerReadings.h"

#include "Engine/Configuration/PresetOverrideRecords.h"
#include "Engine/Resolution/ItemLook.h"
#include "Hosting/Stores/BarState.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

SourceItem entry(const std::string& token, const std::string& title) {
    SourceItem item = SourceItem::forTest("item." + token, ItemIdentity{token},
                                          Placement{"primary", ItemPlacement::end()}, {});
    item.render = RenderSpec::icon(ImageRef::hostImage(token), title);
    return item;
}

TEST(FolderTowerTitles, RowsGiveTheirEntriesTitlesInRowOrderAndPassOverRowsWithoutOne) {
    std::unordered_map<ItemIdentity, SourceItem> entries;
    for (const auto& [token, title] : std::vector<std::pair<std::string, std::string>>{
             {"document:/e/zzz", "zzz"}, {"document:/e/aaa", "aaa"}, {"folder:/e/n", ""}}) {
        entries.emplace(ItemIdentity{token}, entry(token, title));
    }
    const std::vector<ItemIdentity> rows = {ItemIdentity{"document:/e/zzz"},
                                            ItemIdentity{"folder-empty:/e"},
                                            ItemIdentity{"document:/e/aaa"}};
    EXPECT_EQ(entryTitlesInRowOrder(rows, entries), (std::vector<std::string>{"zzz", "aaa"}));
    EXPECT_EQ(entryTitleSet(entries), (std::set<std::string>{"", "aaa", "zzz"}));
    EXPECT_EQ(entryIdentitySet(entries),
              (std::set<std::string>{"document:/e/aaa", "document:/e/zzz", "folder:/e/n"}));
    EXPECT_EQ(entryTitlesInRowOrder(rows, {}), std::vector<std::string>{});
}

TEST(FolderTowerForms, SetsRectanglesAndOptionalIdentitiesReadInTheDetailsForms) {
    EXPECT_EQ(setForm({}), "[]");
    EXPECT_EQ(setForm({"b", "a"}), "[\"a\", \"b\"]");
    EXPECT_EQ(rectangleText(platform::Rect{{0, -2.5}, {300, 200}}), "(0.0, -2.5, 300.0, 200.0)");
    EXPECT_EQ(optionalIdentityText(std::nullopt), "nil");
    EXPECT_EQ(optionalIdentityText(ItemIdentity{"folder:/e/Nested"}),
              "Optional(\"folder:/e/Nested\")");
}

const ItemIdentity fixture{"folder:/probe/evidence/Sorted"};
constexpr std::string_view folderSourceID = "app.vorlane.foldersource";

std::vector<std::uint8_t> jsonBytes(const nlohmann::json& value) {
    const std::string text = value.dump();
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> towerStateWith(std::vector<MembershipOverrideRecord> pins,
                                         std::vector<PresetItemPreferenceRecord> preferences) {
    return jsonBytes(toJson(BarState::make({}, {}, std::move(pins), {}, std::move(preferences))));
}

MembershipOverrideRecord pinOf(const ItemIdentity& identity, std::string_view source) {
    return MembershipOverrideRecord{ContextKey::everywhere(), std::string(source), {identity}, {}};
}

PresetItemPreferenceRecord choiceOf(const ItemIdentity& identity, std::string_view source,
                                    const std::string& key) {
    return PresetItemPreferenceRecord{ContextKey::everywhere(), std::string(source), identity,
                                      ItemPreferenceOverride{{{key, "off"}}}};
}

const std::vector<std::uint8_t> cleanConfig =
    jsonBytes(nlohmann::json::parse(R"({"sources": ["app.vorlane.foldersource"]})"));

TEST(FolderTowerStorage, TheFixturesOwnPinAndChoiceInTheStateAndACleanConfigurationPass) {
    const auto state = towerStateWith({pinOf(fixture, folderSourceID)},
                                      {choiceOf(fixture, folderSourceID, "presentation")});
    const auto found =
        readHeldFolderStorage(state, cleanConfig, fixture, folderSourceID, "presentation");
    EXPECT_TRUE(found.passed()) << found.readings();
    EXPECT_EQ(found.readings(),
              "state-read=true pinned=true choice=true config-read=true config-names-folder=false");
}

// The user's own seeded pins never stand in for the fixture's.
TEST(FolderTowerStorage, AnotherFoldersPinOrChoiceOrAnotherSourcesDoesNotCount) {
    const ItemIdentity users{"folder:/home/u/Projects"};
    struct Case {
        std::string name;
        std::vector<std::uint8_t> state;
    };
    const std::vector<Case> cases = {
        {"the user's folder", towerStateWith({pinOf(users, folderSourceID)},
                                             {choiceOf(users, folderSourceID, "presentation")})},
        {"another source",
         towerStateWith({pinOf(fixture, "app.vorlane.documentsource")},
                        {choiceOf(fixture, "app.vorlane.documentsource", "presentation")})},
        {"another choice key", towerStateWith({pinOf(fixture, folderSourceID)},
                                              {choiceOf(fixture, folderSourceID, "sortKey")})},
    };
    for (const auto& c : cases) {
        const auto found =
            readHeldFolderStorage(c.state, cleanConfig, fixture, folderSourceID, "presentation");
        EXPECT_FALSE(found.passed()) << c.name << ": " << found.readings();
        EXPECT_TRUE(found.stateRead) << c.name;
    }
}

TEST(FolderTowerStorage, AnUnreadableFileIsNeverClean) {
    const auto state = towerStateWith({pinOf(fixture, folderSourceID)},
                                      {choiceOf(fixture, folderSourceID, "presentation")});
    const std::string garbage = "{\"formatVersion\": ";
    const std::vector<std::uint8_t> broken(garbage.begin(), garbage.end());
    struct Case {
        std::string name;
        std::optional<std::vector<std::uint8_t>> state;
        std::optional<std::vector<std::uint8_t>> config;
        bool stateRead;
        bool configRead;
    };
    const std::vector<Case> cases = {
        {"no configuration", state, std::nullopt, true, false},
        {"an empty configuration", state, std::vector<std::uint8_t>{}, true, false},
        {"a broken configuration", state, broken, true, false},
        {"no state", std::nullopt, cleanConfig, false, true},
        {"a broken state", broken, cleanConfig, false, true},
        {"a state of another shape", jsonBytes(nlohmann::json::parse(R"({"groups": 1})")),
         cleanConfig, false, true},
    };
    for (const auto& c : cases) {
        const auto found =
            readHeldFolderStorage(c.state, c.config, fixture, folderSourceID, "presentation");
        EXPECT_FALSE(found.passed()) << c.name;
        EXPECT_EQ(found.stateRead, c.stateRead) << c.name;
        EXPECT_EQ(found.configRead, c.configRead) << c.name;
    }
}

TEST(FolderTowerStorage, AConfigurationNamingTheFolderAnywhereFails) {
    const auto state = towerStateWith({pinOf(fixture, folderSourceID)},
                                      {choiceOf(fixture, folderSourceID, "presentation")});
    const std::vector<nlohmann::json> configs = {
        nlohmann::json::parse(
            R"({"sources": [{"settings": {"held": "folder:/probe/evidence/Sorted"}}]})"),
        nlohmann::json::parse(R"({"pins": ["/probe/evidence/Sorted"]})"),
        nlohmann::json::parse(R"({"/probe/evidence/Sorted": true})"),
    };
    for (const auto& config : configs) {
        const auto found = readHeldFolderStorage(state, jsonBytes(config), fixture, folderSourceID,
                                                 "presentation");
        EXPECT_TRUE(found.configNamesFolder) << config.dump();
        EXPECT_FALSE(found.passed()) << config.dump();
    }
    // Another folder's path is no concern of this probe's.
    const auto other = readHeldFolderStorage(
        state, jsonBytes(nlohmann::json::parse(R"({"pins": ["folder:/home/u/Sorted"]})")), fixture,
        folderSourceID, "presentation");
    EXPECT_TRUE(other.passed()) << other.readings();
}

} // namespace
} // namespace vorlane::probes
