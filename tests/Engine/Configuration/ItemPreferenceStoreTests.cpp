// The item preference store: one preference at a time, never an entry without a preference,
// exact-key lookups, reaping, and the JSON of a preference set and of a listed entry.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Platform/Json/DecodingError.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

std::vector<std::string> listedTokens(const ItemPreferenceStore& store) {
    std::vector<std::string> tokens;
    for (const auto& entry : store.portableEntries()) {
        tokens.push_back(entry.identity.token);
    }
    return tokens;
}

// Each step writes one preference of item "a" and states what the store then holds for it.
TEST(ItemPreferenceStore, NeverKeepsAnEntryWithoutAPreference) {
    struct Step {
        const char* what;
        std::optional<std::string> value;
        const char* name;
        // The entry of "a" afterwards; absent when there must be none.
        std::optional<ItemPreferenceOverride> entry;
    };
    using Values = std::map<std::string, std::string>;
    const std::vector<Step> steps{
        {"removing from nothing creates nothing", std::nullopt, "sortKey", std::nullopt},
        {"first preference creates the entry", "name", "sortKey",
         ItemPreferenceOverride{Values{{"sortKey", "name"}}}},
        {"second preference joins it", "list", "presentation",
         ItemPreferenceOverride{Values{{"sortKey", "name"}, {"presentation", "list"}}}},
        {"a new value replaces", "dateModified", "sortKey",
         ItemPreferenceOverride{Values{{"sortKey", "dateModified"}, {"presentation", "list"}}}},
        {"removing a missing name changes nothing", std::nullopt, "sortDirection",
         ItemPreferenceOverride{Values{{"sortKey", "dateModified"}, {"presentation", "list"}}}},
        {"removing one keeps the other", std::nullopt, "sortKey",
         ItemPreferenceOverride{Values{{"presentation", "list"}}}},
        {"the empty text is a value", "", "presentation",
         ItemPreferenceOverride{Values{{"presentation", ""}}}},
        {"removing the last removes the entry", std::nullopt, "presentation", std::nullopt},
    };
    ItemPreferenceStore store;
    store.setValue("x", "sortKey", "src", {"other"}, ContextKey::everywhere());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        store.setValue(step.value, step.name, "src", {"a"}, ContextKey::everywhere());
        std::optional<ItemPreferenceOverride> held;
        for (const auto& entry : store.portableEntries()) {
            if (entry.identity.token == "a") {
                held = entry.override;
            }
        }
        EXPECT_EQ(held, step.entry);
        EXPECT_EQ(store.value(step.name, "src", {"a"}, ContextKey::everywhere()),
                  step.entry && step.entry->values.contains(step.name)
                      ? std::optional<std::string>(step.entry->values.at(step.name))
                      : std::nullopt);
    }
    EXPECT_EQ(listedTokens(store), std::vector<std::string>{"other"});
}

TEST(ItemPreferenceStore, LookupsNeverFallBackToAnotherScope) {
    ItemPreferenceStore store;
    store.setValue("name", "sortKey", "src", {"a"}, ContextKey::everywhere());
    store.setValue("kind", "sortKey", "src", {"a"}, ContextKey{"M", "S"});

    EXPECT_EQ(store.value("sortKey", "src", {"a"}, ContextKey{"M", std::nullopt}), std::nullopt);
    EXPECT_EQ(store.value("sortKey", "src", {"a"}, ContextKey{std::nullopt, "S"}), std::nullopt);
    EXPECT_EQ(store.value("sortKey", "src", {"a"}, ContextKey{"", std::nullopt}), std::nullopt);
    EXPECT_EQ(store.value("sortKey", "src", {"a"}, ContextKey{"M", "S"}), "kind");
    EXPECT_EQ(store.value("sortKey", "src", {"a"}, ContextKey::everywhere()), "name");
    EXPECT_EQ(store.value("presentation", "src", {"a"}, ContextKey::everywhere()), std::nullopt);

    // Removing the scoped preference leaves the everywhere one alone.
    store.setValue(std::nullopt, "sortKey", "src", {"a"}, ContextKey{"M", "S"});
    EXPECT_EQ(store.value("sortKey", "src", {"a"}, ContextKey::everywhere()), "name");
    EXPECT_EQ(store.portableEntries().size(), 1u);
}

TEST(ItemPreferenceStore, ReapingRemovesWholeEntriesAndCountsThem) {
    ItemPreferenceStore store;
    store.setValue("1", "sortKey", "src", {"a"}, ContextKey::everywhere());
    store.setValue("2", "presentation", "src", {"a"}, ContextKey::everywhere());
    store.setValue("3", "sortKey", "src", {"a"}, ContextKey{"M", std::nullopt});
    store.setValue("4", "sortKey", "src", {"b"}, ContextKey::everywhere());
    store.setValue("5", "sortKey", "src", {"c"}, ContextKey::everywhere());

    // Entries count, not preferences: "a" holds three preferences in two entries.
    EXPECT_EQ(store.reapOrphans({{"b"}}), 3);
    EXPECT_EQ(listedTokens(store), std::vector<std::string>{"b"});
    EXPECT_EQ(store.reapOrphans({{"b"}}), 0);
    EXPECT_EQ(store.reapOrphans({}), 1);
    EXPECT_TRUE(store.portableEntries().empty());
}

TEST(ItemPreferenceStore, PublishesUnderTheItemPreferencesKey) {
    EXPECT_EQ(ItemPreferenceStore::serviceKey, "item-preferences");
}

TEST(ItemPreferenceOverride, JsonIsAValuesObjectOfTexts) {
    const ItemPreferenceOverride sortOnly{{{"sortKey", "dateModified"}}};
    EXPECT_EQ(toJson(sortOnly),
              nlohmann::json::parse(R"({"values": {"sortKey": "dateModified"}})"));
    EXPECT_EQ(toJson(ItemPreferenceOverride{}), nlohmann::json::parse(R"({"values": {}})"));

    const auto read = [](const char* text) {
        const auto document = nlohmann::json::parse(text);
        return decodeJson<ItemPreferenceOverride>(platform::JsonReader(document));
    };
    EXPECT_EQ(read(R"({"values": {"sortKey": "dateModified"}, "other": 1})"), sortOnly);
    EXPECT_TRUE(read(R"({"values": {}})").isEmpty());

    struct Bad {
        const char* text;
        platform::DecodingError::Kind kind;
        const char* path;
    };
    const std::vector<Bad> bad{
        {R"({})", platform::DecodingError::Kind::keyNotFound, "values"},
        {R"({"values": []})", platform::DecodingError::Kind::typeMismatch, "values"},
        {R"({"values": {"sortKey": 3}})", platform::DecodingError::Kind::typeMismatch,
         "values.sortKey"},
        {R"({"values": {"sortKey": null}})", platform::DecodingError::Kind::valueNotFound,
         "values.sortKey"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        try {
            read(b.text);
            ADD_FAILURE() << "decoded";
        } catch (const platform::DecodingError& error) {
            EXPECT_EQ(error.kind(), b.kind);
            EXPECT_EQ(error.codingPathText(), b.path);
        }
    }
}

TEST(ItemPreferenceEntry, HasItsFourMemberJsonFormAndRequiresEachMember) {
    const ItemPreferenceEntry entry{"app.vorlane.folders",
                                    {"folder:/home/u/Downloads"},
                                    ContextKey::everywhere(),
                                    ItemPreferenceOverride{{{"sortKey", "name"}}}};
    const auto expected = nlohmann::json::parse(R"({
        "sourceID": "app.vorlane.folders",
        "identity": {"token": "folder:/home/u/Downloads"},
        "context": {},
        "override": {"values": {"sortKey": "name"}}
    })");
    EXPECT_EQ(toJson(entry), expected);
    EXPECT_EQ(decodeJson<ItemPreferenceEntry>(platform::JsonReader(expected)), entry);

    for (const char* member : {"sourceID", "identity", "context", "override"}) {
        SCOPED_TRACE(member);
        auto missing = expected;
        missing.erase(member);
        EXPECT_THROW(decodeJson<ItemPreferenceEntry>(platform::JsonReader(missing)),
                     platform::DecodingError);
    }
}

} // namespace
} // namespace vorlane
