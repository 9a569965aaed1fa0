// The drag draft: seeding, the five edits with their clamps and dissolutions, hint inheritance,
// the projected records, and the edits refused because they would lose a user group.
#include "Sources/Composition/DragDraft.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using Entry = DragDraft::Entry;

ItemIdentity id(const std::string& token) {
    return ItemIdentity{token};
}

Entry item(const std::string& token) {
    return Entry::item(id(token));
}

Entry draftGroup(const std::string& token, std::vector<std::string> members) {
    std::vector<ItemIdentity> identities;
    for (auto& member : members) {
        identities.push_back(id(member));
    }
    return Entry::group(token, std::move(identities));
}

// [A, G(B, C), D] with a hint on G.
DragDraft sample() {
    return DragDraft::seed({id("A"), id("G"), id("D")}, {{"G", {id("B"), id("C")}}},
                           {{id("G"), "src.g"}, {id("A"), "src.a"}},
                           {{"G", DragDraft::GroupMeta{"Mine", GroupFlavour::overlap, {}}}});
}

TEST(DragDraft, SeedingMakesGroupEntriesForListedTokens) {
    const auto draft =
        DragDraft::seed({id("A"), id("G"), id("B")}, {{"G", {id("C"), id("D")}}}, {}, {});
    EXPECT_EQ(draft.order, (std::vector<Entry>{item("A"), draftGroup("G", {"C", "D"}), item("B")}));
    EXPECT_EQ(draft.topLevelIdentities(), (std::vector<ItemIdentity>{id("A"), id("G"), id("B")}));
    EXPECT_EQ(draft.groupMembers("G"), (std::vector<ItemIdentity>{id("C"), id("D")}));
    EXPECT_EQ(draft.groupMembers("A"), std::nullopt);
}

TEST(DragDraft, CreateMakesANewGroupOrderedBySlot) {
    auto draft = DragDraft::seed({id("A"), id("B")}, {}, {{id("A"), "src"}}, {});
    auto other = draft;
    draft.create(id("A"), id("B"), "G", 0);
    EXPECT_EQ(draft.order, (std::vector<Entry>{draftGroup("G", {"B", "A"})}));
    EXPECT_EQ(draft.sourceHints.at(id("G")), "src");
    const auto records = draft.projectedRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "New Group");
    EXPECT_EQ(records[0].flavour, GroupFlavour::memberStrip);

    other.create(id("A"), id("B"), "G", 1);
    EXPECT_EQ(other.order, (std::vector<Entry>{draftGroup("G", {"A", "B"})}));
}

TEST(DragDraft, CreatingOutOfATwoMemberGroupDissolvesItIntoItsRemainingMember) {
    auto draft =
        DragDraft::seed({id("A"), id("G")}, {{"G", {id("B"), id("C")}}}, {{id("G"), "src.g"}}, {});
    draft.create(id("A"), id("B"), "N", 1);
    EXPECT_EQ(draft.order, (std::vector<Entry>{draftGroup("N", {"A", "B"}), item("C")}));
    EXPECT_EQ(draft.sourceHints.at(id("C")), "src.g");
}

TEST(DragDraft, CreateWithATargetNotAtTopLevelOnlyDetachesTheDragged) {
    auto draft = DragDraft::seed({id("A"), id("B")}, {}, {}, {});
    draft.create(id("Z"), id("B"), "N", 0);
    EXPECT_EQ(draft.order, (std::vector<Entry>{item("A")}));
}

TEST(DragDraft, JoinClampsItsSlotAndAppendsWithoutOne) {
    const auto seeded = DragDraft::seed({id("X"), id("G")}, {{"G", {id("B"), id("C")}}}, {}, {});
    struct Case {
        std::optional<std::int64_t> slot;
        std::vector<std::string> members;
    };
    const std::vector<Case> cases = {{std::nullopt, {"B", "C", "X"}},
                                     {-5, {"X", "B", "C"}},
                                     {1, {"B", "X", "C"}},
                                     {99, {"B", "C", "X"}}};
    for (const auto& c : cases) {
        auto draft = seeded;
        draft.join(id("X"), "G", c.slot);
        EXPECT_EQ(draft.order, (std::vector<Entry>{draftGroup("G", c.members)}))
            << (c.slot ? *c.slot : -100);
    }
}

TEST(DragDraft, JoiningWithinTheSameGroupMovesTheMember) {
    auto draft = DragDraft::seed({id("G")}, {{"G", {id("A"), id("B"), id("C")}}}, {}, {});
    draft.join(id("A"), "G", 2);
    EXPECT_EQ(draft.order, (std::vector<Entry>{draftGroup("G", {"B", "C", "A"})}));
}

TEST(DragDraft, JoiningTheLastButOneMemberElsewhereDissolvesItsGroup) {
    auto draft = DragDraft::seed({id("G1"), id("G2")},
                                 {{"G1", {id("A"), id("B")}}, {"G2", {id("C"), id("D")}}}, {}, {});
    draft.join(id("A"), "G2", std::nullopt);
    EXPECT_EQ(draft.order, (std::vector<Entry>{item("B"), draftGroup("G2", {"C", "D", "A"})}));
}

TEST(DragDraft, LeaveCountsPositionsOfTheOldTopLevel) {
    auto toOne = sample();
    toOne.leave(id("B"), 1);
    EXPECT_EQ(toOne.order, (std::vector<Entry>{item("A"), item("B"), item("C"), item("D")}));
    EXPECT_EQ(toOne.sourceHints.at(id("B")), "src.g");
    EXPECT_EQ(toOne.sourceHints.at(id("C")), "src.g");

    auto toEnd = sample();
    toEnd.leave(id("B"), 3);
    EXPECT_EQ(toEnd.order, (std::vector<Entry>{item("A"), item("C"), item("D"), item("B")}));

    auto threeMembers = DragDraft::seed({id("G")}, {{"G", {id("A"), id("B"), id("C")}}}, {}, {});
    threeMembers.leave(id("B"), 0);
    EXPECT_EQ(threeMembers.order, (std::vector<Entry>{item("B"), draftGroup("G", {"A", "C"})}));
}

TEST(DragDraft, LeavingToANegativePositionPutsTheMemberFirst) {
    // The walk never reaches a negative position; the member would drop out of the bar.
    auto draft = sample();
    draft.leave(id("B"), -3);
    EXPECT_EQ(draft.order, (std::vector<Entry>{item("B"), item("A"), item("C"), item("D")}));
}

TEST(DragDraft, ReorderMemberClampsAndLeavesAMemberInPlaceAlone) {
    auto draft = DragDraft::seed({id("G")}, {{"G", {id("A"), id("B"), id("C")}}}, {}, {});
    draft.reorderMember(id("A"), "G", 10);
    EXPECT_EQ(draft.order, (std::vector<Entry>{draftGroup("G", {"B", "C", "A"})}));
    const auto before = draft;
    draft.reorderMember(id("A"), "G", 2);
    EXPECT_EQ(draft, before);
    draft.reorderMember(id("Z"), "G", 0);
    EXPECT_EQ(draft, before);
}

TEST(DragDraft, ReorderTopLevelMovesWholeGroupsAndClamps) {
    auto draft = sample();
    draft.reorderTopLevel(id("G"), 99);
    EXPECT_EQ(draft.order, (std::vector<Entry>{item("A"), item("D"), draftGroup("G", {"B", "C"})}));
    draft.reorderTopLevel(id("D"), -1);
    EXPECT_EQ(draft.order, (std::vector<Entry>{item("D"), item("A"), draftGroup("G", {"B", "C"})}));
}

TEST(DragDraft, ProjectedRecordsCarryMetadataOrTheNewGroupLook) {
    auto draft =
        DragDraft::seed({id("G"), id("H")}, {{"G", {id("A"), id("B")}}, {"H", {id("C"), id("D")}}},
                        {}, {{"G", DragDraft::GroupMeta{"Mine", GroupFlavour::overlap, {}}}});
    const auto records = draft.projectedRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].identityToken, "G");
    EXPECT_EQ(records[0].name, "Mine");
    EXPECT_EQ(records[0].flavour, GroupFlavour::overlap);
    EXPECT_EQ(records[1].name, "New Group");
    EXPECT_EQ(records[1].flavour, GroupFlavour::memberStrip);
    EXPECT_EQ(records[1].knobs, SettingsBag::empty());
    EXPECT_EQ(draft.groups().size(), 2u);
}

TEST(DragDraft, EqualEditsMakeEqualDraftsAndAnyChangeDiffersFromTheSeed) {
    const auto seeded = sample();
    auto a = seeded;
    auto b = seeded;
    a.create(id("A"), id("D"), "N", 0);
    b.create(id("A"), id("D"), "N", 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, seeded);
}

// Edits that would fold a group into another or lose the dragged item are refused.
TEST(DragDraft, EditsAimedAtAGroupEntryOrAtTheDraggedItemItselfChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(DragDraft&)> edit;
    };
    const std::vector<Case> cases = {
        {"create onto a group", [](DragDraft& d) { d.create(id("G"), id("A"), "N", 0); }},
        {"create dragging a group", [](DragDraft& d) { d.create(id("A"), id("G"), "N", 0); }},
        {"create onto itself", [](DragDraft& d) { d.create(id("A"), id("A"), "N", 0); }},
        {"create a member onto itself", [](DragDraft& d) { d.create(id("B"), id("B"), "N", 0); }},
        {"join a group into itself", [](DragDraft& d) { d.join(id("G"), "G", 0); }},
        {"join a group into another", [](DragDraft& d) { d.join(id("H"), "G", std::nullopt); }},
    };
    for (const auto& c : cases) {
        auto draft =
            DragDraft::seed({id("A"), id("G"), id("H")},
                            {{"G", {id("B"), id("C")}}, {"H", {id("E"), id("F")}}}, {}, {});
        const auto before = draft;
        c.edit(draft);
        EXPECT_EQ(draft, before) << c.name;
        EXPECT_EQ(draft.projectedRecords().size(), 2u) << c.name;
    }
}

} // namespace
} // namespace vorlane
