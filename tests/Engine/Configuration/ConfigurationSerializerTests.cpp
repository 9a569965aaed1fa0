// Saving the override stores as records and seeding them back: what a round trip keeps, the
// three things it deliberately loses, and how the seeder treats repeated keys.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/ConfigurationSerializer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vorlane {
namespace {

const ContextKey monitorM{"M", std::nullopt};
const CodableColor green{0.0, 1.0, 0.0, 1.0};

// Four live stores holding something of every kind, including an extension nobody has loaded.
struct Stores {
    OverrideStore overrides;
    MembershipStore membership;
    RenderOverrideStore looks;
    ItemPreferenceStore preferences;

    Stores() {
        overrides.setPlacement(ItemPlacement::pinned(0), "app.vorlane.launchers", {"bundle:mail"},
                               ContextKey::everywhere());
        overrides.setPlacement(ItemPlacement::after({"bundle:mail"}), "app.vorlane.launchers",
                               {"bundle:term"}, monitorM);
        overrides.setPlacement(ItemPlacement::index(3), "com.example.missing", {"w:1"},
                               ContextKey{"", ""});
        overrides.setChildPlacement(ItemPlacement::index(1), {"group:app:x"}, "src", {"w:2"},
                                    ContextKey::everywhere());
        overrides.setInstancePlacement(ItemPlacement::start(), "src", "instance-1");

        membership.pin({"bundle:mail"}, "app.vorlane.launchers", ContextKey::everywhere());
        membership.pin({"bundle:term"}, "app.vorlane.launchers", ContextKey::everywhere());
        membership.unpin({"bundle:old"}, "app.vorlane.launchers", ContextKey::everywhere());
        membership.unpin({"bundle:aaa"}, "app.vorlane.launchers", ContextKey::everywhere());
        membership.unpin({"doc:1"}, "com.example.missing", monitorM);
        // Changes nothing: not saved.
        membership.seedMembership(MembershipOverride::none(), "app.vorlane.documents",
                                  ContextKey::everywhere());

        looks.setRender(RenderOverride{ImageRef::systemSymbol("star"), "Mail", green, std::nullopt,
                                       std::nullopt},
                        "app.vorlane.launchers", {"bundle:mail"}, ContextKey::everywhere());
        looks.setRender(RenderOverride{}, "com.example.missing", {"w:1"}, monitorM);

        preferences.setValue("dateModified", "sortKey", "app.vorlane.folders", {"folder:/a"},
                             ContextKey::everywhere());
        preferences.setValue("grid", "presentation", "app.vorlane.folders", {"folder:/a"},
                             ContextKey::everywhere());
        preferences.setValue("", "sortDirection", "com.example.missing", {"x"}, monitorM);
    }
};

struct Saved {
    std::vector<PresetOverride> overrides;
    std::vector<MembershipOverrideRecord> membership;
    std::vector<PresetRenderOverride> looks;
    std::vector<PresetItemPreferenceRecord> preferences;

    bool operator==(const Saved&) const = default;
};

Saved save(const Stores& stores, const std::string& section = "primary") {
    return Saved{ConfigSerializer::presetOverrides(stores.overrides, section),
                 ConfigSerializer::membershipOverrides(stores.membership),
                 ConfigSerializer::renderOverrides(stores.looks),
                 ConfigSerializer::itemPreferenceOverrides(stores.preferences)};
}

void seed(const Saved& saved, Stores& stores) {
    ConfigSeeder::applyOverrides(saved.overrides, stores.overrides);
    ConfigSeeder::applyMembership(saved.membership, stores.membership);
    ConfigSeeder::applyRenderOverrides(saved.looks, stores.looks);
    ConfigSeeder::applyItemPreferenceOverrides(saved.preferences, stores.preferences);
}

// Through the JSON text a saved file holds, so the round trip covers the records' forms too.
template <class Record> std::vector<Record> throughText(const std::vector<Record>& records) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& record : records) {
        array.push_back(toJson(record));
    }
    const auto document = nlohmann::json::parse(array.dump());
    return decodeArray<Record>(platform::JsonReader(document));
}

TEST(ConfigSerializer, SavesEveryKindInListingOrder) {
    const Stores stores;
    const Saved saved = save(stores);

    EXPECT_EQ(saved.overrides, (std::vector<PresetOverride>{
                                   {ContextKey::everywhere(),
                                    "app.vorlane.launchers",
                                    {"bundle:mail"},
                                    Placement{"primary", ItemPlacement::pinned(0)}},
                                   {monitorM,
                                    "app.vorlane.launchers",
                                    {"bundle:term"},
                                    Placement{"primary", ItemPlacement::after({"bundle:mail"})}},
                                   {ContextKey{"", ""},
                                    "com.example.missing",
                                    {"w:1"},
                                    Placement{"primary", ItemPlacement::index(3)}},
                               }));
    // Removed identities come out sorted by token; empty overrides are left out.
    EXPECT_EQ(saved.membership, (std::vector<MembershipOverrideRecord>{
                                    {ContextKey::everywhere(),
                                     "app.vorlane.launchers",
                                     {{"bundle:mail"}, {"bundle:term"}},
                                     {{"bundle:aaa"}, {"bundle:old"}}},
                                    {monitorM, "com.example.missing", {}, {{"doc:1"}}},
                                }));
    EXPECT_EQ(saved.looks, (std::vector<PresetRenderOverride>{
                               {ContextKey::everywhere(),
                                "app.vorlane.launchers",
                                {"bundle:mail"},
                                RenderOverride{ImageRef::systemSymbol("star"), "Mail", green,
                                               std::nullopt, std::nullopt}},
                               {monitorM, "com.example.missing", {"w:1"}, RenderOverride{}},
                           }));
    EXPECT_EQ(saved.preferences,
              (std::vector<PresetItemPreferenceRecord>{
                  {ContextKey::everywhere(),
                   "app.vorlane.folders",
                   {"folder:/a"},
                   ItemPreferenceOverride{{{"sortKey", "dateModified"}, {"presentation", "grid"}}}},
                  {monitorM,
                   "com.example.missing",
                   {"x"},
                   ItemPreferenceOverride{{{"sortDirection", ""}}}},
              }));
}

TEST(ConfigSerializer, SavingSeedingAndSavingAgainGivesTheSameRecords) {
    const Stores original;
    const Saved saved = save(original);

    Stores restored; // already full of the same things, to show seeding replaces
    restored.overrides.setPlacement(ItemPlacement::start(), "stale", {"s"},
                                    ContextKey::everywhere());
    restored.membership.pin({"stale"}, "stale", ContextKey::everywhere());
    restored.looks.setRender(RenderOverride{}, "stale", {"s"}, ContextKey::everywhere());
    restored.preferences.setValue("v", "stale", "stale", {"s"}, ContextKey::everywhere());
    seed(Saved{throughText(saved.overrides), throughText(saved.membership),
               throughText(saved.looks), throughText(saved.preferences)},
         restored);

    EXPECT_EQ(save(restored), saved);
}

// The three losses a save and restore is documented to have, each shown on its own; everything
// else comes back.
TEST(ConfigSerializer, RoundTripLosesOnlyEmptyMembershipChildPlacementsAndSectionNames) {
    Stores stores;
    const Saved before = save(stores, "leading");

    // The override that changes nothing is stored, but no record carries it.
    for (const auto& record : before.membership) {
        EXPECT_NE(record.sourceID, "app.vorlane.documents");
    }
    ASSERT_TRUE(
        stores.overrides.childPlacement({"group:app:x"}, "src", {"w:2"}, ContextKey::everywhere()));

    seed(before, stores);
    const Saved after = save(stores, "primary");

    // Child placements are not saved, so seeding leaves none; instance placements were never
    // touched.
    EXPECT_EQ(
        stores.overrides.childPlacement({"group:app:x"}, "src", {"w:2"}, ContextKey::everywhere()),
        std::nullopt);
    EXPECT_EQ(stores.overrides.instancePlacement("src", "instance-1"), ItemPlacement::start());

    // The section a placement was saved for is not kept: saving again names the caller's.
    ASSERT_EQ(after.overrides.size(), before.overrides.size());
    for (std::size_t i = 0; i < before.overrides.size(); ++i) {
        EXPECT_EQ(before.overrides[i].placement.section, "leading");
        EXPECT_EQ(after.overrides[i].placement.section, "primary");
        PresetOverride renamed = before.overrides[i];
        renamed.placement.section = "primary";
        EXPECT_EQ(after.overrides[i], renamed);
    }
    EXPECT_EQ(after.membership, before.membership);
    EXPECT_EQ(after.looks, before.looks);
    EXPECT_EQ(after.preferences, before.preferences);
}

TEST(ConfigSerializer, EmptyStoresSaveEmptyListsAndEmptyListsEmptyStores) {
    OverrideStore overrides;
    MembershipStore membership;
    RenderOverrideStore looks;
    ItemPreferenceStore preferences;
    EXPECT_TRUE(ConfigSerializer::presetOverrides(overrides, "primary").empty());
    EXPECT_TRUE(ConfigSerializer::membershipOverrides(membership).empty());
    EXPECT_TRUE(ConfigSerializer::renderOverrides(looks).empty());
    EXPECT_TRUE(ConfigSerializer::itemPreferenceOverrides(preferences).empty());

    Stores full;
    seed(Saved{}, full);
    EXPECT_EQ(save(full), Saved{});
    EXPECT_EQ(full.membership.current("app.vorlane.launchers", ContextKey::everywhere()),
              MembershipOverride::none());
    EXPECT_EQ(
        full.overrides.childPlacement({"group:app:x"}, "src", {"w:2"}, ContextKey::everywhere()),
        std::nullopt);
    EXPECT_EQ(full.overrides.instancePlacement("src", "instance-1"), ItemPlacement::start());
}

TEST(ConfigSeeder, LaterRecordsOfTheSameKeyReplaceEarlierOnes) {
    OverrideStore overrides;
    ConfigSeeder::applyOverrides(
        {{ContextKey::everywhere(), "src", {"a"}, Placement{"primary", ItemPlacement::index(1)}},
         {ContextKey::everywhere(), "src", {"a"}, Placement{"other", ItemPlacement::index(2)}}},
        overrides);
    EXPECT_EQ(overrides.placement("src", {"a"}, ContextKey::everywhere()), ItemPlacement::index(2));
    EXPECT_EQ(overrides.portableEntries().size(), 1u);

    MembershipStore membership;
    ConfigSeeder::applyMembership(
        {{ContextKey::everywhere(), "src", {{"a"}}, {}},
         {ContextKey::everywhere(), "src", {{"b"}, {"b"}}, {{"c"}, {"c"}}}},
        membership);
    MembershipOverride expected;
    expected.added = {{"b"}, {"b"}}; // repeats in `added` are kept as saved
    expected.removed = {{"c"}};      // repeats in `removed` collapse
    EXPECT_EQ(membership.current("src", ContextKey::everywhere()), expected);
    const auto saved = ConfigSerializer::membershipOverrides(membership);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front().removed, std::vector<ItemIdentity>{{"c"}});

    RenderOverrideStore looks;
    const RenderOverride first{std::nullopt, "1", std::nullopt, std::nullopt, std::nullopt};
    ConfigSeeder::applyRenderOverrides({{ContextKey::everywhere(), "src", {"a"}, first},
                                        {ContextKey::everywhere(), "src", {"a"}, RenderOverride{}}},
                                       looks);
    EXPECT_EQ(looks.render("src", {"a"}, ContextKey::everywhere()), RenderOverride{});
}

TEST(ConfigSeeder, MembershipRecordsWithoutChangesAreStoredButNotSavedAgain) {
    MembershipStore membership;
    ConfigSeeder::applyMembership({{monitorM, "src", {}, {}}}, membership);
    // Stored as an (empty) override: a pin now extends that entry in that scope only.
    EXPECT_EQ(membership.current("src", monitorM), MembershipOverride::none());
    EXPECT_TRUE(ConfigSerializer::membershipOverrides(membership).empty());
}

TEST(ConfigSeeder, ItemPreferenceRecordsOfOneKeyMergeNameByName) {
    ItemPreferenceStore preferences;
    ConfigSeeder::applyItemPreferenceOverrides(
        {{ContextKey::everywhere(),
          "src",
          {"a"},
          ItemPreferenceOverride{{{"sortKey", "name"}, {"presentation", "list"}}}},
         {ContextKey::everywhere(), "src", {"a"}, ItemPreferenceOverride{{{"sortKey", "kind"}}}},
         {ContextKey::everywhere(), "src", {"b"}, ItemPreferenceOverride{}}},
        preferences);
    EXPECT_EQ(preferences.value("sortKey", "src", {"a"}, ContextKey::everywhere()), "kind");
    EXPECT_EQ(preferences.value("presentation", "src", {"a"}, ContextKey::everywhere()), "list");
    // A record without any name leaves no empty entry behind.
    const auto entries = preferences.portableEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().identity.token, "a");
}

TEST(ConfigSeeder, SeedingOverridesKeepsInstancePlacementsAndDropsChildOnes) {
    OverrideStore overrides;
    overrides.setInstancePlacement(ItemPlacement::index(1), "src", "i");
    overrides.setChildPlacement(ItemPlacement::index(2), {"p"}, "src", {"a"},
                                ContextKey::everywhere());
    overrides.setPlacement(ItemPlacement::index(3), "src", {"old"}, ContextKey::everywhere());

    ConfigSeeder::applyOverrides(
        {{monitorM, "src", {"new"}, Placement{"primary", ItemPlacement::before({"x"})}}},
        overrides);

    EXPECT_EQ(overrides.instancePlacement("src", "i"), ItemPlacement::index(1));
    EXPECT_EQ(overrides.childPlacement({"p"}, "src", {"a"}, ContextKey::everywhere()),
              std::nullopt);
    EXPECT_EQ(overrides.placement("src", {"old"}, ContextKey::everywhere()), std::nullopt);
    EXPECT_EQ(overrides.placement("src", {"new"}, monitorM), ItemPlacement::before({"x"}));
}

} // namespace
} // namespace vorlane
