// The placement override store: exact-key lookups in three separate tables, clear that spares
// instance placements, and reaping of portable placements only.
#include "Engine/Resolution/OverrideStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

const ContextKey monitorMKey{"M", std::nullopt};

TEST(OverrideStore, SettingAKeyTwiceKeepsTheSecondPlacementListedOnce) {
    OverrideStore store;
    store.setPlacement(ItemPlacement::index(1), "src", {"a"}, ContextKey::everywhere());
    store.setPlacement(ItemPlacement::after({"b"}), "src", {"a"}, ContextKey::everywhere());

    EXPECT_EQ(store.placement("src", {"a"}, ContextKey::everywhere()), ItemPlacement::after({"b"}));
    const auto entries = store.portableEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front(),
              (OverrideEntry{"src", {"a"}, ContextKey::everywhere(), ItemPlacement::after({"b"})}));

    store.removePlacement("src", {"a"}, ContextKey::everywhere());
    EXPECT_EQ(store.placement("src", {"a"}, ContextKey::everywhere()), std::nullopt);
    EXPECT_TRUE(store.portableEntries().empty());
    // Removing what is not there is no error and changes nothing.
    store.removePlacement("src", {"a"}, ContextKey::everywhere());
    EXPECT_TRUE(store.portableEntries().empty());
}

// Each query differs from the stored key in one part only; none may find it.
TEST(OverrideStore, LookupsNeverFallBackToAnotherKey) {
    struct Query {
        const char* what;
        std::string sourceID;
        ItemIdentity identity;
        ContextKey context;
    };
    const std::vector<Query> misses{
        {"a monitor", "src", {"a"}, monitorMKey},
        {"a Space", "src", {"a"}, ContextKey{std::nullopt, "S"}},
        {"an empty monitor", "src", {"a"}, ContextKey{"", std::nullopt}},
        {"empty monitor and Space", "src", {"a"}, ContextKey{"", ""}},
        {"another source", "other", {"a"}, ContextKey::everywhere()},
        {"another item", "src", {"b"}, ContextKey::everywhere()},
        {"a differently cased item", "src", {"A"}, ContextKey::everywhere()},
    };
    OverrideStore store;
    store.setPlacement(ItemPlacement::pinned(2), "src", {"a"}, ContextKey::everywhere());
    for (const auto& query : misses) {
        SCOPED_TRACE(query.what);
        EXPECT_EQ(store.placement(query.sourceID, query.identity, query.context), std::nullopt);
    }

    // And the other way: a placement for one monitor is not one for everywhere.
    OverrideStore perMonitor;
    perMonitor.setPlacement(ItemPlacement::end(), "src", {"a"}, monitorMKey);
    EXPECT_EQ(perMonitor.placement("src", {"a"}, ContextKey::everywhere()), std::nullopt);
    EXPECT_EQ(perMonitor.placement("src", {"a"}, monitorMKey), ItemPlacement::end());
}

TEST(OverrideStore, InstanceAndChildPlacementsAreSeparateFromPortableOnes) {
    OverrideStore store;
    store.setInstancePlacement(ItemPlacement::index(4), "src", "a");
    store.setChildPlacement(ItemPlacement::index(5), {"parent"}, "src", {"a"},
                            ContextKey::everywhere());

    EXPECT_EQ(store.placement("src", {"a"}, ContextKey::everywhere()), std::nullopt);
    EXPECT_TRUE(store.portableEntries().empty());
    EXPECT_EQ(store.instancePlacement("src", "a"), ItemPlacement::index(4));
    EXPECT_EQ(store.childPlacement({"parent"}, "src", {"a"}, ContextKey::everywhere()),
              ItemPlacement::index(5));
    // The child key covers its parent and its scope exactly.
    EXPECT_EQ(store.childPlacement({"other"}, "src", {"a"}, ContextKey::everywhere()),
              std::nullopt);
    EXPECT_EQ(store.childPlacement({"parent"}, "src", {"a"}, monitorMKey), std::nullopt);
    EXPECT_EQ(store.instancePlacement("src", "b"), std::nullopt);
    EXPECT_EQ(store.instancePlacement("other", "a"), std::nullopt);

    store.setInstancePlacement(ItemPlacement::start(), "src", "a");
    EXPECT_EQ(store.instancePlacement("src", "a"), ItemPlacement::start());
}

TEST(OverrideStore, ClearEmptiesPortableAndChildPlacementsButNotInstanceOnes) {
    OverrideStore store;
    store.setPlacement(ItemPlacement::index(1), "src", {"a"}, ContextKey::everywhere());
    store.setPlacement(ItemPlacement::index(2), "src", {"b"}, monitorMKey);
    store.setChildPlacement(ItemPlacement::index(3), {"parent"}, "src", {"a"},
                            ContextKey::everywhere());
    store.setInstancePlacement(ItemPlacement::index(4), "src", "a");

    store.clear();

    EXPECT_EQ(store.placement("src", {"a"}, ContextKey::everywhere()), std::nullopt);
    EXPECT_EQ(store.placement("src", {"b"}, monitorMKey), std::nullopt);
    EXPECT_EQ(store.childPlacement({"parent"}, "src", {"a"}, ContextKey::everywhere()),
              std::nullopt);
    EXPECT_TRUE(store.portableEntries().empty());
    EXPECT_EQ(store.instancePlacement("src", "a"), ItemPlacement::index(4));
}

TEST(OverrideStore, ReapingCountsAndRemovesOnlyPortablePlacementsOfVanishedItems) {
    const std::string composed = "caf\xC3\xA9";    // "café", U+00E9
    const std::string decomposed = "cafe\xCC\x81"; // "café", e + U+0301
    OverrideStore store;
    store.setPlacement(ItemPlacement::index(0), "src", {"a"}, ContextKey::everywhere());
    store.setPlacement(ItemPlacement::index(1), "src", {"a"}, monitorMKey);
    store.setPlacement(ItemPlacement::index(2), "other", {"b"}, ContextKey::everywhere());
    store.setPlacement(ItemPlacement::index(3), "src", {composed}, ContextKey::everywhere());
    store.setChildPlacement(ItemPlacement::index(4), {"parent"}, "src", {"b"},
                            ContextKey::everywhere());
    store.setInstancePlacement(ItemPlacement::index(5), "src", "b");

    // "a" is live in two scopes; the live set spells "café" decomposed, which is the same item.
    EXPECT_EQ(store.reapOrphans({{"a"}, {decomposed}}), 1);
    EXPECT_EQ(store.placement("other", {"b"}, ContextKey::everywhere()), std::nullopt);
    EXPECT_EQ(store.portableEntries().size(), 3u);

    EXPECT_EQ(store.reapOrphans({{"a"}, {composed}, {"z"}}), 0);
    EXPECT_EQ(store.portableEntries().size(), 3u);

    EXPECT_EQ(store.reapOrphans({}), 3);
    EXPECT_TRUE(store.portableEntries().empty());
    EXPECT_EQ(store.reapOrphans({}), 0);

    EXPECT_EQ(store.childPlacement({"parent"}, "src", {"b"}, ContextKey::everywhere()),
              ItemPlacement::index(4));
    EXPECT_EQ(store.instancePlacement("src", "b"), ItemPlacement::index(5));
}

TEST(OverrideStore, KeysMatchAcrossCanonicallyEquivalentSpellings) {
    const std::string composed = "\xC3\x85";    // U+00C5 LATIN CAPITAL LETTER A WITH RING ABOVE
    const std::string decomposed = "A\xCC\x8A"; // "A" + U+030A COMBINING RING ABOVE
    OverrideStore store;
    store.setPlacement(ItemPlacement::index(7), composed, {composed},
                       ContextKey{composed, composed});
    EXPECT_EQ(store.placement(decomposed, {decomposed}, ContextKey{decomposed, decomposed}),
              ItemPlacement::index(7));

    store.setInstancePlacement(ItemPlacement::index(8), composed, composed);
    EXPECT_EQ(store.instancePlacement(decomposed, decomposed), ItemPlacement::index(8));

    store.setChildPlacement(ItemPlacement::index(9), {composed}, composed, {composed},
                            ContextKey::everywhere());
    EXPECT_EQ(
        store.childPlacement({decomposed}, decomposed, {decomposed}, ContextKey::everywhere()),
        ItemPlacement::index(9));
}

TEST(OverrideStore, ASingleLetterMonitorListsBeforeEverywhere) {
    OverrideStore store;
    store.setPlacement(ItemPlacement::start(), "src", {"a"}, ContextKey::everywhere());
    store.setPlacement(ItemPlacement::end(), "src", {"a"}, ContextKey{"Q", std::nullopt});
    const auto entries = store.portableEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].context.monitor, std::optional<std::string>("Q"));
    EXPECT_EQ(entries[1].context.monitor, std::nullopt);
}

} // namespace
} // namespace vorlane
