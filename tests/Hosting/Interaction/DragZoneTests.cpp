// Drag zones: slivers and cores by direction of travel, the yield ordinals, claiming a core that
// cannot form a group, draft transitions always derived from the seed, the container dead band
// and the excursion exclusion.
#include "Hosting/Interaction/DragZoneRouting.h"
#include "Hosting/Interaction/DragZoneTargeting.h"
#include "Hosting/Interaction/DropTargetMarkVisibility.h"
#include "Hosting/Interaction/EngagedContainerPolicy.h"
#include "Hosting/Interaction/ExcursionExclusion.h"

#include "tests/Hosting/Interaction/InteractionTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;
using DropRepositionMapping::RenderedItem;
using EngagedContainerPolicy::Engagement;

constexpr auto forward = TravelDirection::forward;
constexpr auto backward = TravelDirection::backward;

// A [0, 100] and B [100, 200]: they share the boundary 100.
std::vector<SplitRun::Region> touching() {
    return SplitRun::regions({drawn("A", "p", 0, 100), drawn("B", "p", 100, 200)});
}

TEST(DragZoneTargeting, SliversDependOnTheDirectionOfTravel) {
    struct Case {
        double x;
        DragZone whenForward;
        DragZone whenBackward;
    };
    const Case cases[] = {
        {0, DragZone::entrySliver(id("A")), DragZone::exitSliver(id("A"))},
        {19.9, DragZone::entrySliver(id("A")), DragZone::exitSliver(id("A"))},
        // The core's boundaries belong to the core.
        {20, DragZone::capture(id("A")), DragZone::capture(id("A"))},
        {50, DragZone::capture(id("A")), DragZone::capture(id("A"))},
        {80, DragZone::capture(id("A")), DragZone::capture(id("A"))},
        {80.1, DragZone::exitSliver(id("A")), DragZone::entrySliver(id("A"))},
        // On the shared boundary the first region holding it wins.
        {100, DragZone::exitSliver(id("A")), DragZone::entrySliver(id("A"))},
        {110, DragZone::entrySliver(id("B")), DragZone::exitSliver(id("B"))},
        {-1, DragZone::gap(), DragZone::gap()},
        {201, DragZone::gap(), DragZone::gap()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DragZoneTargeting::zone(c.x, forward, touching()), c.whenForward) << c.x;
        EXPECT_EQ(DragZoneTargeting::zone(c.x, backward, touching()), c.whenBackward) << c.x;
    }
    EXPECT_EQ(DragZoneTargeting::zone(10, forward, {}), DragZone::gap());
}

TEST(DragZoneTargeting, TheSlotAndEmptyRegionsAreGaps) {
    // A dragged to the end of [A, B, C]: B [0, 40], C [48, 88], slot [96, 136].
    const auto regions = SplitRun::regions(
        2, id("A"), 40, DropRepositionMapping::sectionItems(id("A"), twoSections()), gap);
    EXPECT_EQ(DragZoneTargeting::zone(116, forward, regions), DragZone::gap());
    EXPECT_EQ(DragZoneTargeting::zone(20, forward, regions), DragZone::capture(id("B")));
    // B lies wholly under A: its empty region is never hit, the next addressable one is.
    const auto covered = SplitRun::regions(
        {drawn("A", "p", 0, 40), drawn("B", "p", 10, 20), drawn("C", "p", 40, 80)});
    EXPECT_EQ(DragZoneTargeting::zone(40, forward, covered), DragZone::exitSliver(id("A")));
    EXPECT_EQ(DragZoneTargeting::zone(41, forward, covered), DragZone::entrySliver(id("C")));
}

TEST(DragZoneTargeting, YieldOrdinalsCountInTheDraggedItemsSectionWithoutIt) {
    // [A, B, C] with B dragged; T lies in another section.
    EXPECT_EQ(DragZoneTargeting::yieldOrdinal(id("C"), id("B"), forward, twoSections()), 2);
    EXPECT_EQ(DragZoneTargeting::yieldOrdinal(id("C"), id("B"), backward, twoSections()), 1);
    EXPECT_EQ(DragZoneTargeting::yieldOrdinal(id("A"), id("B"), forward, twoSections()), 1);
    EXPECT_EQ(DragZoneTargeting::yieldOrdinal(id("A"), id("B"), backward, twoSections()), 0);
    EXPECT_EQ(DragZoneTargeting::yieldOrdinal(id("T"), id("B"), forward, twoSections()),
              std::nullopt);
    EXPECT_EQ(DragZoneTargeting::yieldOrdinal(id("A"), id("Z"), forward, twoSections()),
              std::nullopt);
    // The insertion ordinal counts over the whole bar.
    EXPECT_EQ(DragZoneTargeting::insertionYieldOrdinal(id("T"), forward, twoSections()), 4);
    EXPECT_EQ(DragZoneTargeting::insertionYieldOrdinal(id("T"), backward, twoSections()), 3);
    EXPECT_EQ(DragZoneTargeting::insertionYieldOrdinal(id("Z"), forward, twoSections()),
              std::nullopt);
}

TEST(DragZoneRouting, ACoreThatCannotFormAGroupIsAGap) {
    EXPECT_EQ(DragZoneRouting::claimed(DragZone::capture(id("A")), false), DragZone::gap());
    EXPECT_EQ(DragZoneRouting::claimed(DragZone::capture(id("A")), true),
              DragZone::capture(id("A")));
    EXPECT_EQ(DragZoneRouting::claimed(DragZone::exitSliver(id("A")), false),
              DragZone::exitSliver(id("A")));
}

std::vector<ItemIdentity> order(const DragDraft& draft) {
    return draft.topLevelIdentities();
}

std::vector<ItemIdentity> ids(std::initializer_list<const char*> tokens) {
    std::vector<ItemIdentity> identities;
    for (const char* token : tokens) {
        identities.push_back(id(token));
    }
    return identities;
}

TEST(DragZoneRouting, TransitionsAreDerivedFromTheSeedNeverFromTheDrawnDraft) {
    const DragDraft seed = DragDraft::seed(ids({"A", "B", "C", "T"}), {}, {}, {});
    const DragDraft drawnDraft = DragDraft::seed(ids({"B", "A", "C", "T"}), {}, {}, {});
    const auto items = twoSections();
    const auto step = [&](const DragZone& zone, std::optional<std::int64_t> gapOrdinal) {
        return order(DragZoneRouting::transition(zone, seed, drawnDraft, gapOrdinal, id("B"),
                                                 forward, items));
    };
    // Entering an item commits nothing.
    EXPECT_EQ(step(DragZone::entrySliver(id("C")), 3), ids({"B", "A", "C", "T"}));
    EXPECT_EQ(step(DragZone::capture(id("C")), 3), ids({"B", "A", "C", "T"}));
    // Leaving C forward puts B right after it, in the seed.
    EXPECT_EQ(step(DragZone::exitSliver(id("C")), std::nullopt), ids({"A", "C", "B", "T"}));
    // An item outside B's section keeps the drawn draft.
    EXPECT_EQ(step(DragZone::exitSliver(id("T")), std::nullopt), ids({"B", "A", "C", "T"}));
    // A gap without an ordinal restores the seed exactly; with one it moves B there.
    EXPECT_EQ(DragZoneRouting::transition(DragZone::gap(), seed, drawnDraft, std::nullopt, id("B"),
                                          forward, items),
              seed);
    EXPECT_EQ(step(DragZone::gap(), 0), ids({"B", "A", "C", "T"}));
    EXPECT_EQ(step(DragZone::gap(), 99), ids({"A", "C", "T", "B"}));
}

TEST(EngagedContainerPolicy, TheContainersUpperBoundIsOutside) {
    const std::vector<ClosedInterval> cells{{0, 30}, {35, 65}, {70, 100}};
    EXPECT_EQ(EngagedContainerPolicy::resolve({0, 100}, cells, 0, 100, 30, 5),
              Engagement::outside());
    EXPECT_EQ(EngagedContainerPolicy::resolve({0, 100}, cells, 0, -0.5, 30, 5),
              Engagement::outside());
    EXPECT_EQ(EngagedContainerPolicy::resolve({0, 100}, cells, 0, 0, 30, 5), Engagement::inside(0));
    EXPECT_EQ(EngagedContainerPolicy::resolve({0, 100}, {}, 2, 50, 30, 5), Engagement::inside(0));
}

TEST(EngagedContainerPolicy, AMemberChangesCellsOnlySixPointsPastTheMidpoint) {
    // Midpoints 15, 50 and 85.
    const std::vector<ClosedInterval> cells{{0, 30}, {35, 65}, {70, 100}};
    struct Case {
        std::int64_t current;
        double x;
        std::int64_t expected;
    };
    const Case cases[] = {
        {1, 30, 1},                             // k equals the current cell
        {1, 52, 1},                             // 2 points past 50: held
        {1, 55.9, 1}, {1, 56.1, 2},             // past the dead band
        {2, 48, 2},                             // moving back: held until 6 points before 50
        {2, 44.1, 2}, {2, 43.9, 1}, {0, 90, 3}, // far past: the band does not hold it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EngagedContainerPolicy::resolve({0, 100}, cells, c.current, c.x, 30, 5),
                  Engagement::inside(c.expected))
            << c.current << " at " << c.x;
    }
}

TEST(ExcursionExclusion, ExcludesTheTravellerAndKeepsPairGapsOfTheRest) {
    const auto items = twoSections();
    EXPECT_EQ(ExcursionExclusion::excluding(id("B"), items),
              (std::vector<RenderedItem>{items[0], items[2], items[3]}));
    EXPECT_EQ(ExcursionExclusion::excluding(id("Z"), items), items);
    const std::vector<double> gaps{1, 2, 3};
    EXPECT_EQ(ExcursionExclusion::pairGaps<double>({0, 2, 3}, gaps), (std::vector<double>{1, 3}));
    EXPECT_EQ(ExcursionExclusion::pairGaps<double>({0, 7, 1}, gaps), (std::vector<double>{1}));
    EXPECT_TRUE(ExcursionExclusion::pairGaps<double>({1}, gaps).empty());
    EXPECT_TRUE(ExcursionExclusion::pairGaps<double>({}, gaps).empty());
}

TEST(DropTargetMarkVisibility, ShownUnlessStoredFalse) {
    EXPECT_TRUE(DropTargetMarkVisibility::resolved(std::nullopt).isShown);
    EXPECT_TRUE(DropTargetMarkVisibility::resolved("true").isShown);
    EXPECT_TRUE(DropTargetMarkVisibility::resolved("no").isShown);
    EXPECT_FALSE(DropTargetMarkVisibility::resolved("false").isShown);
    EXPECT_EQ(DropTargetMarkVisibility::configKey, "showDropTargetMark");
}

} // namespace
} // namespace vorlane
