// The one listing order shared by the override stores and the saved records made from them:
// source, then item token, then the scope text "monitor|space", each by the code points of its
// canonically composed form, with the original spelling kept in what is listed.
#include "Engine/Configuration/ConfigurationSerializer.h"
#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/OverrideStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// One listed key with its texts exactly as listed (bytes, not canonical equality).
struct Listed {
    std::string sourceID;
    std::string token;
    std::optional<std::string> monitor;
    std::optional<std::string> space;

    bool operator==(const Listed&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Listed& value) {
        return out << value.sourceID << " / " << value.token << " / "
                   << value.monitor.value_or("<none>") << " | " << value.space.value_or("<none>");
    }
};

Listed listed(const std::string& sourceID, const ItemIdentity& identity,
              const ContextKey& context) {
    return Listed{sourceID, identity.token, context.monitor, context.space};
}

const std::string decomposedE = "e\xCC\x81"; // "e" + U+0301 COMBINING ACUTE ACCENT

// The expected order. A sort by raw bytes would put the decomposed "é" before "f" (0x65 < 0x66);
// its composed form U+00E9 sorts after every ASCII letter. A locale or natural sort would put
// "alpha" before "Zeta", "a" before "B" and "item9" before "item10". Comparing the scope field by
// field instead of as one joined text would put monitor "A" before monitor "AB".
const std::vector<Listed>& expectedOrder() {
    static const std::vector<Listed> order{
        {"Zeta", "x", std::nullopt, std::nullopt},
        {"alpha", "B", std::nullopt, std::nullopt},
        {"alpha", "a", "AB", std::nullopt},         // "AB|"
        {"alpha", "a", "A", "Z"},                   // "A|Z"
        {"alpha", "a", "f", std::nullopt},          // "f|"
        {"alpha", "a", std::nullopt, std::nullopt}, // "|"
        {"alpha", "a", std::nullopt, "S"},          // "|S"
        {"alpha", "a", decomposedE, std::nullopt},  // "é|"
        {"alpha", "f", std::nullopt, std::nullopt},
        {"alpha", "item10", std::nullopt, std::nullopt},
        {"alpha", "item9", std::nullopt, std::nullopt},
        {"alpha", decomposedE + "x", std::nullopt, std::nullopt},
        {"beta", "a", std::nullopt, std::nullopt},
    };
    return order;
}

// Insertion orders that differ from the expected one, so a listing that merely kept insertion
// order (or happened to follow one hash layout) would show.
std::vector<std::vector<Listed>> insertionOrders() {
    std::vector<Listed> reversed(expectedOrder().rbegin(), expectedOrder().rend());
    std::vector<Listed> rotated = expectedOrder();
    std::rotate(rotated.begin(), rotated.begin() + 5, rotated.end());
    return {reversed, rotated};
}

struct ItemStoreCase {
    const char* name;
    // Fills a fresh store with the keys in the given order and answers its listing.
    std::function<std::vector<Listed>(const std::vector<Listed>&)> fillAndList;
};

ContextKey contextOf(const Listed& key) {
    return ContextKey{key.monitor, key.space};
}

const std::vector<ItemStoreCase>& itemStoreCases() {
    static const std::vector<ItemStoreCase> cases{
        {"placement store",
         [](const std::vector<Listed>& keys) {
             OverrideStore store;
             for (const auto& key : keys) {
                 store.setPlacement(ItemPlacement::start(), key.sourceID, {key.token},
                                    contextOf(key));
             }
             std::vector<Listed> result;
             for (const auto& entry : store.portableEntries()) {
                 result.push_back(listed(entry.sourceID, entry.identity, entry.context));
             }
             return result;
         }},
        {"saved placement records",
         [](const std::vector<Listed>& keys) {
             OverrideStore store;
             for (const auto& key : keys) {
                 store.setPlacement(ItemPlacement::start(), key.sourceID, {key.token},
                                    contextOf(key));
             }
             std::vector<Listed> result;
             for (const auto& record : ConfigSerializer::presetOverrides(store, "primary")) {
                 result.push_back(listed(record.sourceID, record.identity, record.context));
             }
             return result;
         }},
        {"look store",
         [](const std::vector<Listed>& keys) {
             RenderOverrideStore store;
             for (const auto& key : keys) {
                 store.setRender(RenderOverride{}, key.sourceID, {key.token}, contextOf(key));
             }
             std::vector<Listed> result;
             for (const auto& entry : store.portableEntries()) {
                 result.push_back(listed(entry.sourceID, entry.identity, entry.context));
             }
             return result;
         }},
        {"saved look records",
         [](const std::vector<Listed>& keys) {
             RenderOverrideStore store;
             for (const auto& key : keys) {
                 store.setRender(RenderOverride{}, key.sourceID, {key.token}, contextOf(key));
             }
             std::vector<Listed> result;
             for (const auto& record : ConfigSerializer::renderOverrides(store)) {
                 result.push_back(listed(record.sourceID, record.identity, record.context));
             }
             return result;
         }},
        {"item preference store",
         [](const std::vector<Listed>& keys) {
             ItemPreferenceStore store;
             for (const auto& key : keys) {
                 store.setValue("name", "sortKey", key.sourceID, {key.token}, contextOf(key));
             }
             std::vector<Listed> result;
             for (const auto& entry : store.portableEntries()) {
                 result.push_back(listed(entry.sourceID, entry.identity, entry.context));
             }
             return result;
         }},
        {"saved item preference records",
         [](const std::vector<Listed>& keys) {
             ItemPreferenceStore store;
             for (const auto& key : keys) {
                 store.setValue("name", "sortKey", key.sourceID, {key.token}, contextOf(key));
             }
             std::vector<Listed> result;
             for (const auto& record : ConfigSerializer::itemPreferenceOverrides(store)) {
                 result.push_back(listed(record.sourceID, record.identity, record.context));
             }
             return result;
         }},
    };
    return cases;
}

TEST(OverrideListingOrder, ItemStoresListByComposedCodePointsWhateverTheInsertionOrder) {
    for (const auto& storeCase : itemStoreCases()) {
        for (const auto& insertion : insertionOrders()) {
            SCOPED_TRACE(storeCase.name);
            EXPECT_EQ(storeCase.fillAndList(insertion), expectedOrder());
        }
    }
}

TEST(OverrideListingOrder, CanonicallyEquivalentSpellingsAreOneKeyListedOnce) {
    const std::string precomposedE = "\xC3\xA9"; // U+00E9
    // The same source, item and scope written once composed and once decomposed.
    const std::vector<Listed> keys{{"src" + precomposedE, precomposedE, precomposedE, "S"},
                                   {"src" + decomposedE, decomposedE, decomposedE, "S"}};
    for (const auto& storeCase : itemStoreCases()) {
        SCOPED_TRACE(storeCase.name);
        const auto result = storeCase.fillAndList(keys);
        ASSERT_EQ(result.size(), 1u);
        // The key keeps the spelling it was first stored with.
        EXPECT_EQ(result.front(), keys.front());
    }
}

TEST(OverrideListingOrder, MembershipListsBySourceThenJoinedScopeText) {
    const std::vector<Listed> expected{
        {"Zeta", "", std::nullopt, std::nullopt},
        {"alpha", "", "AB", std::nullopt},
        {"alpha", "", "A", "Z"},
        {"alpha", "", "f", std::nullopt},
        {"alpha", "", std::nullopt, std::nullopt},
        {"alpha", "", std::nullopt, "S"},
        {"alpha", "", decomposedE, std::nullopt},
        {"b", "", std::nullopt, std::nullopt},
    };
    const auto fillAndList = [](const std::vector<Listed>& keys) {
        MembershipStore store;
        for (const auto& key : keys) {
            store.pin({"x"}, key.sourceID, contextOf(key));
        }
        std::vector<Listed> result;
        for (const auto& entry : store.portableEntries()) {
            result.push_back(
                Listed{entry.sourceID, "", entry.context.monitor, entry.context.space});
        }
        std::vector<Listed> saved;
        for (const auto& record : ConfigSerializer::membershipOverrides(store)) {
            saved.push_back(
                Listed{record.sourceID, "", record.context.monitor, record.context.space});
        }
        EXPECT_EQ(saved, result) << "saved records list in the store's order";
        return result;
    };
    EXPECT_EQ(fillAndList(std::vector<Listed>(expected.rbegin(), expected.rend())), expected);
    auto rotated = expected;
    std::rotate(rotated.begin(), rotated.begin() + 3, rotated.end());
    EXPECT_EQ(fillAndList(rotated), expected);
}

} // namespace
} // namespace vorlane
