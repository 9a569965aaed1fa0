// The geometry of a drag along the bar: regions, split-run placements and offsets, where a dragged
// item or an external drop lands, the gap preview, the gap funnel and the committed reposition.
#include "Hosting/Interaction/DropGapPreview.h"
#include "Hosting/Interaction/DropRepositionMapping.h"
#include "Hosting/Interaction/GapFunnel.h"
#include "Hosting/Interaction/ReorderDropCommit.h"
#include "Hosting/Interaction/SplitRun.h"

#include "tests/Hosting/Interaction/InteractionTestSupport.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace vorlane {
namespace {

using namespace test_support;
using DropRepositionMapping::Reposition;
using SplitRun::Element;
using SplitRun::Placement;
using SplitRun::Region;
using Offsets = std::unordered_map<ItemIdentity, double>;

std::vector<DropRepositionMapping::RenderedItem> primary() {
    auto items = twoSections();
    items.pop_back();
    return items;
}

TEST(SplitRun, TerritoriesNeverOverlapNorRunBackwards) {
    const auto regions = SplitRun::regions(
        {drawn("A", "p", 0, 40), drawn("B", "p", 30, 35), drawn("C", "p", 38, 60)});
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0], (Region{Element::card(id("A")), 0, 40}));
    // Wholly covered by A: an empty region that can never be hit.
    EXPECT_EQ(regions[1], (Region{Element::card(id("B")), 40, 40}));
    EXPECT_FALSE(regions[1].isAddressable());
    EXPECT_FALSE(regions[1].contains(40));
    // Starts where A ended.
    EXPECT_EQ(regions[2], (Region{Element::card(id("C")), 40, 60}));
}

TEST(SplitRun, TheSlotOpensAtTheSectionsDrawnStartForOrdinalZero) {
    // The first item dragged to 0: nothing else moves.
    EXPECT_EQ(SplitRun::placements(0, id("A"), 40, primary(), gap),
              (std::vector<Placement>{{Element::slot(), 0, 40},
                                      {Element::card(id("B")), 48, 88},
                                      {Element::card(id("C")), 96, 136}}));
    EXPECT_TRUE(SplitRun::offsets(0, id("A"), 40, primary(), gap).empty());
    // A later item dragged to 0 opens the slot at the first item's drawn start as well.
    EXPECT_EQ(SplitRun::placements(0, id("C"), 40, primary(), gap),
              (std::vector<Placement>{{Element::slot(), 0, 40},
                                      {Element::card(id("A")), 48, 88},
                                      {Element::card(id("B")), 96, 136}}));
    EXPECT_EQ(SplitRun::offsets(0, id("C"), 40, primary(), gap),
              (Offsets{{id("A"), 48}, {id("B"), 48}}));
}

TEST(SplitRun, ClosingTheHoleAndOpeningTheSlotShiftTheOthers) {
    // A to the end: B and C close A's hole, the slot follows C.
    EXPECT_EQ(SplitRun::placements(2, id("A"), 40, primary(), gap),
              (std::vector<Placement>{{Element::card(id("B")), 0, 40},
                                      {Element::card(id("C")), 48, 88},
                                      {Element::slot(), 96, 136}}));
    EXPECT_EQ(SplitRun::offsets(2, id("A"), 40, primary(), gap),
              (Offsets{{id("B"), -48}, {id("C"), -48}}));
    // A between B and C: only B moves; C's shift is exactly zero and is not recorded.
    EXPECT_EQ(SplitRun::offsets(1, id("A"), 40, primary(), gap), (Offsets{{id("B"), -48}}));
    // A narrower dragged item: B closes up by its extent and the gap, the slot takes its extent.
    EXPECT_EQ(SplitRun::placements(1, id("A"), 20, primary(), gap)[1],
              (Placement{Element::slot(), 68, 88}));
}

TEST(SplitRun, OutOfRangeOrdinalsAndMissingItemsGiveNothing) {
    EXPECT_TRUE(SplitRun::placements(3, id("A"), 40, primary(), gap).empty());
    EXPECT_TRUE(SplitRun::placements(-1, id("A"), 40, primary(), gap).empty());
    EXPECT_TRUE(SplitRun::placements(0, id("Z"), 40, primary(), gap).empty());
    EXPECT_TRUE(SplitRun::placements(0, id("A"), 40, {}, gap).empty());
    EXPECT_TRUE(SplitRun::offsets(3, id("A"), 40, primary(), gap).empty());
}

TEST(SplitRun, TheEngagedContainerIntervalIsTheHullOfTargetAndSlot) {
    const auto regions = SplitRun::regions(1, id("A"), 40, primary(), gap);
    EXPECT_EQ(SplitRun::engagedContainerInterval(id("B"), regions), (ClosedInterval{0, 88}));
    EXPECT_EQ(SplitRun::engagedContainerInterval(id("C"), regions), (ClosedInterval{48, 136}));
    EXPECT_EQ(SplitRun::engagedContainerInterval(id("Z"), regions), std::nullopt);
    EXPECT_EQ(SplitRun::engagedContainerInterval(id("B"), SplitRun::regions(primary())),
              std::nullopt);
}

TEST(DropRepositionMapping, RepositionFollowsTheRegionsOfTheDraggedItemsSection) {
    struct Case {
        const char* dragged;
        double x;
        Reposition expected;
    };
    const Case cases[] = {
        {"A", 20, {"primary", 0}},  // inside its own region: stays
        {"A", 44, {"primary", 0}},  // the space before B, which A already precedes
        {"A", 48, {"primary", 1}},  // entering a later item moves after it
        {"A", 100, {"primary", 2}}, //
        {"A", 500, {"primary", 2}}, // past the last region: the last ordinal
        {"C", 44, {"primary", 1}},  // entering the space of an earlier item moves before it
        {"C", 20, {"primary", 0}},  //
        {"T", 0, {"widgets", 0}},   // only T's own section counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DropRepositionMapping::reposition(id(c.dragged), c.x, twoSections()), c.expected)
            << c.dragged << " at " << c.x;
    }
    EXPECT_EQ(DropRepositionMapping::reposition(id("Z"), 20, twoSections()), std::nullopt);
}

TEST(DropRepositionMapping, InsertionIsTheFirstRegionEndingAtOrAfterThePointer) {
    EXPECT_EQ(DropRepositionMapping::insertion("primary", 20, twoSections()), 0);
    EXPECT_EQ(DropRepositionMapping::insertion("primary", 44, twoSections()), 1);
    EXPECT_EQ(DropRepositionMapping::insertion("primary", 137, twoSections()), 3);
    EXPECT_EQ(DropRepositionMapping::insertion("launchers", 0, twoSections()), 0);
}

TEST(DropGapPreview, AnItemDragOpensItsSlotAndHidesItself) {
    const auto layout =
        DropGapPreview::layout(DropGapPreview::Drag::item(id("A"), 40), 60, twoSections(), gap);
    EXPECT_EQ(layout.reposition, (Reposition{"primary", 1}));
    EXPECT_EQ(layout.hiddenIdentity, id("A"));
    // T, in another section, stays put.
    EXPECT_EQ(layout.offsets, (Offsets{{id("B"), -48}}));
    EXPECT_EQ(
        DropGapPreview::layout(DropGapPreview::Drag::item(id("Z"), 40), 60, twoSections(), gap),
        DropGapPreview::Layout::empty());
}

TEST(DropGapPreview, AnExternalAppendSlidesEverythingAfterItsSection) {
    using DropGapPreview::Drag;
    const auto items = twoSections();
    EXPECT_EQ(DropGapPreview::layout(Drag::externalAppend("primary", 30), 0, items, gap),
              (DropGapPreview::Layout{std::nullopt, std::nullopt, Offsets{{id("T"), 38}}}));
    // The section's last item is the bar's last: nothing slides.
    EXPECT_EQ(DropGapPreview::layout(Drag::externalAppend("widgets", 30), 0, items, gap),
              DropGapPreview::Layout::empty());
    // No item of the section.
    EXPECT_EQ(DropGapPreview::layout(Drag::externalAppend("launchers", 30), 0, items, gap),
              DropGapPreview::Layout::empty());
    EXPECT_EQ(DropGapPreview::layout(Drag::refused(), 60, items, gap),
              DropGapPreview::Layout::empty());
}

TEST(DropGapPreview, AnAppendToAnEarlierSectionShiftsEveryLaterSection) {
    const std::vector<DropRepositionMapping::RenderedItem> items{drawn("L", "launchers", 0, 40),
                                                                 drawn("A", "primary", 48, 88),
                                                                 drawn("T", "widgets", 96, 136)};
    EXPECT_EQ(
        DropGapPreview::layout(DropGapPreview::Drag::externalAppend("launchers", 40), 0, items, gap)
            .offsets,
        (Offsets{{id("A"), 48}, {id("T"), 48}}));
}

TEST(DropGapPreview, FilesOpenTheirGapWhereTheyWouldBeInserted) {
    const DropGapPreview::Drag::ExternalAppend files{"primary", 30};
    struct Case {
        double x;
        Offsets expected;
    };
    const std::vector<Case> cases{
        // Before A: everything slides, the other section's item too.
        {-5, {{id("A"), 38}, {id("B"), 38}, {id("C"), 38}, {id("T"), 38}}},
        // In the gap between A and B: B and what follows slide, A stays.
        {44, {{id("B"), 38}, {id("C"), 38}, {id("T"), 38}}},
        // Between C and the next section: after the section's last item, as an append.
        {140, {{id("T"), 38}}},
        // Over the other section's item: still after the section's last item.
        {170, {{id("T"), 38}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DropGapPreview::insertion(files, c.x, twoSections(), gap).offsets, c.expected)
            << "at " << c.x;
    }
    // Nothing is hidden and no item of the bar is repositioned.
    const auto layout = DropGapPreview::insertion(files, 44, twoSections(), gap);
    EXPECT_FALSE(layout.reposition);
    EXPECT_FALSE(layout.hiddenIdentity);
    // A section with no item opens nothing.
    EXPECT_EQ(DropGapPreview::insertion({"launchers", 30}, 44, twoSections(), gap),
              DropGapPreview::Layout::empty());
}

TEST(GapFunnel, TheCorridorReachesFromTheNeighbourBeforeToTheNeighbourAfter) {
    // A opened between B [0, 40] and C [96, 136]: the gap is [48, 88].
    EXPECT_EQ(GapFunnel::gapInterval(1, id("A"), 40, twoSections(), gap), (ClosedInterval{48, 88}));
    EXPECT_EQ(GapFunnel::funnel(1, id("A"), 40, 45, twoSections(), gap),
              (GapFunnel{1, ClosedInterval{40, 96}}));
    EXPECT_EQ(GapFunnel::funnel(1, id("A"), 40, 96, twoSections(), gap),
              (GapFunnel{1, ClosedInterval{40, 96}}));
    // Outside the corridor: no funnel, though the gap exists.
    EXPECT_EQ(GapFunnel::funnel(1, id("A"), 40, 39, twoSections(), gap), std::nullopt);
    EXPECT_EQ(GapFunnel::funnel(1, id("A"), 40, 97, twoSections(), gap), std::nullopt);
}

TEST(GapFunnel, WithoutANeighbourTheSectionsDrawnEdgeBoundsTheCorridor) {
    // Slot first: from the section's start to B's leading edge.
    EXPECT_EQ(GapFunnel::funnel(0, id("A"), 40, 0, twoSections(), gap),
              (GapFunnel{0, ClosedInterval{0, 48}}));
    // Slot last: from C's trailing edge to the section's drawn end.
    EXPECT_EQ(GapFunnel::funnel(2, id("A"), 40, 120, twoSections(), gap),
              (GapFunnel{2, ClosedInterval{88, 136}}));
}

TEST(GapFunnel, NoSlotGivesNoFunnelNorGap) {
    EXPECT_EQ(GapFunnel::funnel(3, id("A"), 40, 45, twoSections(), gap), std::nullopt);
    EXPECT_EQ(GapFunnel::gapInterval(3, id("A"), 40, twoSections(), gap), std::nullopt);
    EXPECT_EQ(GapFunnel::gapInterval(-1, id("A"), 40, twoSections(), gap), std::nullopt);
    EXPECT_EQ(GapFunnel::gapInterval(0, id("Z"), 40, twoSections(), gap), std::nullopt);
    // A negative extent would make the gap run backwards.
    EXPECT_EQ(GapFunnel::gapInterval(1, id("A"), -50, twoSections(), gap), std::nullopt);
}

TEST(ReorderDropCommit, TheLastPreviewedPositionWinsOverTheReleasePoint) {
    const Reposition held{"primary", 2};
    const Reposition fresh{"primary", 0};
    const DropGapPreview::Layout shown{held, id("A"), {}};
    EXPECT_EQ(ReorderDropCommit::reposition(shown, fresh), held);
    const DropGapPreview::Layout nothingHidden{held, std::nullopt, {}};
    EXPECT_EQ(ReorderDropCommit::reposition(nothingHidden, fresh), fresh);
    EXPECT_EQ(ReorderDropCommit::reposition(std::nullopt, fresh), fresh);
}

} // namespace
} // namespace vorlane
