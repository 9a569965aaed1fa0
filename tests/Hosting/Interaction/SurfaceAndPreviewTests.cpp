// One surface per monitor and the overlap stacking order; thumbnail fitting and alignment, the
// icon fallback, the reveal dwell, the subscribe retry and the render pass's roster tally.
#include "Hosting/Interaction/PerMonitorSurfaceManager.h"
#include "Hosting/Interaction/PreviewThumbnailLayout.h"
#include "Hosting/Interaction/RenderRosterTally.h"
#include "Hosting/Interaction/RevealDwellGate.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

// Stands in for the bar panel substrate; counts the live ones.
struct FakeSurface {
    FakeSurface(DockEdge edge, ScreenMetrics screen, double thickness, int& alive)
        : edge(edge), screen(screen), thickness(thickness), alive(alive) {
        ++alive;
    }
    ~FakeSurface() { --alive; }

    DockEdge edge;
    ScreenMetrics screen;
    double thickness;
    int& alive;
};

ScreenMetrics screen(double width) {
    return ScreenMetrics{{{0, 0}, {width, 900}}, {{0, 0}, {width, 875}}};
}

const DockEdge bottom{Orientation::horizontal, CrossSide::end};
const DockEdge left{Orientation::vertical, CrossSide::start};

class SurfaceManagerTest : public ::testing::Test {
protected:
    int alive = 0;
    PerMonitorSurfaceManager<FakeSurface> manager{
        [this](const DockEdge& edge, const ScreenMetrics& metrics, double thickness) {
            return std::make_unique<FakeSurface>(edge, metrics, thickness, alive);
        }};

    const FakeSurface& surface(const std::string& monitor) {
        return *manager.surfaces().at(ContextKey{monitor, std::nullopt});
    }
};

TEST_F(SurfaceManagerTest, TheFirstDescriptorOfAMonitorCounts) {
    const auto& surfaces = manager.reconcile({{"m1", screen(1440), bottom, 48},
                                              {"m2", screen(1920), left, 40},
                                              {"m1", screen(800), left, 20}});
    EXPECT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(surface("m1").edge, bottom);
    EXPECT_EQ(surface("m1").thickness, 48);
    EXPECT_EQ(surface("m1").screen, screen(1440));
    EXPECT_EQ(surface("m2").edge, left);
}

TEST_F(SurfaceManagerTest, ExistingSurfacesStayAsTheyAreAndVanishedOnesAreReleased) {
    manager.reconcile({{"m1", screen(1440), bottom, 48}, {"m2", screen(1920), left, 40}});
    const FakeSurface* first = &surface("m1");
    manager.reconcile({{"m1", screen(1440), left, 60}, {"m3", screen(1024), bottom, 30}});
    // Not remade, not updated.
    EXPECT_EQ(&surface("m1"), first);
    EXPECT_EQ(surface("m1").edge, bottom);
    EXPECT_EQ(surface("m1").thickness, 48);
    EXPECT_FALSE(manager.surfaces().contains(ContextKey{"m2", std::nullopt}));
    EXPECT_EQ(surface("m3").thickness, 30);
    EXPECT_EQ(alive, 2);
    EXPECT_TRUE(manager.reconcile({}).empty());
    EXPECT_EQ(alive, 0);
}

TEST(OverlapZOrder, TheAnchorLiesOnTopAndEachSideStacksTowardsIt) {
    using Order = std::vector<std::int64_t>;
    EXPECT_EQ(OverlapZOrder::order(5, 2), (Order{0, 1, 4, 3, 2}));
    EXPECT_EQ(OverlapZOrder::order(5, 4), (Order{0, 1, 2, 3, 4}));
    EXPECT_EQ(OverlapZOrder::order(5, 0), (Order{4, 3, 2, 1, 0}));
    EXPECT_EQ(OverlapZOrder::order(3, 7), (Order{0, 1, 2}));
    EXPECT_EQ(OverlapZOrder::order(3, -1), (Order{0, 1, 2}));
    EXPECT_EQ(OverlapZOrder::order(0, 0), Order{});
    EXPECT_EQ(OverlapZOrder::order(1, 0), (Order{0}));
}

TEST(OverlapRaise, RaisesOnlyWhileTheOverlapModeIsActive) {
    const std::optional<std::string> top = "a";
    const std::optional<std::string> current = "b";
    EXPECT_EQ(OverlapRaise::resolve(top, current, false), std::nullopt);
    EXPECT_EQ(OverlapRaise::resolve(top, current, true), "a");
    EXPECT_EQ(OverlapRaise::resolve(std::optional<std::string>(), current, true), "b");
    EXPECT_EQ(
        OverlapRaise::resolve(std::optional<std::string>(), std::optional<std::string>(), true),
        std::nullopt);
}

TEST(PreviewThumbnailLayout, FitsAndCoversWithoutEnlarging) {
    using platform::Size;
    const Size fallback{7, 7};
    EXPECT_EQ(PreviewThumbnailLayout::fitted({400, 200}, {100, 100}, fallback), (Size{100, 50}));
    EXPECT_EQ(PreviewThumbnailLayout::covering({400, 200}, {100, 100}, fallback), (Size{200, 100}));
    // Smaller than the box: kept at its own size.
    EXPECT_EQ(PreviewThumbnailLayout::fitted({40, 20}, {100, 100}, fallback), (Size{40, 20}));
    EXPECT_EQ(PreviewThumbnailLayout::covering({40, 20}, {100, 100}, fallback), (Size{40, 20}));
    // Rounded to whole points, halves away from zero: 300 x 1/6 = 50, 101 x 1/6 = 16.83.
    EXPECT_EQ(PreviewThumbnailLayout::fitted({300, 101}, {50, 50}, fallback), (Size{50, 17}));
    EXPECT_EQ(PreviewThumbnailLayout::fitted({3, 1}, {1, 1}, fallback), (Size{1, 0}));
    for (const auto& [source, box] : std::vector<std::pair<Size, Size>>{
             {{0, 100}, {50, 50}}, {{100, 100}, {50, 0}}, {{-5, 100}, {50, 50}}}) {
        EXPECT_EQ(PreviewThumbnailLayout::fitted(source, box, fallback), fallback);
        EXPECT_EQ(PreviewThumbnailLayout::covering(source, box, fallback), fallback);
    }
}

TEST(PreviewThumbnailLayout, PlacesByAlignmentRoundingTheOffset) {
    using A = PreviewBoxAlignment;
    EXPECT_EQ(PreviewThumbnailLayout::placed({101, 40}, {200, 100}, A::center, A::start),
              (platform::Rect{{50, 0}, {101, 40}}));
    EXPECT_EQ(PreviewThumbnailLayout::placed({101, 40}, {200, 100}, A::end, A::center),
              (platform::Rect{{99, 30}, {101, 40}}));
    EXPECT_EQ(PreviewThumbnailLayout::placed({101, 41}, {200, 100}, A::start, A::end),
              (platform::Rect{{0, 59}, {101, 41}}));
}

TEST(NonWindowPreviewProvider, FallsBackToTheApplicationIcon) {
    EXPECT_EQ(NonWindowPreviewProvider::fallbackIconBundleID({"signify:minimized", "app:org.x"}),
              "org.x");
    EXPECT_EQ(NonWindowPreviewProvider::fallbackIconBundleID({"app:"}), "");
    EXPECT_EQ(NonWindowPreviewProvider::fallbackIconBundleID({"application:org.x"}), std::nullopt);
    EXPECT_EQ(NonWindowPreviewProvider::fallbackIconBundleID({}), std::nullopt);
    EXPECT_TRUE(NonWindowPreviewProvider::needsIconFallback(std::nullopt));
    EXPECT_FALSE(NonWindowPreviewProvider::needsIconFallback(0u));
}

TEST(RevealDwellGate, LeavingTheRegionRestartsTheDwell) {
    using RevealDwellGate::Candidate;
    auto state = RevealDwellGate::advance({}, true, 1.0, 0.5);
    state = RevealDwellGate::advance(state, true, 1.4, 0.5);
    EXPECT_EQ(state.engaged, std::nullopt);
    state = RevealDwellGate::advance(state, false, 1.45, 0.5);
    EXPECT_EQ(state, DwellGate::State<Candidate>::idle());
    state = RevealDwellGate::advance(state, true, 1.5, 0.5);
    state = RevealDwellGate::advance(state, true, 1.9, 0.5);
    EXPECT_EQ(state.engaged, std::nullopt);
    state = RevealDwellGate::advance(state, true, 2.0, 0.5);
    EXPECT_EQ(state.engaged, Candidate::insideRevealRegion);
}

TEST(ReserveObserverSubscribeRetryDecision, GivesUpAtTheLimit) {
    using ReserveObserverSubscribeRetryDecision::NextAction;
    for (std::int64_t attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(ReserveObserverSubscribeRetryDecision::next(attempt, 3), NextAction::retry);
    }
    EXPECT_EQ(ReserveObserverSubscribeRetryDecision::next(3, 3), NextAction::giveUp);
    EXPECT_EQ(ReserveObserverSubscribeRetryDecision::next(4, 3), NextAction::giveUp);
}

SourceItem item(std::string id, TextSet traits) {
    return SourceItem::forTest(std::move(id), ItemIdentity{"x"},
                               Placement{"primary", ItemPlacement::end()}, std::move(traits));
}

TEST(RenderRosterTally, CountsMarksStripsAndGroups) {
    const std::vector<SourceItem> items{
        item("item.window.a", {"signify:minimized", "app:a"}),
        item("item.space-strip.1", {"signify:fullscreen"}),
        item("item.space-strip.2", {}),
        item("item.group.g1", {"group:member", "group-flavour:memberStrip"}),
        item("item.group.g2", {"group:member", "group-flavour:memberStrip"}),
        item("item.group.g3", {"group:member", "group-flavour:overlap"}),
        item("item.window.b", {"app:b"}),
    };
    const auto tally = RenderRosterTally::of(items, {{"item.group.g1", 3}, {"item.other", 9}});
    EXPECT_EQ(tally, (RenderRosterTally{7, 2, 2, {3, 0}, 1}));
    EXPECT_EQ(tally.summary(), "2 signified, 2 space-strip, 2 manual-group [3, 0], 1 manual-lone");
    EXPECT_EQ(RenderRosterTally::of({}, {}).summary(),
              "0 signified, 0 space-strip, 0 manual-group [], 0 manual-lone");
}

} // namespace
} // namespace vorlane
