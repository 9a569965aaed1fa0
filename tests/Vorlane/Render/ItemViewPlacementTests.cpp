// Placing the bar's item views: along and across the bar with every justification and edge, the
// trailing length correction, overlaps and their reserves and stacking, the hover rise, group
// containers, folded items, the drag gap and the pass's motion duration.
#include "Hosting/Interaction/DropGapPreview.h"
#include "Platform/Logging/DebugLog.h"
#include "Vorlane/Render/BarRenderStages.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/ItemViewPlacement.h"
#include "Vorlane/Render/SettledLayoutSolver.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using test_support::iconItem;
using Rect = platform::Rect;

// A drag whose render summary and excursion the test sets.
class PlacementDrag final : public RenderDragPort {
public:
    bool isDragActive() const override { return summary.has_value(); }
    std::int64_t nextApplyTicket() override { return ++latest; }
    bool admitsApplyTicket(std::int64_t ticket) const override { return ticket == latest; }
    bool hasSettleOrigins() const override { return false; }
    bool hasDragRenderState() const override { return summary.has_value(); }
    void updateOverlapHover(platform::Point) override {}
    void performClick(const std::string&, BoxItemView&) override {}
    std::optional<DragRenderPlan> dragRenderSummary() const override { return summary; }
    bool isOnExcursion() const override { return excursion; }

    std::optional<DragRenderPlan> summary;
    bool excursion = false;
    std::int64_t latest = 0;
};

std::string edgeName(const DockEdge& edge) {
    if (edge.orientation == Orientation::horizontal) {
        return edge.crossSide == CrossSide::end ? "bottom" : "top";
    }
    return edge.crossSide == CrossSide::start ? "left" : "right";
}

// ---------------------------------------------------------------------------------------------
// The frames alone.

struct PlacementFramesCase {
    const char* name;
    MainAlign justify;
    bool vertical;
    double length;
    std::vector<double> mains;
    std::vector<double> crosses;
    std::vector<double> pairGaps;
    // Main start and main length of each frame, then the cross offset and length of each.
    std::vector<std::pair<double, double>> mainSpans;
    std::vector<std::pair<double, double>> crossSpans;
};

void PrintTo(const PlacementFramesCase& c, std::ostream* os) {
    *os << c.name;
}

class PlacementFramesTest : public ::testing::TestWithParam<PlacementFramesCase> {};

TEST_P(PlacementFramesTest, ItemsStandAlongTheBarAsJustifiedAndCentredAcrossIt) {
    const PlacementFramesCase& c = GetParam();
    ItemViewPlacement::Arrangement arrangement;
    arrangement.mains = c.mains;
    for (const double cross : c.crosses) {
        arrangement.sizes.push_back(c.vertical ? platform::Size{cross, 999}
                                               : platform::Size{999, cross});
    }
    arrangement.walkGap = 8;
    arrangement.pairGaps = c.pairGaps;
    arrangement.endPad = 10;
    arrangement.justify = c.justify;
    arrangement.length = c.length;
    arrangement.thickness = 44;
    arrangement.vertical = c.vertical;
    const auto frames = ItemViewPlacement::placedFrames(arrangement);
    ASSERT_EQ(frames.size(), c.mainSpans.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Rect& f = frames[i];
        // Counted from the bar's start: the top of a column, whose views count y upwards.
        const double mainStart = c.vertical ? c.length - f.maxY() : f.minX();
        const double mainLength = c.vertical ? f.height() : f.width();
        const double crossStart = c.vertical ? f.minX() : f.minY();
        const double crossLength = c.vertical ? f.width() : f.height();
        EXPECT_DOUBLE_EQ(mainStart, c.mainSpans[i].first) << "item " << i;
        EXPECT_DOUBLE_EQ(mainLength, c.mainSpans[i].second) << "item " << i;
        EXPECT_DOUBLE_EQ(crossStart, c.crossSpans[i].first) << "item " << i;
        EXPECT_DOUBLE_EQ(crossLength, c.crossSpans[i].second) << "item " << i;
    }
}

// Two 36-point items, gap 8, end pads 10: a run of 100 points in 200 leaves 100 free.
const std::vector<std::pair<double, double>> kCentred{{4, 36}, {4, 36}};

INSTANTIATE_TEST_SUITE_P(
    Placement, PlacementFramesTest,
    ::testing::Values(
        PlacementFramesCase{"StartRow",
                            MainAlign::start,
                            false,
                            200,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{10, 36}, {54, 36}},
                            kCentred},
        PlacementFramesCase{"CenterRow",
                            MainAlign::center,
                            false,
                            200,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{60, 36}, {104, 36}},
                            kCentred},
        PlacementFramesCase{"EndRow",
                            MainAlign::end,
                            false,
                            200,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{110, 36}, {154, 36}},
                            kCentred},
        PlacementFramesCase{"SpaceRow",
                            MainAlign::space,
                            false,
                            200,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{10, 36}, {154, 36}},
                            kCentred},
        PlacementFramesCase{"StartColumn",
                            MainAlign::start,
                            true,
                            200,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{10, 36}, {54, 36}},
                            kCentred},
        PlacementFramesCase{"CenterColumn",
                            MainAlign::center,
                            true,
                            200,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{60, 36}, {104, 36}},
                            kCentred},
        PlacementFramesCase{"EndColumn",
                            MainAlign::end,
                            true,
                            200,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{110, 36}, {154, 36}},
                            kCentred},
        PlacementFramesCase{"SpaceColumn",
                            MainAlign::space,
                            true,
                            200,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{10, 36}, {154, 36}},
                            kCentred},
        // Half a point free on each side: the last frame gives up the point its rounded origins
        // took, so the trailing margin equals the rounded leading one (61).
        PlacementFramesCase{"CenterRoundsTheTrailingEnd",
                            MainAlign::center,
                            false,
                            201,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{60.5, 36}, {104.5, 35}},
                            kCentred},
        PlacementFramesCase{"SpaceRoundsTheTrailingEnd",
                            MainAlign::space,
                            true,
                            200.4,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{10, 36}, {154.4, 36.4}},
                            kCentred},
        // Start and end keep the arranged length: the correction there would be 137 and -65.
        PlacementFramesCase{"StartKeepsTheLastLength",
                            MainAlign::start,
                            false,
                            201,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{10, 36}, {54, 36}},
                            kCentred},
        PlacementFramesCase{"EndKeepsTheLastLength",
                            MainAlign::end,
                            false,
                            201,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{111, 36}, {155, 36}},
                            kCentred},
        // A run longer than the bar overflows at its lengths; nothing is cut from the last.
        PlacementFramesCase{"AnOverflowingCentredRunKeepsItsLengths",
                            MainAlign::center,
                            false,
                            80,
                            {36, 36},
                            {36, 36},
                            {8},
                            {{10, 36}, {54, 36}},
                            kCentred},
        // One item under space justification stands at the start at its own length.
        PlacementFramesCase{
            "ALoneSpacedItem", MainAlign::space, false, 200, {36}, {36}, {}, {{10, 36}}, {{4, 36}}},
        PlacementFramesCase{"ALoneCentredItem",
                            MainAlign::center,
                            false,
                            200,
                            {36},
                            {36},
                            {},
                            {{82, 36}},
                            {{4, 36}}},
        // Pair gaps replace the walk gap; -6 makes the two overlap by 6.
        PlacementFramesCase{"OverlappingPair",
                            MainAlign::start,
                            false,
                            200,
                            {36, 36},
                            {36, 36},
                            {-6},
                            {{10, 36}, {40, 36}},
                            kCentred},
        // Thinner items are centred across; a thicker one starts at the bar's edge.
        PlacementFramesCase{"CrossCentring",
                            MainAlign::start,
                            false,
                            200,
                            {36, 36, 36},
                            {20, 50, 44},
                            {8, 8},
                            {{10, 36}, {54, 36}, {98, 36}},
                            {{12, 20}, {0, 50}, {0, 44}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TrailingCase {
    MainAlign justify;
    double arranged;
    double firstStart;
    double lastStart;
    double length;
    double expected;
};

TEST(ItemViewPlacementTrailing, TheCorrectionOnlyMendsRoundingAndNeverGoesNegative) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<TrailingCase> cases{
        {MainAlign::center, 36, 60.5, 104.5, 201, 35},
        {MainAlign::center, 36, 60.4, 104.4, 200.8, 36.8},
        {MainAlign::space, 36, 10, 154.4, 200.4, 36.4},
        {MainAlign::start, 36, 10, 54, 201, 36},
        {MainAlign::end, 36, 111, 155, 201, 36},
        // Overflowing and lone spaced runs: the formula would give 16 and 180.
        {MainAlign::center, 36, 10, 54, 80, 36},
        {MainAlign::space, 36, 10, 10, 200, 36},
        // A sliver whose rounded origins leave less than nothing is drawn at nothing.
        {MainAlign::center, 0.3, 10.4, 50.6, 60.6, 0},
        {MainAlign::end, -2, 10, 20, 40, 0},
        {MainAlign::center, 36, nan, 20, 40, 36},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ItemViewPlacement::trailingMainLength(c.justify, c.arranged, c.firstStart,
                                                               c.lastStart, c.length),
                         c.expected)
            << caseName(c.justify) << " " << c.arranged << " " << c.firstStart << " " << c.lastStart
            << " " << c.length;
    }
}

TEST(ItemViewPlacementOverlaps, OnlyGapsOfZeroOrLessOverlapAndMissingGapsCountAsNone) {
    using Pair = std::pair<double, double>;
    const std::vector<double> gaps{-6, 8, 0, -4};
    EXPECT_EQ(ItemViewPlacement::overlaps(gaps, 0, 5), (Pair{0, 6}));
    EXPECT_EQ(ItemViewPlacement::overlaps(gaps, 1, 5), (Pair{6, 0}));
    EXPECT_EQ(ItemViewPlacement::overlaps(gaps, 2, 5), (Pair{0, 0}));
    EXPECT_EQ(ItemViewPlacement::overlaps(gaps, 4, 5), (Pair{4, 0}));
    // The last item has no trailing neighbour, whatever the list holds.
    EXPECT_EQ(ItemViewPlacement::overlaps(gaps, 3, 4), (Pair{0, 0}));
    EXPECT_EQ(ItemViewPlacement::overlaps({}, 1, 3), (Pair{0, 0}));
}

// ---------------------------------------------------------------------------------------------
// Placement over a coordinator's views.

class PlacementTest : public test_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        auto d = coordinator->dependencies();
        d.inputRouter = placementDrag;
        coordinator = RenderCoordinator::create(d);
        coordinator->setHost(barHost);
        barHost->metrics.visibleFrame = {{0, 0}, {400, 400}};
    }

    void showItems(int count) {
        std::vector<SourceItem> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(iconItem("i" + std::to_string(i), "window:i:" + std::to_string(i),
                                     ImageRef::systemSymbol("macwindow")));
        }
        source->setItems(items);
        ASSERT_TRUE(refresh());
        ASSERT_EQ(views().size(), std::size_t(count));
    }

    const std::vector<std::shared_ptr<BoxItemView>>& views() const {
        return coordinator->itemViews();
    }

    // Every view of the bar at 36 × 36 with the walk gap 8 between neighbours.
    SettledLayout layoutOf(const std::vector<std::shared_ptr<BoxItemView>>& placed,
                           std::optional<std::vector<double>> gaps = std::nullopt) {
        SettledLayout layout;
        for (const auto& view : placed) {
            layout.placementMains.push_back(36);
            layout.placementViews.push_back(view);
            layout.placementSizes.push_back({36, 36});
        }
        layout.walkGap = 8;
        layout.walkPairGaps = gaps ? *gaps : std::vector<double>(placed.size() - 1, 8);
        layout.contentExtent = 36 * double(placed.size()) + 8 * double(placed.size() - 1) + 20;
        return layout;
    }

    // Neighbours overlap, as a sizing with negative gaps leaves them.
    void overlapNeighbours() {
        RestingRenderStages resting;
        BarSizing sizing = resting.solveBarSizing(*coordinator, 0);
        for (auto& gap : sizing.pairGaps) {
            gap = -4;
        }
        resting.applyBarSizing(*coordinator, sizing);
        ASSERT_TRUE(coordinator->sizingOutcome().barOverlapActive());
    }

    void place(const std::optional<SettledLayout>& layout, double duration = 0.18) {
        ItemViewPlacement::placeItemViews(*coordinator, layout, *substrate->container, duration);
    }

    void setSetting(const std::string& owner, const std::string& key, std::string value) {
        auto bag = settings->bag(owner);
        bag.values[key] = SettingsValue::text(std::move(value));
        settings->seed(bag, owner);
    }

    // The positions of the views among the container's subviews, bottom first.
    std::vector<std::size_t> stackOrder() const {
        std::vector<std::size_t> order;
        for (const auto& subview : substrate->container->subviews()) {
            for (std::size_t i = 0; i < views().size(); ++i) {
                if (subview == views()[i]) {
                    order.push_back(i);
                }
            }
        }
        return order;
    }

    Rect placedFrame(std::size_t index) const {
        return coordinator->placement().basePlacedFrames().at(views()[index]->identity());
    }

    std::shared_ptr<PlacementDrag> placementDrag = std::make_shared<PlacementDrag>();
};

struct EdgeCase {
    DockEdge edge;
    // The sign of the lift toward the middle of the screen.
    double liftSign;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << edgeName(c.edge);
}

class PlacementEdgeTest : public PlacementTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PlacementEdgeTest, ViewsStandAlongTheBarCentredAcrossItAndRiseTowardTheScreen) {
    const EdgeCase& c = GetParam();
    barHost->dockEdge = c.edge;
    setSetting(ItemLookSettings::chromeOwner(), "hover-effect", "rise");
    showItems(3);
    const bool vertical = c.edge.orientation == Orientation::vertical;
    // The pointer over the middle item: 3 × 36 + 2 × 8 + 20 = 144 centred in 400 puts the items
    // at 138, 182 and 226.
    ItemViewPlacement::setHoverFieldCursor(*coordinator, vertical ? platform::Point{20, 200}
                                                                  : platform::Point{200, 20});
    ASSERT_EQ(coordinator->barThickness(), 44);
    place(layoutOf(views()));
    const std::vector<double> starts{138, 182, 226};
    for (std::size_t i = 0; i < 3; ++i) {
        // A vertical bar runs from the top of its 400 points, in views that count y upwards.
        const Rect expected =
            vertical ? Rect{{4, 400 - 36 - starts[i]}, {36, 36}} : Rect{{starts[i], 4}, {36, 36}};
        EXPECT_EQ(placedFrame(i), expected) << i;
        EXPECT_EQ(views()[i]->frame(), expected) << i;
        EXPECT_EQ(coordinator->placement().shownFrames().at(views()[i]->identity()), expected);
        EXPECT_FALSE(views()[i]->isHidden());
        EXPECT_EQ(views()[i]->autoresizingMask(), platform::kViewNotSizable);
        EXPECT_EQ(views()[i]->hoverLiftOrientation, c.edge.orientation);
    }
    // The middle item lifts by 45 % of the item size; its neighbours, 44 points away within a
    // reach of 72, by the eased share: t = 44 / 72, 1 − t² (3 − 2t).
    const double t = 44.0 / 72.0;
    const double side = 36 * 0.45 * (1 - t * t * (3 - 2 * t));
    EXPECT_NEAR(views()[1]->hoverLiftOffset, c.liftSign * 36 * 0.45, 1e-9);
    EXPECT_NEAR(views()[0]->hoverLiftOffset, c.liftSign * side, 1e-9);
    EXPECT_NEAR(views()[2]->hoverLiftOffset, c.liftSign * side, 1e-9);
    // The content carries the lift across the bar once its glide is over.
    const platform::Point translation = views()[1]->contentView()->layer()->model().translation;
    EXPECT_NEAR(vertical ? translation.x : translation.y, c.liftSign * 36 * 0.45, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Placement, PlacementEdgeTest,
                         ::testing::Values(EdgeCase{{Orientation::horizontal, CrossSide::end}, 1},
                                           EdgeCase{{Orientation::horizontal, CrossSide::start},
                                                    -1},
                                           EdgeCase{{Orientation::vertical, CrossSide::start}, 1},
                                           EdgeCase{{Orientation::vertical, CrossSide::end}, -1}),
                         [](const auto& info) { return edgeName(info.param.edge); });

TEST_F(PlacementTest, TheJustifySettingAlignsTheRunAndAnythingElseCentresIt) {
    barHost->metrics.visibleFrame = {{0, 0}, {300, 300}};
    showItems(2);
    struct Case {
        std::optional<std::string> justify;
        double first;
        double last;
    };
    // A run of 100 in 300.
    const std::vector<Case> cases{
        {"start", 10, 54},   {"end", 210, 254}, {"center", 110, 154}, {"spaced", 10, 254},
        {"space", 110, 154}, {"", 110, 154},    {"left", 110, 154},   {std::nullopt, 110, 154}};
    for (const auto& c : cases) {
        auto bag = settings->bag(ItemLookSettings::flexLayoutOwner());
        bag.values.erase("justify");
        if (c.justify) {
            bag.values["justify"] = SettingsValue::text(*c.justify);
        }
        settings->seed(bag, ItemLookSettings::flexLayoutOwner());
        place(layoutOf(views()));
        EXPECT_EQ(placedFrame(0).minX(), c.first) << c.justify.value_or("(unset)");
        EXPECT_EQ(placedFrame(1).minX(), c.last) << c.justify.value_or("(unset)");
    }
}

TEST_F(PlacementTest, AContentHuggingBarArrangesWithinItsContentExtentAndAFullAxisBarDoesNot) {
    barHost->metrics.visibleFrame = {{0, 0}, {300, 300}};
    showItems(2);
    SettledLayout layout = layoutOf(views());
    layout.contentExtent = 150;
    place(layout);
    EXPECT_EQ(placedFrame(0).minX(), 110);
    chromeStrategy->config.sizing = ChromeSizing::contentHugging;
    place(layout);
    EXPECT_EQ(placedFrame(0).minX(), 35);
    // Content wider than the bar still arranges within the bar.
    layout.contentExtent = 500;
    place(layout);
    EXPECT_EQ(placedFrame(0).minX(), 110);
}

TEST_F(PlacementTest, OverlappingNeighboursLeaveEachOtherTheirUnoverlappedPartForTheWash) {
    showItems(3);
    place(layoutOf(views(), std::vector<double>{-6, -4}));
    EXPECT_EQ(views()[0]->washReserveFrame, (Rect{{0, 0}, {30, 36}}));
    EXPECT_EQ(views()[1]->washReserveFrame, (Rect{{6, 0}, {26, 36}}));
    EXPECT_EQ(views()[2]->washReserveFrame, (Rect{{4, 0}, {32, 36}}));
    EXPECT_EQ(placedFrame(1).minX() - placedFrame(0).maxX(), -6);
    // Apart again, nothing is reserved.
    place(layoutOf(views()));
    for (const auto& view : views()) {
        EXPECT_FALSE(view->washReserveFrame);
    }
}

// Both stages leave the fills of a view that stands where it stood with the same reserve as they
// are; a view that keeps its frame while a neighbour comes to overlap it, or parts from it, has
// its hovered wash laid out again to the part it is left.
TEST_F(PlacementTest, AHoveredWashFollowsTheReserveOfAViewThatKeepsItsFrame) {
    const std::vector<std::pair<std::string, std::function<void(const SettledLayout&)>>> placers{
        {"bar stages", [this](const SettledLayout& layout) { place(layout); }},
        {"resting stages",
         [this](const SettledLayout& layout) {
             RestingRenderStages{}.placeItemViews(*coordinator, layout, *substrate->container,
                                                  0.18);
         }},
    };
    setSetting(ItemLookSettings::flexLayoutOwner(), "justify", "start");
    setSetting("app.vorlane.chrome", "hover-effect", "wash-only");
    for (const auto& [name, placeWith] : placers) {
        showItems(2);
        BoxItemView& first = *views()[0];
        first.setHovered(true);
        placeWith(layoutOf(views()));
        const Rect apart = first.frame();
        EXPECT_EQ(first.fillLayer()->model().frame, (Rect{{0, 0}, {36, 36}})) << name;
        placeWith(layoutOf(views(), std::vector<double>{-6}));
        ASSERT_EQ(first.frame(), apart) << name;
        EXPECT_EQ(first.fillLayer()->model().frame, (Rect{{0, 0}, {30, 36}})) << name;
        // Placed again as it stands, the wash stays where it is.
        placeWith(layoutOf(views(), std::vector<double>{-6}));
        EXPECT_EQ(first.fillLayer()->model().frame, (Rect{{0, 0}, {30, 36}})) << name;
        placeWith(layoutOf(views()));
        EXPECT_EQ(first.fillLayer()->model().frame, (Rect{{0, 0}, {36, 36}})) << name;
        first.setHovered(false);
    }
}

TEST_F(PlacementTest, OnAVerticalBarTheReserveRunsAlongY) {
    barHost->dockEdge = {Orientation::vertical, CrossSide::start};
    showItems(2);
    place(layoutOf(views(), std::vector<double>{-6}));
    // The second item stands below the first: the first keeps its top, the second its bottom.
    EXPECT_EQ(views()[0]->washReserveFrame, (Rect{{0, 6}, {36, 30}}));
    EXPECT_EQ(views()[1]->washReserveFrame, (Rect{{0, 0}, {36, 30}}));
}

TEST_F(PlacementTest, ALoneItemIsCentredAcrossTheBarWithoutReserve) {
    showItems(1);
    SettledLayout layout = layoutOf(views());
    layout.placementSizes = {{36, 20}};
    place(layout);
    EXPECT_EQ(placedFrame(0), (Rect{{182, 12}, {36, 20}}));
    EXPECT_FALSE(views()[0]->washReserveFrame);
}

TEST_F(PlacementTest, OverlapStacksTowardTheRaisedItemAndAGoneRaisedItemFallsBackToTheFirst) {
    showItems(5);
    const auto before = stackOrder();
    // Without overlap and without a rise the stacking is left alone.
    ItemViewPlacement::setRaisedOverlapIdentity(*coordinator, views()[2]->identity());
    place(layoutOf(views()));
    EXPECT_EQ(stackOrder(), before);

    overlapNeighbours();
    place(layoutOf(views(), std::vector<double>{-4, -4, -4, -4}));
    EXPECT_EQ(stackOrder(), (std::vector<std::size_t>{0, 1, 4, 3, 2}));
    EXPECT_EQ(coordinator->placement().raisedOverlapIdentity(), views()[2]->identity());

    ItemViewPlacement::setRaisedOverlapIdentity(*coordinator, ItemIdentity{"window:gone:1"});
    place(layoutOf(views(), std::vector<double>{-4, -4, -4, -4}));
    EXPECT_FALSE(coordinator->placement().raisedOverlapIdentity());
    EXPECT_EQ(stackOrder(), (std::vector<std::size_t>{4, 3, 2, 1, 0}));
}

TEST_F(PlacementTest, TheRiseAloneRestacksWhileThePointerIsOverTheBar) {
    setSetting(ItemLookSettings::chromeOwner(), "hover-effect", "rise");
    showItems(3);
    const auto before = stackOrder();
    ItemViewPlacement::setRaisedOverlapIdentity(*coordinator, views()[1]->identity());
    place(layoutOf(views()));
    EXPECT_EQ(stackOrder(), before);
    ItemViewPlacement::setHoverFieldCursor(*coordinator, platform::Point{200, 20});
    place(layoutOf(views()));
    EXPECT_EQ(stackOrder(), (std::vector<std::size_t>{0, 2, 1}));
}

TEST_F(PlacementTest, RestackingAnEmptyListChangesNothing) {
    showItems(2);
    const auto before = stackOrder();
    ItemViewPlacement::restackItemViews(views()[1]->identity(), {}, *substrate->container);
    EXPECT_EQ(stackOrder(), before);
    ItemViewPlacement::restackItemViews(std::nullopt, views(), *substrate->container);
    EXPECT_EQ(stackOrder(), (std::vector<std::size_t>{1, 0}));
}

TEST_F(PlacementTest, RestackingPutsTheViewsBackOnTopOfWhateverCameAboveThem) {
    showItems(3);
    platform::View& container = *substrate->container;
    ItemViewPlacement::restackItemViews(std::nullopt, views(), container);
    ASSERT_EQ(stackOrder(), (std::vector<std::size_t>{2, 1, 0}));
    // The views on top, bottom first, in the subviews and the layers alike.
    const auto viewsOnTop = [&] {
        const auto& subviews = container.subviews();
        const auto& sublayers = container.layer()->sublayers();
        if (subviews.size() < 3 || sublayers.size() < 3) {
            return false;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const auto& view = views()[2 - k];
            if (subviews[subviews.size() - 3 + k] != view ||
                sublayers[sublayers.size() - 3 + k] != view->layer()) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(viewsOnTop());

    // A view added over them, then a view's layer moved on its own: either way a restack in the
    // same order brings the views back on top.
    const auto overlay = std::make_shared<platform::View>(Rect{{0, 0}, {10, 10}});
    container.addSubview(overlay);
    ItemViewPlacement::restackItemViews(std::nullopt, views(), container);
    EXPECT_TRUE(viewsOnTop());
    EXPECT_EQ(container.subviews()[container.subviews().size() - 4], overlay);

    container.layer()->insertSublayer(views()[0]->layer(), 0);
    ItemViewPlacement::restackItemViews(std::nullopt, views(), container);
    EXPECT_TRUE(viewsOnTop());
}

TEST_F(PlacementTest, TheRiseMagnitudeIsAShareOfTheItemSizeBetweenATenthAndAWhole) {
    const auto peakFor = [&](std::optional<std::string> magnitude) {
        auto bag = settings->bag(ItemLookSettings::chromeOwner());
        bag.values["hover-effect"] = SettingsValue::text("rise");
        bag.values.erase("hover-rise-magnitude");
        if (magnitude) {
            bag.values["hover-rise-magnitude"] = SettingsValue::text(*magnitude);
        }
        settings->seed(bag, ItemLookSettings::chromeOwner());
        const HoverField field = ItemViewPlacement::hoverRisePeakLift(*coordinator);
        EXPECT_TRUE(field.curve());
        return field.curve() ? *field.curve() : HoverLiftCurve{-1, -1};
    };
    EXPECT_NEAR(peakFor("5").peakLift, 3.6, 1e-12);
    EXPECT_NEAR(peakFor("150").peakLift, 36, 1e-12);
    EXPECT_NEAR(peakFor("60").peakLift, 21.6, 1e-12);
    EXPECT_NEAR(peakFor("abc").peakLift, 16.2, 1e-12);
    EXPECT_NEAR(peakFor(std::nullopt).peakLift, 16.2, 1e-12);
    EXPECT_EQ(peakFor(std::nullopt).reach, 72);
    chromeStrategy->config.itemSize = 50;
    EXPECT_EQ(peakFor("50").peakLift, 25);
    EXPECT_EQ(peakFor("50").reach, 100);

    setSetting(ItemLookSettings::chromeOwner(), "hover-effect", "default");
    EXPECT_TRUE(ItemViewPlacement::hoverRisePeakLift(*coordinator).isIdentity());
}

TEST_F(PlacementTest, WithoutTheRiseNothingLifts) {
    setSetting(ItemLookSettings::chromeOwner(), "hover-effect", "default");
    showItems(3);
    ItemViewPlacement::setHoverFieldCursor(*coordinator, platform::Point{200, 20});
    place(layoutOf(views()));
    for (const auto& view : views()) {
        EXPECT_EQ(view->hoverLiftOffset, 0);
    }
}

TEST_F(PlacementTest, AnUnchangedLiftIsNotAppliedAgain) {
    setSetting(ItemLookSettings::chromeOwner(), "hover-effect", "rise");
    showItems(3);
    ItemViewPlacement::setHoverFieldCursor(*coordinator, platform::Point{200, 20});
    // The view believes it already shows the middle lift; its content does not.
    views()[1]->hoverLiftOffset = 36 * 0.45;
    views()[1]->contentView()->layer()->setTranslation({0, 0});
    place(layoutOf(views()));
    EXPECT_EQ(views()[1]->contentView()->layer()->model().translation, (platform::Point{0, 0}));
    EXPECT_NE(views()[0]->contentView()->layer()->model().translation, (platform::Point{0, 0}));
}

TEST_F(PlacementTest, WithoutALayoutTheViewsKeepTheirVisibilityAndNothingIsPlaced) {
    showItems(2);
    views()[0]->setHidden(true);
    ASSERT_FALSE(coordinator->placement().basePlacedFrames().empty());
    place(std::nullopt);
    EXPECT_TRUE(coordinator->placement().basePlacedFrames().empty());
    EXPECT_TRUE(views()[0]->isHidden());
    EXPECT_FALSE(views()[1]->isHidden());
}

TEST_F(PlacementTest, AnEmptyLayoutHidesEveryViewAndPlacesNothing) {
    showItems(2);
    place(SettledLayout{});
    EXPECT_TRUE(coordinator->placement().basePlacedFrames().empty());
    EXPECT_TRUE(views()[0]->isHidden());
    EXPECT_TRUE(views()[1]->isHidden());
    // The frames shown last stay remembered while their views exist.
    EXPECT_EQ(coordinator->placement().shownFrames().size(), 2u);
}

TEST_F(PlacementTest, ViewsLeftOutOfTheLayoutAreHidden) {
    showItems(3);
    place(layoutOf({views()[0], views()[2]}));
    EXPECT_FALSE(views()[0]->isHidden());
    EXPECT_TRUE(views()[1]->isHidden());
    EXPECT_FALSE(views()[2]->isHidden());
    EXPECT_EQ(coordinator->placement().basePlacedFrames().size(), 2u);
}

// Group containers stand at their footprint, whichever of the three a view carries.
struct ContainerCase {
    const char* name;
    bool granted;
    bool foldHost;
    bool declared;
    platform::Size expected;
};

void PrintTo(const ContainerCase& c, std::ostream* os) {
    *os << c.name;
}

class PlacementContainerTest : public PlacementTest,
                               public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(PlacementContainerTest, AMemberLaidGroupStandsAtItsFootprintCentredAcrossTheBar) {
    const ContainerCase& c = GetParam();
    showItems(3);
    BoxItemView& group = *views()[1];
    if (c.granted) {
        group.grantedContainerBox = platform::Size{90, 40};
    }
    if (c.foldHost) {
        group.foldHostFootprint = platform::Size{80, 30};
    }
    if (c.declared) {
        group.declaredContainerFootprint = platform::Size{70, 20};
    }
    const auto layout = SettledLayoutSolver::computeSettledLayout(*coordinator);
    ASSERT_TRUE(layout);
    const double thickness = coordinator->barThickness();
    place(layout);
    const Rect frame = placedFrame(1);
    EXPECT_EQ(frame.size, c.expected);
    EXPECT_EQ(frame.minY(), std::max((thickness - c.expected.height) * 0.5, 0.0));
    // The plain neighbours keep their own size, and the run holds together around the group.
    EXPECT_EQ(placedFrame(0).size, (platform::Size{36, 36}));
    EXPECT_EQ(frame.minX() - placedFrame(0).maxX(), layout->walkPairGaps[0]);
    EXPECT_EQ(placedFrame(2).minX() - frame.maxX(), layout->walkPairGaps[1]);
    EXPECT_EQ(group.frame(), frame);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, PlacementContainerTest,
    ::testing::Values(ContainerCase{"Granted", true, false, false, {90, 40}},
                      ContainerCase{"FoldHost", false, true, false, {80, 30}},
                      ContainerCase{"Declared", false, false, true, {70, 20}},
                      ContainerCase{"GrantedWins", true, true, true, {90, 40}},
                      ContainerCase{"FoldHostOverDeclared", false, true, true, {80, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlacementTest, ItemsFoldedIntoTheFoldHostAreDrawnInsideItNotOnTheBar) {
    barHost->metrics.visibleFrame = {{0, 0}, {600, 600}};
    showItems(10);
    const RenderCoordinator& state = *coordinator;
    CompactionUnderPressure::recordFold(*coordinator, 8, 10);
    views()[8]->foldHostFootprint = platform::Size{60, 36};
    // The pass's own layout collapses the fold.
    const auto layout = SettledLayoutSolver::computeSettledLayout(*coordinator);
    ASSERT_TRUE(layout);
    place(layout);
    EXPECT_FALSE(views()[8]->isHidden());
    EXPECT_TRUE(views()[9]->isHidden());
    EXPECT_EQ(state.placement().basePlacedFrames().size(), 9u);
    EXPECT_FALSE(state.placement().basePlacedFrames().contains(views()[9]->identity()));
    EXPECT_EQ(placedFrame(8).size, (platform::Size{60, 36}));

    // A layout settled before the fold still lists the folded item: it stays in the host.
    const Rect shownBefore = views()[9]->frame();
    place(layoutOf(views()));
    EXPECT_TRUE(views()[9]->isHidden());
    EXPECT_EQ(views()[9]->frame(), shownBefore);
    EXPECT_EQ(state.placement().basePlacedFrames().size(), 9u);
    EXPECT_FALSE(state.placement().basePlacedFrames().contains(views()[9]->identity()));
    // Nine items centred as a run of 9 × 36 + 8 × 8 + 20 = 408 in 600.
    EXPECT_EQ(placedFrame(0).minX(), 106);
    EXPECT_EQ(placedFrame(8).minX(), 106 + 8 * 44);
}

TEST_F(PlacementTest, AFoldHostHoldingItselfAloneIsPlacedAsABarItem) {
    showItems(9);
    CompactionUnderPressure::recordFold(*coordinator, 8, 9);
    place(layoutOf(views()));
    EXPECT_FALSE(views()[8]->isHidden());
    EXPECT_EQ(coordinator->placement().basePlacedFrames().size(), 9u);
}

// ---------------------------------------------------------------------------------------------
// The drag gap.

TEST_F(PlacementTest, ADragHidesItsItemInPlaceAndShiftsTheOthersToOpenTheGap) {
    barHost->metrics.visibleFrame = {{0, 0}, {300, 300}};
    setSetting(ItemLookSettings::flexLayoutOwner(), "justify", "start");
    showItems(3);
    place(layoutOf(views()));
    const Rect draggedBefore = views()[1]->frame();
    ASSERT_EQ(draggedBefore, (Rect{{54, 4}, {36, 36}}));

    DragRenderPlan plan;
    plan.hiddenIdentity = views()[1]->identity();
    plan.shiftOffsets = {{views()[0]->identity(), 0}, {views()[2]->identity(), -44}};
    placementDrag->summary = plan;
    place(layoutOf(views()));
    EXPECT_TRUE(views()[1]->isHidden());
    EXPECT_EQ(views()[1]->frame(), draggedBefore);
    EXPECT_EQ(views()[0]->frame(), (Rect{{10, 4}, {36, 36}}));
    EXPECT_EQ(views()[2]->frame(), (Rect{{54, 4}, {36, 36}}));
    // The base frames stay where the layout put them; what was shown is remembered, except for
    // the withheld item, which keeps its last frame.
    EXPECT_EQ(placedFrame(2), (Rect{{98, 4}, {36, 36}}));
    const auto& shown = coordinator->placement().shownFrames();
    EXPECT_EQ(shown.at(views()[2]->identity()), (Rect{{54, 4}, {36, 36}}));
    EXPECT_EQ(shown.at(views()[1]->identity()), draggedBefore);
}

TEST_F(PlacementTest, DraggingTheFirstItemPastTheLastOpensTheGapAtTheEnd) {
    barHost->metrics.visibleFrame = {{0, 0}, {300, 300}};
    setSetting(ItemLookSettings::flexLayoutOwner(), "justify", "start");
    showItems(3);
    place(layoutOf(views()));
    // The bar as drawn, and the preview of the first item held over the last one.
    std::vector<DropRepositionMapping::RenderedItem> rendered;
    for (std::size_t i = 0; i < 3; ++i) {
        const Rect frame = views()[i]->frame();
        rendered.push_back(
            {views()[i]->identity(), views()[i]->section(), frame.minX(), frame.maxX()});
    }
    DragPhase phase;
    phase.draggedRef = DragPhase::DraggedRef{views()[0]->identity()};
    phase.layout = DropGapPreview::layout(DropGapPreview::Drag::item(views()[0]->identity(), 36),
                                          120, rendered, 8);
    ASSERT_TRUE(phase.layout.reposition);
    EXPECT_EQ(phase.layout.reposition->ordinal, 2);
    placementDrag->summary = DragComposer::plan(phase);
    place(layoutOf(views()));
    // The two others close the hole the dragged item left; the slot opens after them.
    EXPECT_TRUE(views()[0]->isHidden());
    EXPECT_EQ(views()[1]->frame(), (Rect{{10, 4}, {36, 36}}));
    EXPECT_EQ(views()[2]->frame(), (Rect{{54, 4}, {36, 36}}));
    EXPECT_EQ(views()[0]->frame(), (Rect{{10, 4}, {36, 36}}));
}

TEST_F(PlacementTest, OnAVerticalBarTheGapOpensAlongY) {
    barHost->metrics.visibleFrame = {{0, 0}, {300, 300}};
    barHost->dockEdge = {Orientation::vertical, CrossSide::end};
    setSetting(ItemLookSettings::flexLayoutOwner(), "justify", "start");
    showItems(2);
    DragRenderPlan plan;
    plan.shiftOffsets = {{views()[1]->identity(), 30}};
    placementDrag->summary = plan;
    place(layoutOf(views()));
    // The second item starts 54 down from the bar's top (y counts upwards over its 300 points)
    // and the gap moves it 30 further down.
    EXPECT_EQ(views()[1]->frame(), (Rect{{4, 300 - 54 - 36 - 30}, {36, 36}}));
    EXPECT_FALSE(views()[0]->isHidden());
    EXPECT_FALSE(views()[1]->isHidden());
}

TEST_F(PlacementTest, AnItemAwayOnAnExcursionDropsOutAndTheOthersCloseUp) {
    barHost->metrics.visibleFrame = {{0, 0}, {300, 300}};
    setSetting(ItemLookSettings::flexLayoutOwner(), "justify", "start");
    showItems(4);
    DragRenderPlan plan;
    plan.hiddenIdentity = views()[1]->identity();
    placementDrag->summary = plan;
    placementDrag->excursion = true;
    // The gap after the dragged item goes with it; every other item keeps the gap after it.
    place(layoutOf(views(), std::vector<double>{8, 2, -6}));
    const auto& base = coordinator->placement().basePlacedFrames();
    EXPECT_FALSE(base.contains(views()[1]->identity()));
    EXPECT_EQ(placedFrame(0).minX(), 10);
    EXPECT_EQ(placedFrame(2).minX(), 54);
    EXPECT_EQ(placedFrame(3).minX(), 84);
    EXPECT_TRUE(views()[1]->isHidden());
    EXPECT_EQ(views()[2]->washReserveFrame, (Rect{{0, 0}, {30, 36}}));

    // Without an excursion the dragged item keeps its slot.
    placementDrag->excursion = false;
    place(layoutOf(views(), std::vector<double>{8, 2, -6}));
    EXPECT_TRUE(base.contains(views()[1]->identity()));
    EXPECT_EQ(placedFrame(2).minX(), 92);
}

TEST_F(PlacementTest, ADraggedFoldHostIsNeverLeftOut) {
    barHost->metrics.visibleFrame = {{0, 0}, {300, 300}};
    setSetting(ItemLookSettings::flexLayoutOwner(), "justify", "start");
    showItems(3);
    CompactionUnderPressure::recordFold(*coordinator, 1, 2);
    DragRenderPlan plan;
    plan.hiddenIdentity = views()[1]->identity();
    placementDrag->summary = plan;
    placementDrag->excursion = true;
    place(layoutOf(views()));
    EXPECT_TRUE(coordinator->placement().basePlacedFrames().contains(views()[1]->identity()));
    EXPECT_EQ(placedFrame(2).minX(), 98);
}

// ---------------------------------------------------------------------------------------------
// The motion duration.

class PlacementDurationTest : public PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        showItems(2);
        group().grantedContainerBox = platform::Size{100, 40};
        shown = coordinator->placement().shownFrames();
        shown[group().identity()] = {{0, 0}, {100, 40}};
    }
    BoxItemView& group() { return *views()[1]; }
    double durationWith(platform::Size groupSize, platform::Size plainSize = {36, 36}) {
        SettledLayout layout = layoutOf(views());
        layout.placementSizes = {plainSize, groupSize};
        return ItemViewPlacement::passMotionDuration(shown, layout, chrome->spanTransition());
    }

    // The frames the views were last shown at.
    FramesByIdentity shown;
};

TEST_F(PlacementDurationTest, AContainerThatChangedByMoreThanHalfAPointTakesTheLongerGlide) {
    EXPECT_EQ(durationWith({100.6, 40}), 0.28);
    EXPECT_EQ(durationWith({100.5, 40}), 0.18);
    EXPECT_EQ(durationWith({100, 39.4}), 0.28);
    EXPECT_EQ(durationWith({100, 40}), 0.18);
    // A plain item's size never counts.
    shown[views()[0]->identity()] = {{0, 0}, {36, 36}};
    EXPECT_EQ(durationWith({100, 40}, {60, 36}), 0.18);
    // Nor does a container never shown before.
    shown.erase(group().identity());
    EXPECT_EQ(durationWith({300, 40}), 0.18);
    EXPECT_EQ(ItemViewPlacement::passMotionDuration(*coordinator, std::nullopt), 0.18);
}

// The bar's first items have nowhere they were shown from: with nothing of the bar shown yet its
// span's change from the empty panel's is no glide, so its first picture is the whole bar.
TEST_F(PlacementTest, TheBarsFirstItemsArePlacedAtOnceAndLaterOnesGlide) {
    chrome->span = std::pair<double, double>{44, 300};
    EXPECT_EQ(ItemViewPlacement::passMotionDuration(*coordinator, std::nullopt), 0.0);
    showItems(2);
    EXPECT_EQ(ItemViewPlacement::passMotionDuration(*coordinator, std::nullopt), 0.28);
}

TEST_F(PlacementDurationTest, ASpanThatChangesTakesTheLongerGlide) {
    chrome->span = std::pair<double, double>{400, 400.4};
    EXPECT_EQ(durationWith({100, 40}), 0.18);
    chrome->span = std::pair<double, double>{400, 401};
    EXPECT_EQ(durationWith({100, 40}), 0.28);
}

TEST_F(PlacementDurationTest, TheDebugLineSaysWhatChanged) {
    std::vector<std::string> lines;
    const auto previous =
        platform::setDebugLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    ::setenv("VORLANE_DEBUG", "1", 1);
    platform::rereadLoggingEnvironment();
    durationWith({101, 40});
    chrome->span = std::pair<double, double>{400, 420};
    durationWith({100, 40});
    ::unsetenv("VORLANE_DEBUG");
    platform::rereadLoggingEnvironment();
    platform::setDebugLogSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[vorlane] PASSMOTION:durationMs=280>container=changed>span=same",
                         "[vorlane] PASSMOTION:durationMs=280>container=same>span=changed"}));
}

// ---------------------------------------------------------------------------------------------
// The bar's own stages place the views of a whole pass.

TEST_F(PlacementTest, TheBarsStagesPlaceEveryViewOfAPass) {
    auto d = coordinator->dependencies();
    d.stages = std::make_shared<BarRenderStages>();
    coordinator = RenderCoordinator::create(d);
    coordinator->setHost(barHost);
    showItems(3);
    const double available = d.stages->mainAxisAvailability(*coordinator);
    const auto& base = coordinator->placement().basePlacedFrames();
    ASSERT_EQ(base.size(), 3u);
    const double thickness = coordinator->barThickness();
    // Centred: the margins before the first and after the last are equal.
    EXPECT_NEAR(placedFrame(0).minX() - 10, available - 10 - placedFrame(2).maxX(), 1.0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(views()[i]->frame(), placedFrame(i));
        EXPECT_EQ(placedFrame(i).midY(), thickness / 2);
        EXPECT_FALSE(views()[i]->isHidden());
    }
}

} // namespace
} // namespace vorlane
