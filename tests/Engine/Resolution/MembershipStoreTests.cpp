// The membership store: pins and unpins, exact-scope lookups through the store and its live
// readers, which overrides are portable, composition with a source's own members, and the JSON
// of an override.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Platform/Json/DecodingError.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

const ContextKey monitorM{"M", std::nullopt};

MembershipOverride membership(std::vector<ItemIdentity> added, std::vector<ItemIdentity> removed) {
    MembershipOverride value;
    value.added = std::move(added);
    value.removed.insert(removed.begin(), removed.end());
    return value;
}

// Each step pins or unpins one identity of source "src" and states the override afterwards.
TEST(MembershipStore, PinAndUnpinMoveAnIdentityBetweenAddedAndRemoved) {
    struct Step {
        bool pin;
        const char* identity;
        MembershipOverride expected;
    };
    const std::vector<Step> steps{
        {true, "a", membership({{"a"}}, {})},
        {true, "a", membership({{"a"}}, {})},              // pinning again changes nothing
        {true, "b", membership({{"a"}, {"b"}}, {})},       // appended at the end
        {false, "a", membership({{"b"}}, {{"a"}})},        // gone from added, now removed
        {false, "n", membership({{"b"}}, {{"a"}, {"n"}})}, // never a member: still removed
        {true, "a", membership({{"b"}, {"a"}}, {{"n"}})},  // back, at the end
        {false, "b", membership({{"a"}}, {{"n"}, {"b"}})},
    };
    MembershipStore store;
    EXPECT_EQ(store.current("src", ContextKey::everywhere()), MembershipOverride::none());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& step = steps[i];
        if (step.pin) {
            store.pin({step.identity}, "src", ContextKey::everywhere());
        } else {
            store.unpin({step.identity}, "src", ContextKey::everywhere());
        }
        EXPECT_EQ(store.current("src", ContextKey::everywhere()), step.expected);
    }
}

TEST(MembershipStore, UnpinDropsEveryOccurrenceFromAdded) {
    MembershipStore store;
    store.seedMembership(membership({{"a"}, {"b"}, {"a"}, {"c"}}, {}), "src",
                         ContextKey::everywhere());
    store.unpin({"a"}, "src", ContextKey::everywhere());
    EXPECT_EQ(store.current("src", ContextKey::everywhere()), membership({{"b"}, {"c"}}, {{"a"}}));
}

TEST(MembershipStore, ReadersSeeLiveChangesOfTheirOwnScopeOnly) {
    MembershipStore store;
    const auto everywhereReader = store.reader("src", ContextKey::everywhere());
    const auto monitorReader = store.reader("src", monitorM);
    const auto otherSource = store.reader("other", ContextKey::everywhere());
    EXPECT_EQ(everywhereReader->current(), MembershipOverride::none());

    store.pin({"a"}, "src", monitorM);
    EXPECT_EQ(everywhereReader->current(), MembershipOverride::none());
    EXPECT_EQ(monitorReader->current(), membership({{"a"}}, {}));
    EXPECT_EQ(store.current("src", ContextKey{"M", ""}), MembershipOverride::none());

    store.unpin({"b"}, "src", ContextKey::everywhere());
    EXPECT_EQ(everywhereReader->current(), membership({}, {{"b"}}));
    EXPECT_EQ(otherSource->current(), MembershipOverride::none());
    // Scopes without an override of their own do not borrow the one for everywhere.
    EXPECT_EQ(store.reader("src", ContextKey{"N", std::nullopt})->current(),
              MembershipOverride::none());
    EXPECT_EQ(store.current("src", ContextKey{std::nullopt, "S"}), MembershipOverride::none());
    EXPECT_EQ(store.current("src", ContextKey{"", ""}), MembershipOverride::none());
    EXPECT_EQ(monitorReader->current(), membership({{"a"}}, {}));

    store.clear();
    EXPECT_EQ(monitorReader->current(), MembershipOverride::none());
}

TEST(MembershipStore, AReaderOutlivingItsStoreAnswersNone) {
    std::shared_ptr<MembershipReader> reader;
    {
        MembershipStore store;
        store.pin({"a"}, "src", ContextKey::everywhere());
        reader = store.reader("src", ContextKey::everywhere());
        EXPECT_EQ(reader->current(), membership({{"a"}}, {}));
    }
    EXPECT_EQ(reader->current(), MembershipOverride::none());
}

TEST(MembershipStore, PortableEntriesLeaveOutOverridesThatChangeNothing) {
    MembershipStore store;
    store.seedMembership(MembershipOverride::none(), "a", ContextKey::everywhere());
    store.pin({"x"}, "b", ContextKey::everywhere());
    store.unpin({"y"}, "c", monitorM);
    store.pin({"z"}, "d", ContextKey::everywhere());
    store.unpin({"z"}, "d", ContextKey::everywhere()); // removed {"z"}: still a change
    store.seedMembership(membership({{"w"}}, {}), "e", ContextKey::everywhere());
    store.seedMembership(MembershipOverride::none(), "e",
                         ContextKey::everywhere()); // replaced by none

    const auto entries = store.portableEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (MembershipEntry{"b", ContextKey::everywhere(), {{"x"}}, {}}));
    EXPECT_EQ(entries[1], (MembershipEntry{"c", monitorM, {}, {{"y"}}}));
    EXPECT_EQ(entries[2], (MembershipEntry{"d", ContextKey::everywhere(), {}, {{"z"}}}));
}

TEST(MembershipStore, PortableEntriesSortBySourceThenJoinedScopeText) {
    MembershipStore store;
    store.pin({"x"}, "b", ContextKey::everywhere());
    store.pin({"x"}, "a", ContextKey{"~", std::nullopt}); // "~|" sorts after "|"
    store.pin({"x"}, "a", ContextKey::everywhere());
    store.pin({"x"}, "a", monitorM); // "M|" sorts before "|"
    std::vector<std::pair<std::string, std::optional<std::string>>> order;
    for (const auto& entry : store.portableEntries()) {
        order.emplace_back(entry.sourceID, entry.context.monitor);
    }
    EXPECT_EQ(order, (std::vector<std::pair<std::string, std::optional<std::string>>>{
                         {"a", "M"}, {"a", std::nullopt}, {"a", "~"}, {"b", std::nullopt}}));
}

TEST(ComposedMembership, MergesNaturalAndAddedWithoutRemovedOrRepeats) {
    struct Case {
        std::vector<ItemIdentity> natural;
        MembershipOverride change;
        std::vector<ItemIdentity> expected;
    };
    const std::vector<Case> cases{
        {{{"x"}, {"y"}, {"x"}}, membership({{"z"}, {"y"}}, {{"x"}}), {{"y"}, {"z"}}},
        {{}, membership({{"p"}}, {}), {{"p"}}},
        {{}, membership({{"p"}}, {{"p"}}), {}},
        {{{"a"}, {"b"}}, MembershipOverride::none(), {{"a"}, {"b"}}},
        {{{"b"}}, membership({{"a"}, {"b"}, {"a"}}, {}), {{"b"}, {"a"}}},
        // Canonically equal spellings are one identity.
        {{{"caf\xC3\xA9"}}, membership({{"cafe\xCC\x81"}}, {}), {{"caf\xC3\xA9"}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto result = composedMembership(cases[i].natural, cases[i].change);
        ASSERT_EQ(result.size(), cases[i].expected.size());
        for (std::size_t j = 0; j < result.size(); ++j) {
            EXPECT_EQ(result[j].token, cases[i].expected[j].token); // exact spelling kept
        }
    }
}

TEST(MembershipOverride, JsonWritesBothListsAndReadsRemovedAsASet) {
    EXPECT_EQ(toJson(membership({{"b"}, {"a"}}, {{"z"}, {"c"}, {"m"}})),
              nlohmann::json::parse(R"({"added": [{"token": "b"}, {"token": "a"}],
                  "removed": [{"token": "c"}, {"token": "m"}, {"token": "z"}]})"));
    EXPECT_EQ(toJson(MembershipOverride::none()),
              nlohmann::json::parse(R"({"added": [], "removed": []})"));

    const auto read = [](const char* text) {
        const auto document = nlohmann::json::parse(text);
        return decodeJson<MembershipOverride>(platform::JsonReader(document));
    };
    EXPECT_EQ(read(R"({"added": [], "removed": []})"), MembershipOverride::none());
    EXPECT_EQ(read(R"({"added": [{"token": "a"}, {"token": "a"}],
                       "removed": [{"token": "r"}, {"token": "r"}], "x": 1})"),
              membership({{"a"}, {"a"}}, {{"r"}}));

    for (const char* text :
         {R"({"added": []})", R"({"removed": []})", R"({"added": {}, "removed": []})",
          R"({"added": [], "removed": [{"id": "a"}]})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(read(text), platform::DecodingError);
    }
}

} // namespace
} // namespace vorlane
