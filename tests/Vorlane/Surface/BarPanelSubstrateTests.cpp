// The bar panel substrate on the offscreen platform: frames on every edge and with a growth
// reserve, the display gate, concealment with its shadow, the slide off the edge and back, hit
// testing in the reserve, the surface's fill, tint, opacity, corners and pixels, and the
// keyboard-access state.
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Simulated/SimulatedPanelWindowSystem.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/CanvasHostView.h"
#include "Platform/UI/Transaction.h"
#include "tests/Vorlane/Surface/SurfaceFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {
namespace {

using platform::Point;
using platform::Rect;
using platform::SRGBColor;
using platform::View;

// The tests build a substrate through the fixture's make(), drive it through its setters and read
// the result back from the panel, its container views and layers, or the panel hit-test stack. A
// new substrate starts withdrawn, so tests that need a visible panel call show() first. The gate
// that show() consults is the fixture's displayAllowed flag, which a test may flip while the
// substrate lives. Frames have y pointing up, so the 25 points missing from the 875-high visible
// rectangle lie at the top of the 900-high screen.
const ScreenMetrics screen{Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 875}}};
// The cross side is counted from the top left: for a horizontal bar start is the top and end the
// bottom, for a vertical bar start is the left and end the right. Swapping the two mirrors every
// expected frame below.
constexpr DockEdge bottom{Orientation::horizontal, CrossSide::end};
constexpr DockEdge top{Orientation::horizontal, CrossSide::start};
constexpr DockEdge left{Orientation::vertical, CrossSide::start};
constexpr DockEdge right{Orientation::vertical, CrossSide::end};

// Asks the shared appearance on each call instead of keeping a constant, so the expected colour
// comes from the same source at the moment of the comparison.
SRGBColor controlBackground() {
    return platform::SystemAppearance::shared().color(platform::SystemColor::controlBackground);
}

// A self-drawn surface with full alpha, which covers the bar completely. Its channels are chosen
// to be exact in eight bits: 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153, so a read-back pixel
// is 0xFF336699.
class OpaqueSurface final : public SelfDrawnSurfaceView {
public:
    OpaqueSurface() { layer()->setBackgroundColor(SRGBColor{0.2, 0.4, 0.6, 1.0}); }
};

// Carries the no-pixels marker but is otherwise an ordinary view with a frame that is not hidden.
// When it is missing from a list of frames, the marker must be the reason.
class Invisible final : public View, public DrawsNoPixels {
public:
    using View::View;
};

// Supplies substrates that are 60 points thick on the shared screen. The display gate handed to
// them points back into the fixture, so a substrate must not outlive the test that made it.
class BarPanelSubstrateTest : public test_support::SurfaceFixture {
protected:
    BarPanelSubstrate::Services allowed() {
        BarPanelSubstrate::Services services;
        // The lambda captures the fixture and reads the flag at every call. Copying the value here
        // would freeze the gate at its setting when the substrate was made, and changing
        // displayAllowed later would have no effect.
        services.displayAllowed = [this] { return displayAllowed; };
        return services;
    }
    std::unique_ptr<BarPanelSubstrate> make(DockEdge edge = bottom) {
        return std::make_unique<BarPanelSubstrate>(edge, screen, 60, allowed());
    }
    bool displayAllowed = true;
};

TEST_F(BarPanelSubstrateTest, StandsOnEachEdgeOfTheVisibleFrameWithdrawn) {
    // The expected frames follow from the visible rectangle, not the full screen: the top bar
    // starts at 875 - 60 = 815, the right one at 1440 - 60 = 1380, and the vertical bars are 875
    // high instead of 900.
    const struct {
        DockEdge edge;
        Rect frame;
        PhysicalEdge physical;
    } rows[] = {
        {bottom, {{0, 0}, {1440, 60}}, PhysicalEdge::bottom},
        {top, {{0, 815}, {1440, 60}}, PhysicalEdge::top},
        {left, {{0, 0}, {60, 875}}, PhysicalEdge::left},
        {right, {{1380, 0}, {60, 875}}, PhysicalEdge::right},
    };
    for (const auto& row : rows) {
        const auto substrate = make(row.edge);
        EXPECT_EQ(substrate->panelFrame(), row.frame);
        EXPECT_EQ(substrate->panel().frame(), row.frame);
        EXPECT_EQ(substrate->currentFrame(), row.frame);
        EXPECT_EQ(substrate->appliedEdge(), row.physical);
        // The three flags are, in order, withdrawn, hidden by alpha and slid off the edge. A new
        // panel has the first set, which is why it has a frame but is not visible.
        EXPECT_EQ(substrate->concealment(), (PanelConcealment{true, false, false}));
        EXPECT_FALSE(substrate->panel().isVisible());
        EXPECT_EQ(substrate->collectionBehavior(), 81u);
        EXPECT_FALSE(substrate->drawsShadow());
        EXPECT_EQ(substrate->surfaceContainerView()->frame(), (Rect{{0, 0}, row.frame.size}));
    }
}

// The edge of the panel that touches the screen edge stays put and the opposite one moves inward.
// At the bottom and left the bar keeps its origin inside the panel; at the top and right it must
// be shifted by the reserve to stay where it was on the screen.
TEST_F(BarPanelSubstrateTest, AGrowthReserveGrowsThePanelTowardTheMiddleOfTheScreen) {
    const auto atBottom = make(bottom);
    atBottom->setGrowthReserve(20);
    EXPECT_EQ(atBottom->panelFrame(), (Rect{{0, 0}, {1440, 80}}));
    EXPECT_EQ(atBottom->itemContainerView()->frame(), (Rect{{0, 0}, {1440, 60}}));
    EXPECT_EQ(atBottom->surfaceContainerView()->frame(), (Rect{{0, 0}, {1440, 60}}));
    EXPECT_TRUE(atBottom->growthReserveIsClaimed());
    EXPECT_EQ(atBottom->currentFrame(), (Rect{{0, 0}, {1440, 60}})) << "the bar's own rectangle";

    const auto atTop = make(top);
    atTop->setGrowthReserve(20);
    // 875 - 80 = 795 for the panel, and the bar sits 20 up inside it, so on the screen the bar
    // still starts at 815.
    EXPECT_EQ(atTop->panelFrame(), (Rect{{0, 795}, {1440, 80}}));
    EXPECT_EQ(atTop->itemContainerView()->frame(), (Rect{{0, 20}, {1440, 60}}));

    const auto atRight = make(right);
    atRight->setGrowthReserve(20);
    EXPECT_EQ(atRight->panelFrame(), (Rect{{1360, 0}, {80, 875}}));
    EXPECT_EQ(atRight->itemContainerView()->frame(), (Rect{{20, 0}, {60, 875}}));

    // A negative or NaN reserve counts as zero. The first pass starts from a reserve of 20, so it
    // also shows the panel shrinking back from 80 to 60.
    for (const double odd : {-5.0, std::numeric_limits<double>::quiet_NaN()}) {
        atBottom->setGrowthReserve(odd);
        EXPECT_EQ(atBottom->growthReserve(), 0.0);
        EXPECT_EQ(atBottom->panelFrame(), (Rect{{0, 0}, {1440, 60}}));
    }
}

// A claimed reserve takes the pointer only where an item reaches into it: the window's input
// region (top left, y down) is the bar's rectangle and each shown item.
TEST_F(BarPanelSubstrateTest, AClaimedReserveTakesThePointerOnlyWhereAnItemReachesIntoIt) {
    // Item rectangles are in the bar's container with y up, while the three points are in the
    // window with y down from the top of the 80-high panel. For the bottom bar the item reaches
    // height 70, so it covers window y 10 to 80; the point at 15 is 65 up, above the 60-high bar
    // but inside the item. For the top bar the container starts at 20, so an item at -10 begins at
    // 10, and the point at 65 is 15 up, again in the reserve.
    const struct {
        DockEdge edge;
        Rect item;
        Point band;
        Point emptyReserve;
        Point overhang;
    } rows[] = {
        {bottom, {{100, 0}, {60, 70}}, {700, 50}, {700, 5}, {130, 15}},
        {top, {{100, -10}, {60, 70}}, {700, 30}, {700, 75}, {130, 65}},
    };
    const auto holds = [](const std::optional<std::vector<Rect>>& region, Point point) {
        // No region at all means that the whole window takes the pointer, so it counts as holding
        // every point. A substrate that failed to set a region would then fail the check on the
        // empty reserve.
        return !region || std::any_of(region->begin(), region->end(),
                                      [&](const Rect& rect) { return rect.contains(point); });
    };
    for (const auto& row : rows) {
        const auto substrate = make(row.edge);
        auto item = std::make_shared<View>(row.item);
        substrate->itemContainerView()->addSubview(item);
        substrate->setGrowthReserve(20);
        substrate->show();
        substrate->panel().display();
        std::optional<platform::HitTestWindow> entry;
        for (const auto& window : platform::Panel::hitTestStack()) {
            if (window.window == substrate->windowNumber()) {
                entry = window;
            }
        }
        // Stops the test here when the panel is not in the stack, because the checks below
        // dereference the entry.
        ASSERT_TRUE(entry);
        EXPECT_TRUE(holds(entry->inputRegion, row.band));
        EXPECT_TRUE(holds(entry->inputRegion, row.overhang)) << "the item in the reserve";
        EXPECT_FALSE(holds(entry->inputRegion, row.emptyReserve)) << "the reserve beside it";
        // Hiding the item must shrink the region as well. The panel is displayed again before the
        // stack is read, and the stack is fetched anew because the entry above is a copy from
        // before the change.
        item->setHidden(true);
        substrate->panel().display();
        for (const auto& window : platform::Panel::hitTestStack()) {
            if (window.window == substrate->windowNumber()) {
                EXPECT_FALSE(holds(window.inputRegion, row.overhang)) << "a hidden item";
            }
        }
        substrate->hide();
    }
}

TEST_F(BarPanelSubstrateTest, SettingTheSameReserveTwiceChangesNothingTheSecondTime) {
    const auto substrate = make();
    substrate->setGrowthReserve(20);
    // Something else moved the window; a repeated reserve must not put it back.
    substrate->panel().setFrame(Rect{{5, 5}, {100, 100}});
    substrate->setGrowthReserve(20);
    EXPECT_EQ(substrate->panel().frame(), (Rect{{5, 5}, {100, 100}}));
}

// show() clears the withdrawn state even when the gate refuses, so the wish to be shown is kept
// apart from being on the screen. The test calls show() again after opening the gate, since
// changing the flag notifies nobody.
TEST_F(BarPanelSubstrateTest, ShowOrdersThePanelInOnlyOnceDisplayIsAllowed) {
    displayAllowed = false;
    const auto substrate = make();
    substrate->show();
    EXPECT_FALSE(substrate->panel().isVisible());
    EXPECT_FALSE(substrate->concealment().isWithdrawn);
    displayAllowed = true;
    substrate->show();
    EXPECT_TRUE(substrate->panel().isVisible());
    substrate->hide();
    EXPECT_FALSE(substrate->panel().isVisible());
    EXPECT_TRUE(substrate->concealment().isWithdrawn);
}

// The shadow is drawn when it was requested and none of the three concealments is set. The request
// itself survives each concealment, so revealing the panel brings the shadow back without a second
// setCastsShadow().
TEST_F(BarPanelSubstrateTest, ARequestedShadowGoesWithEveryConcealmentAndComesBack) {
    const auto substrate = make();
    substrate->setCastsShadow(true);
    EXPECT_TRUE(substrate->castsShadow());
    EXPECT_FALSE(substrate->drawsShadow()) << "a withdrawn panel casts none";
    substrate->show();
    EXPECT_TRUE(substrate->drawsShadow());
    substrate->setAlphaHidden(true);
    EXPECT_FALSE(substrate->drawsShadow());
    EXPECT_TRUE(substrate->isAlphaHidden());
    EXPECT_EQ(substrate->panel().alphaValue(), 0.0);
    substrate->setAlphaHidden(false);
    EXPECT_TRUE(substrate->drawsShadow());
    EXPECT_EQ(substrate->panel().alphaValue(), 1.0);
    substrate->hide();
    EXPECT_FALSE(substrate->drawsShadow());
    substrate->show();
    EXPECT_TRUE(substrate->drawsShadow());
    substrate->enableAutoHide(bottom, screen, false);
    EXPECT_FALSE(substrate->drawsShadow());
    // The request is still true while the last flag, slid off the edge, suppresses it. The other
    // two are false, which shows that sliding off neither withdraws the panel nor touches its
    // alpha.
    EXPECT_EQ(substrate->shadowState(), (PanelShadow{true, {false, false, true}}));
    substrate->revealForPointerAtEdge(false);
    EXPECT_TRUE(substrate->drawsShadow());
}

TEST_F(BarPanelSubstrateTest, SlidesOffItsEdgeAndBackOnce) {
    const auto substrate = make();
    substrate->show();
    substrate->enableAutoHide(bottom, screen, false);
    EXPECT_TRUE(substrate->isHidden());
    // The bar moves by its own thickness across its edge, from 0 to -60, and keeps its size. The
    // final false argument asks for no animation, so the frame can be checked at once.
    EXPECT_EQ(substrate->panel().frame(), (Rect{{0, -60}, {1440, 60}}));
    EXPECT_EQ(substrate->revealedFrame(), (Rect{{0, 0}, {1440, 60}}));
    substrate->revealForPointerAtEdge(false);
    EXPECT_FALSE(substrate->isHidden());
    EXPECT_EQ(substrate->panel().frame(), (Rect{{0, 0}, {1440, 60}}));
    // A frame that the substrate would never choose makes an unwanted move visible: a second
    // reveal that set the frame again would replace it with the full bar.
    substrate->panel().setFrame(Rect{{1, 1}, {10, 10}});
    substrate->revealForPointerAtEdge(false);
    EXPECT_EQ(substrate->panel().frame(), (Rect{{1, 1}, {10, 10}})) << "a second reveal moved it";

    // Each row is the standing frame shifted outward by 60: the top bar goes from 815 to 875, the
    // left one from 0 to -60 and the right one from 1380 to 1440. These panels are never shown, so
    // the slide does not depend on visibility.
    const struct {
        DockEdge edge;
        Rect hidden;
    } rows[] = {
        {top, {{0, 875}, {1440, 60}}},
        {left, {{-60, 0}, {60, 875}}},
        {right, {{1440, 0}, {60, 875}}},
    };
    for (const auto& row : rows) {
        const auto other = make(row.edge);
        other->enableAutoHide(row.edge, screen, false);
        EXPECT_EQ(other->panel().frame(), row.hidden);
    }
}

// While the panel is slid off, a new chrome frame is stored as the reveal target and the window
// stays where it is. applyChromeFrame() returns whether it moved the panel, so it answers false
// here although the new frame was taken in.
TEST_F(BarPanelSubstrateTest, AChromeChangeWhileSlidOffIsWhereTheRevealGoes) {
    const auto substrate = make();
    substrate->enableAutoHide(bottom, screen, false);
    const Rect moved{{100, 0}, {1000, 60}};
    EXPECT_FALSE(substrate->applyChromeFrame(moved, PhysicalEdge::bottom, false));
    EXPECT_EQ(substrate->panel().frame(), (Rect{{0, -60}, {1440, 60}})) << "stays hidden";
    EXPECT_EQ(substrate->revealedFrame(), moved);
    substrate->revealForPointerAtEdge(false);
    EXPECT_EQ(substrate->panel().frame(), moved) << "revealed to the old frame";

    EXPECT_FALSE(substrate->applyChromeFrame(moved, PhysicalEdge::bottom, false))
        << "the same frame again";
    // The origin differs by 0.2 and the width by 0.3, both under the half-point threshold, so this
    // counts as the same frame. The call after it changes the width by 200 and does move the
    // panel.
    EXPECT_FALSE(
        substrate->applyChromeFrame(Rect{{100.2, 0}, {1000.3, 60}}, PhysicalEdge::bottom, false))
        << "less than half a point";
    EXPECT_TRUE(substrate->applyChromeFrame(Rect{{0, 0}, {800, 60}}, PhysicalEdge::bottom, false));
    EXPECT_EQ(substrate->panel().frame(), (Rect{{0, 0}, {800, 60}}));
}

// The duration and the curve come from the transaction open around the call, so they must be set
// before applyChromeFrame() runs. The substrate's own panelFrame() gives the target at once, while
// the window's frame lags behind until the animation ends.
TEST_F(BarPanelSubstrateTest, AnAnimatedMoveGlidesOverTheCallersTransaction) {
    const auto substrate = make();
    substrate->show();
    const Rect target{{0, 300}, {1440, 60}};
    platform::Transaction::begin();
    platform::Transaction::setAnimationDuration(platform::seconds(0.2));
    platform::Transaction::setTimingFunction(platform::TimingFunction::linear());
    EXPECT_TRUE(substrate->applyChromeFrame(target, PhysicalEdge::bottom, true));
    platform::Transaction::commit();
    EXPECT_EQ(substrate->panelFrame(), target);
    executor.advanceBy(platform::seconds(0.1));
    // A linear move from 0 to 300 over 0.2 seconds is at about 150 after 0.1. The wide bounds
    // prove that it is under way, neither still at the start nor already at the end, without
    // depending on the exact animation step.
    const double halfway = substrate->panel().frame().origin.y;
    EXPECT_GT(halfway, 50);
    EXPECT_LT(halfway, 250);
    executor.advanceBy(platform::seconds(0.2));
    EXPECT_EQ(substrate->panel().frame(), target);
    // Without actions the move is immediate.
    platform::Transaction::withoutActions([&] {
        // The animated argument is true here as well; suppressing the transaction's actions
        // outweighs it, and the frame is final without any time passing.
        substrate->applyChromeFrame(Rect{{0, 0}, {1440, 60}}, PhysicalEdge::bottom, true);
    });
    EXPECT_EQ(substrate->panel().frame(), (Rect{{0, 0}, {1440, 60}}));
}

TEST_F(BarPanelSubstrateTest, AClickInTheReserveReachesAnOverhangingItemAndNothingElse) {
    const auto substrate = make();
    substrate->setGrowthReserve(20);
    // An item 70 high in a 60-high container: its top 10 points lie in the reserve.
    auto item = std::make_shared<View>(Rect{{100, 0}, {50, 70}});
    substrate->itemContainerView()->addSubview(item);
    // The points are in the panel's content with y up. At height 65 the click is above the 60-high
    // bar, yet it must still find the item, so hit testing cannot stop at the container's bounds.
    EXPECT_EQ(substrate->hitTestContent({120, 65}), item.get());
    EXPECT_EQ(substrate->hitTestContent({120, 30}), item.get());
    EXPECT_EQ(substrate->hitTestContent({300, 70}), nullptr) << "empty reserve";
    EXPECT_NE(substrate->hitTestContent({300, 30}), nullptr) << "the event floor takes the bar";
}

TEST_F(BarPanelSubstrateTest, FullScreenAuxiliaryIsOneBitOfTheCollectionBehaviour) {
    const auto substrate = make();
    substrate->setShowInFullscreen(true);
    EXPECT_TRUE(substrate->showsInFullscreen());
    // 337 - 81 = 256, a single bit, so the remaining behaviour must be unchanged. Turning the
    // option off has to give back exactly 81.
    EXPECT_EQ(substrate->collectionBehavior(), 337u);
    EXPECT_TRUE(substrate->panel().style().aboveFullScreen) << "it stands above full screen";
    substrate->setShowInFullscreen(false);
    EXPECT_FALSE(substrate->showsInFullscreen());
    EXPECT_EQ(substrate->collectionBehavior(), 81u);
    EXPECT_FALSE(substrate->panel().style().aboveFullScreen);
}

TEST_F(BarPanelSubstrateTest, KeyboardAccessMakesThePanelKeyOnceAndGivesItBack) {
    const auto substrate = make();
    substrate->show();
    // Leaving without having entered must do nothing. Entering twice is not counted either: the
    // single exit below ends the access and gives up the key state.
    substrate->exitKeyboardAccess();
    EXPECT_FALSE(substrate->isKeyboardAccessActive());
    substrate->enterKeyboardAccess();
    substrate->enterKeyboardAccess();
    EXPECT_TRUE(substrate->isKeyboardAccessActive());
    EXPECT_TRUE(substrate->panel().isKey());
    substrate->exitKeyboardAccess();
    EXPECT_FALSE(substrate->isKeyboardAccessActive());
    EXPECT_FALSE(substrate->panel().isKey());
}

// Opacity is held between 0.1 and 1, so a surface can never be made fully invisible this way, and
// NaN falls to the lower limit. Tint strength has the range 0 to 1 instead, since no tint at all
// is a valid choice.
TEST_F(BarPanelSubstrateTest, OpacityAndTintAreClamped) {
    const auto substrate = make();
    const struct {
        double given;
        double kept;
    } opacities[] = {
        {0, 0.1}, {5, 1.0}, {0.5, 0.5}, {std::numeric_limits<double>::quiet_NaN(), 0.1}};
    for (const auto& row : opacities) {
        substrate->setSurfaceOpacity(row.given);
        EXPECT_EQ(substrate->surfaceOpacity(), row.kept) << row.given;
    }
    const CodableColor red{1, 0, 0, 1};
    substrate->setSurfaceTint(red, 1.7);
    EXPECT_EQ(substrate->surfaceTintStrength(), 1.0);
    substrate->setSurfaceTint(red, -0.2);
    EXPECT_EQ(substrate->surfaceTintStrength(), 0.0);
    EXPECT_EQ(substrate->surfaceTintColor(), red);
}

// The tint overlay of the clip container, which is kept in front.
std::shared_ptr<View> tintOverlay(const BarPanelSubstrate& substrate) {
    const auto& subviews = substrate.surfaceContainerView()->subviews();
    // Subviews run from back to front, so the last one is the overlay. The callers rely on it
    // staying last after a surface is installed.
    return subviews.empty() ? nullptr : subviews.back();
}

TEST_F(BarPanelSubstrateTest, WithoutASurfaceTheFloorFillCarriesTheTint) {
    const auto substrate = make();
    EXPECT_EQ(substrate->floorFillColor(), controlBackground());
    EXPECT_FALSE(substrate->blendsWithWhatIsBehind());
    EXPECT_EQ(substrate->panel().contentView()->layer()->model().backgroundColor,
              controlBackground());
    substrate->setSurfaceTint(CodableColor{1, 0, 0, 1}, 0.5);
    ASSERT_NE(tintOverlay(*substrate), nullptr);
    EXPECT_NE(dynamic_cast<TintOverlayView*>(tintOverlay(*substrate).get()), nullptr);
    // With no surface the tint is mixed into the floor fill itself. A visible overlay would apply
    // it a second time, so its alpha stays at zero.
    EXPECT_EQ(tintOverlay(*substrate)->alpha(), 0.0);
    const SRGBColor base = controlBackground();
    // Half-strength red over an opaque base: each channel is the mean of the base and the tint.
    // Red becomes (base + 1) / 2, while green and blue, whose tint is 0, are halved.
    const SRGBColor blended{(base.red + 1) / 2, base.green / 2, base.blue / 2, 1};
    EXPECT_EQ(substrate->floorFillColor(), blended);
    EXPECT_EQ(substrate->panel().contentView()->layer()->model().backgroundColor, blended)
        << "the window takes the tinted floor fill";

    // With a reserve only the bar's rectangle is painted.
    substrate->setGrowthReserve(10);
    // The reserve must stay see-through, so the window gives up its background colour and the fill
    // moves to the container, which covers the bar's rectangle and not the extra 10 points.
    EXPECT_TRUE(substrate->blendsWithWhatIsBehind());
    EXPECT_EQ(substrate->panel().contentView()->layer()->model().backgroundColor, std::nullopt);
    EXPECT_EQ(substrate->surfaceContainerView()->layer()->model().backgroundColor, blended);

    // One pixel of the floor fill.
    const auto pixels = substrate->backgroundPixels(Rect{{0, 0}, {10, 10}});
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 1);
    EXPECT_EQ(pixels->height, 1);
    EXPECT_EQ(platform::redOf(pixels->pixel(0, 0)), int(std::lround(blended.red * 255)));
}

TEST_F(BarPanelSubstrateTest, TheTintOverlayTakesStrengthTimesOpacityOverASurface) {
    const auto substrate = make();
    substrate->setBackgroundSurface(std::make_shared<OpaqueSurface>());
    substrate->setSurfaceOpacity(0.5);
    substrate->setSurfaceTint(CodableColor{0, 1, 0, 1}, 0.4);
    // The overlay follows the surface's opacity, or the tint would stay strong over a faded
    // surface: 0.4 times 0.5 gives 0.2.
    EXPECT_DOUBLE_EQ(tintOverlay(*substrate)->alpha(), 0.2);
    EXPECT_EQ(tintOverlay(*substrate)->layer()->model().backgroundColor, (SRGBColor{0, 1, 0, 1}));
    EXPECT_EQ(substrate->installedBackgroundSurface()->alpha(), 0.5);
    EXPECT_EQ(substrate->surfaceContainerView()->subviews().front(),
              substrate->installedBackgroundSurface())
        << "the surface stays at the back";
}

// Each condition is broken and restored in turn from an opaque start, so every change of the
// blending state has one cause: first the corners, then the reserve, then the opacity.
TEST_F(BarPanelSubstrateTest, OnlyACoveringSurfaceWithSquareCornersAndNoReserveIsOpaque) {
    const auto substrate = make();
    substrate->show();
    substrate->setBackgroundSurface(std::make_shared<OpaqueSurface>());
    EXPECT_TRUE(substrate->panelOpacity().isOpaque());
    EXPECT_FALSE(substrate->blendsWithWhatIsBehind());
    EXPECT_EQ(substrate->panel().contentView()->layer()->model().backgroundColor,
              controlBackground());

    // Rounding leaves a corner the surface no longer covers, so the window must blend there. The
    // clip goes on the surface container alone, because clipping the item container would cut off
    // items that reach out of the bar.
    substrate->applyCornerShape({12, PhysicalCornerSet::maxXMaxY, PanelCornerCurve::continuous});
    EXPECT_TRUE(substrate->blendsWithWhatIsBehind());
    const auto& clip = substrate->surfaceContainerView()->layer()->model();
    EXPECT_EQ(clip.cornerRadius, 12);
    EXPECT_EQ(clip.maskedCorners, platform::kMaxXMaxYCorner);
    EXPECT_EQ(clip.cornerCurve, platform::CornerCurve::continuous);
    EXPECT_TRUE(clip.masksToBounds);
    EXPECT_FALSE(substrate->itemContainerView()->layer()->model().masksToBounds)
        << "rounding never clips the items";

    substrate->applyCornerShape(PanelCornerShape::square());
    EXPECT_FALSE(substrate->blendsWithWhatIsBehind());
    EXPECT_FALSE(substrate->surfaceContainerView()->layer()->model().masksToBounds);
    substrate->setGrowthReserve(8);
    EXPECT_TRUE(substrate->blendsWithWhatIsBehind());
    EXPECT_EQ(substrate->panel().contentView()->layer()->model().backgroundColor, std::nullopt);

    substrate->setGrowthReserve(0);
    EXPECT_FALSE(substrate->blendsWithWhatIsBehind());
    substrate->setSurfaceOpacity(0.9);
    EXPECT_TRUE(substrate->blendsWithWhatIsBehind()) << "a see-through surface";
}

TEST_F(BarPanelSubstrateTest, AConcealedPanelHidesItsSurface) {
    const auto substrate = make();
    auto surface = std::make_shared<OpaqueSurface>();
    substrate->setBackgroundSurface(surface);
    // Installing a surface applies the current concealment at once. Without that, a surface given
    // to a withdrawn panel would count as shown until the next change.
    EXPECT_TRUE(surface->isHidden()) << "a new panel is withdrawn";
    EXPECT_FALSE(substrate->drawsBackgroundSurface());
    substrate->show();
    EXPECT_FALSE(surface->isHidden());
    EXPECT_TRUE(substrate->drawsBackgroundSurface());
    substrate->setAlphaHidden(true);
    EXPECT_TRUE(surface->isHidden());
}

// A canvas that records what it is told about its frames.
class RecordingCanvas final : public platform::CanvasFrameSource {
public:
    void setCanvasSize(platform::Size, double) override {}
    std::shared_ptr<platform::Disposable>
    observeFrames(std::function<void(const platform::Image&)>) override {
        return nullptr;
    }
    // Keeps every hold and release in order, so a test can look at the latest one. The parameter
    // hides the member of the same name, hence the explicit this.
    void setFramesHeld(bool held) override { this->held.push_back(held); }

    std::vector<bool> held;
};

TEST_F(BarPanelSubstrateTest, EveryConcealPathHoldsTheSurfacesCanvasFramesUntilTheReveal) {
    const auto substrate = make();
    auto canvas = std::make_shared<RecordingCanvas>();
    auto host = std::make_shared<platform::CanvasHostView>(Rect{{0, 0}, {1440, 60}});
    host->setSource(canvas);
    // The canvas sits below the surface view, as a hosted canvas does.
    auto surface = std::make_shared<View>(Rect{{0, 0}, {1440, 60}});
    surface->addSubview(host);
    substrate->setBackgroundSurface(surface);
    // Must stop the test on an empty record, because back() on an empty vector is undefined.
    ASSERT_FALSE(canvas->held.empty());
    EXPECT_TRUE(canvas->held.back()) << "a new panel is withdrawn";
    substrate->show();
    EXPECT_FALSE(canvas->held.back());

    const struct {
        const char* path;
        std::function<void()> conceal;
        std::function<void()> reveal;
    } paths[] = {
        {"withdrawn", [&] { substrate->hide(); }, [&] { substrate->show(); }},
        {"alphaHidden", [&] { substrate->setAlphaHidden(true); },
         [&] { substrate->setAlphaHidden(false); }},
        {"slidOffEdge", [&] { substrate->enableAutoHide(bottom, screen, false); },
         [&] { substrate->revealForPointerAtEdge(false); }},
    };
    // Each row undoes its own concealment, so the next one starts from a revealed panel and a hold
    // can be put down to the path being tested.
    for (const auto& path : paths) {
        path.conceal();
        EXPECT_TRUE(canvas->held.back()) << path.path;
        path.reveal();
        EXPECT_FALSE(canvas->held.back()) << path.path;
    }
}

TEST_F(BarPanelSubstrateTest, ReadsBackOnlyASelfDrawnSurfaceAtFullOpacity) {
    const auto substrate = make();
    substrate->show();
    // A plain view does not draw itself in a way the substrate can read, so there are no pixels to
    // give, even at full opacity. The half-opaque surface below is refused for the other reason.
    substrate->setBackgroundSurface(std::make_shared<View>());
    EXPECT_EQ(substrate->backgroundPixels(Rect{{0, 0}, {10, 10}}), std::nullopt);
    auto surface = std::make_shared<OpaqueSurface>();
    substrate->setBackgroundSurface(surface);
    substrate->setSurfaceOpacity(0.5);
    EXPECT_EQ(substrate->backgroundPixels(Rect{{0, 0}, {10, 10}}), std::nullopt);
    substrate->setSurfaceOpacity(1);
    const auto plain = substrate->backgroundPixels(Rect{{0, 0}, {10, 10}});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixelAtPoint({5, 5}), 0xFF336699u);
    EXPECT_EQ(substrate->backgroundPixels(Rect{{2000, 0}, {10, 10}}), std::nullopt)
        << "outside the surface";

    // A white tint at half strength moves red from 51 to (51 + 255) / 2 = 153. The tolerance of
    // one allows for rounding in the blend. The panel is withdrawn first, so the capture has to
    // reveal the surface for a moment and then restore its hidden state.
    substrate->setSurfaceTint(CodableColor{1, 1, 1, 1}, 0.5);
    substrate->hide();
    const auto tinted = substrate->backgroundPixels(Rect{{0, 0}, {10, 10}});
    ASSERT_TRUE(tinted) << "a hidden surface is shown for the capture";
    EXPECT_NEAR(platform::redOf(tinted->pixelAtPoint({5, 5})), (0x33 + 255) / 2, 1);
    EXPECT_TRUE(surface->isHidden()) << "and hidden again";
}

// A glass surface: white at an eighth, as the default look draws it.
class GlassSurface final : public SelfDrawnSurfaceView {
public:
    GlassSurface() { layer()->setBackgroundColor(SRGBColor{1, 1, 1, 0.125}); }
};

// What a translucent surface is read as: over black where nothing blends the window with the
// screen (the server shows its stored pixels), left translucent where a compositing manager
// blends it with what lies beneath.
TEST_F(BarPanelSubstrateTest, ATranslucentSurfaceIsReadOverBlackWhereNothingBlendsIt) {
    // An eighth of 255 is about 32, or 0x20. Over black, white at that alpha gives 0x20 in each
    // colour channel with full alpha. Left translucent, the alpha is 0x20 too, and the colours are
    // already multiplied by it, so all four bytes are equal.
    const struct {
        const char* name;
        bool compositing;
        std::uint32_t pixel;
    } cases[] = {
        {"no compositing manager", false, 0xFF202020u},
        {"a compositing manager", true, 0x20202020u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto system = std::make_shared<platform::SimulatedPanelWindowSystem>();
        system->setCompositing(c.compositing);
        // The window system is global and is installed before the substrate is made, so that its
        // panel is created under it.
        platform::setPanelWindowSystem(system);
        const auto substrate = make();
        substrate->show();
        substrate->setBackgroundSurface(std::make_shared<GlassSurface>());
        const auto pixels = substrate->backgroundPixels(Rect{{0, 0}, {10, 10}});
        // Reset before the assertion, which returns from the test when it fails; resetting
        // afterwards could leave this system installed for the tests that follow.
        platform::setPanelWindowSystem(nullptr);
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->pixelAtPoint({5, 5}), c.pixel);
    }
}

TEST_F(BarPanelSubstrateTest, InstallingTheSameSurfaceResynchronisesAndNoneRestoresTheFloorFill) {
    const auto substrate = make();
    auto surface = std::make_shared<OpaqueSurface>();
    substrate->setBackgroundSurface(surface);
    substrate->show();
    surface->setHidden(true);
    // Installing the surface that is already there must not add it twice, but it does apply the
    // concealment state again, which undoes the outside setHidden(true).
    substrate->setBackgroundSurface(surface);
    EXPECT_FALSE(surface->isHidden()) << "resynchronised";
    EXPECT_EQ(surface->superview(), substrate->surfaceContainerView().get());
    EXPECT_EQ(substrate->surfaceContainerView()->subviews().size(), 3u)
        << "surface, event floor, tint";

    // With a reserve the floor fill is painted on the surface container instead of the window,
    // which is why its return is checked on that layer after the surface is removed.
    substrate->setGrowthReserve(4);
    substrate->setBackgroundSurface(nullptr);
    EXPECT_EQ(surface->superview(), nullptr);
    EXPECT_EQ(substrate->installedBackgroundSurface(), nullptr);
    EXPECT_EQ(tintOverlay(*substrate)->alpha(), 0.0);
    EXPECT_EQ(substrate->surfaceContainerView()->layer()->model().backgroundColor,
              controlBackground())
        << "the floor fill is back";
}

TEST_F(BarPanelSubstrateTest, FramesAboveTheSurfaceLeaveOutHiddenAndPixellessViews) {
    const auto substrate = make();
    const auto content = substrate->contentContainerView();
    auto hidden = std::make_shared<View>(Rect{{1, 1}, {5, 5}});
    hidden->setHidden(true);
    content->addSubview(hidden);
    content->addSubview(std::make_shared<Invisible>(Rect{{2, 2}, {5, 5}}));
    auto badge = std::make_shared<View>(Rect{{3, 3}, {5, 5}});
    content->addSubview(badge);
    // The item container draws nothing itself: the backdrop between the items stays readable.
    EXPECT_EQ(substrate->framesAboveBackgroundSurface(), (std::vector<Rect>{badge->frame()}));
}

TEST_F(BarPanelSubstrateTest, RenderMakesOneEntryViewInFrontOfTheContent) {
    const auto substrate = make();
    RenderAttributes attributes;
    attributes.label = "Files";
    const auto render = ResolvedRender::attributes(attributes);
    const RenderSignature signature(RenderSpec::composed(attributes));
    const auto entry = substrate->render(render, signature);
    EXPECT_EQ(substrate->contentContainerView()->subviews().back(), entry);
    EXPECT_EQ(entry->frame(), (Rect{{0, 0}, {1440, 60}}));
    // Rendering the same content again must reuse the entry view. A second view would stack up in
    // the container, and the single leaf shows that nothing was added inside it either.
    EXPECT_EQ(substrate->render(render, signature), entry);
    EXPECT_EQ(entry->leafViews().size(), 1u);
}

TEST_F(BarPanelSubstrateTest, ForwardsAccessibilityToTheWindowAndTheContainer) {
    const auto substrate = make();
    substrate->setAccessibilityName("Bar");
    EXPECT_EQ(substrate->accessibilityName(), "Bar");
    // The container a screen reader lands on to list the items answers with the same name.
    EXPECT_EQ(substrate->contentContainerView()->accessibilityLabel(), "Bar");
    substrate->setContainerAccessibilityRole(platform::AccessibilityRole::list);
    EXPECT_EQ(substrate->contentContainerView()->accessibilityRole(),
              platform::AccessibilityRole::list);
    EXPECT_TRUE(substrate->containerAccessibilityChildren().empty());
    auto item = std::make_shared<View>();
    substrate->setContainerAccessibilityChildren({item});
    EXPECT_EQ(substrate->containerAccessibilityChildren(),
              std::vector<std::shared_ptr<View>>{item});
    EXPECT_FALSE(substrate->makeFirstResponder(std::make_shared<View>()))
        << "a view of no tree of the panel";
    EXPECT_TRUE(substrate->makeFirstResponder(substrate->itemContainerView()));
}

} // namespace
} // namespace vorlane
