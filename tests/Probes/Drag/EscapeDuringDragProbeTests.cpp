// The escape during drag probe's judgement: the drag counts as having changed the bar only with a
// draft that differs from its seed (or has none); the bar is back only when both the order and the
// roster are; and the criterion needs all three of drafted, reverted and no draft after.
#include "Probes/Drag/EscapeDuringDragProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

DragDraft draftOf(std::vector<std::string> order) {
    std::vector<ItemIdentity> identities;
    for (auto& token : order) {
        identities.push_back(ItemIdentity{std::move(token)});
    }
    return DragDraft::seed(identities, {}, {}, {});
}

TEST(EscapeDuringDragTest, OnlyADraftThatDiffersFromItsSeedCountsAsDrafted) {
    const auto seed = draftOf({"a", "b"});
    EXPECT_FALSE(draftedMidGesture(std::nullopt, seed));
    EXPECT_FALSE(draftedMidGesture(std::nullopt, std::nullopt));
    EXPECT_FALSE(draftedMidGesture(seed, seed));
    EXPECT_TRUE(draftedMidGesture(draftOf({"b", "a"}), seed));
    EXPECT_TRUE(draftedMidGesture(seed, std::nullopt));
}

EscapeReading passing() {
    EscapeReading reading;
    reading.draftedMidGesture = true;
    reading.orderBefore = {"group:G", "probe.drag.a", "probe.drag.b"};
    reading.orderAfter = reading.orderBefore;
    reading.groupsBefore = {{"group:G", {"probe.drag.x", "probe.drag.y", "probe.drag.z"}}};
    reading.groupsAfter = reading.groupsBefore;
    reading.noDraftAfter = true;
    return reading;
}

TEST(EscapeDuringDragTest, TheCriterionNeedsTheDraftTheRevertAndNoDraftAfter) {
    EXPECT_TRUE(passing().passed());
    struct Spoil {
        const char* name;
        void (*apply)(EscapeReading&);
    };
    const std::vector<Spoil> spoils = {
        {"nothing drafted", [](EscapeReading& r) { r.draftedMidGesture = false; }},
        {"a draft kept", [](EscapeReading& r) { r.noDraftAfter = false; }},
        {"the order kept the move",
         [](EscapeReading& r) {
             r.orderAfter = {"group:G", "probe.drag.a", "probe.drag.b", "y"};
         }},
        {"the order lost an item", [](EscapeReading& r) { r.orderAfter.pop_back(); }},
        {"a member left the group",
         [](EscapeReading& r) {
             r.groupsAfter = {{"group:G", {"probe.drag.x", "probe.drag.z"}}};
         }},
        {"the members reordered",
         [](EscapeReading& r) {
             r.groupsAfter = {{"group:G", {"probe.drag.y", "probe.drag.x", "probe.drag.z"}}};
         }},
        {"the group went", [](EscapeReading& r) { r.groupsAfter.clear(); }},
    };
    for (const auto& spoil : spoils) {
        auto reading = passing();
        spoil.apply(reading);
        EXPECT_FALSE(reading.passed()) << spoil.name;
    }
}

TEST(EscapeDuringDragTest, TheDetailNamesEachPartAndTheOrderAfter) {
    auto reading = passing();
    reading.orderAfter = {"group:G", "probe.drag.b"};
    EXPECT_EQ(escapeDetail(reading), "draftedMidGesture=true reverted=false noDraftAfter=true "
                                     "orderAfter=[\"group:G\", \"probe.drag.b\"]");
}

} // namespace
} // namespace vorlane::probes
