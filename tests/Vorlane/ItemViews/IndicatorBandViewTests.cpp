// The active indicator and the multiplicity slots an item view draws in its indicator band:
// their thickness, where they sit across the bar, their length, the slot runs with their solid
// slot and count text, and the tint after an appearance change.
#include "Vorlane/ItemViews/IndicatorBandView.h"

#include "Engine/Layout/LeafExtents.h"
#include "Platform/UI/Appearance.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// Qt's keyword macro would swallow the slot runs' field of that name.
#undef slots

namespace vorlane {
namespace {

using platform::Rect;

// Images as declared, labels ten points per character and 14 high.
class BandFixedMeasurer final : public LeafExtentResolving {
public:
    ExtentDeclaration extent(const Leaf& leaf, Axis) const override {
        if (const auto* label = leaf.as<Leaf::Label>()) {
            return ExtentDeclaration::constant({10.0 * double(label->text.size()), 14});
        }
        // An image leaf without a size falls through to the zero extent below, so item() gives its
        // icon an explicit size, which becomes the anchor the marks are measured against.
        if (const auto* image = leaf.as<Leaf::Image>(); image && image->size) {
            return ExtentDeclaration::constant({*image->size, *image->size});
        }
        return ExtentDeclaration::constant({0, 0});
    }
};

platform::Image bandImage() {
    platform::Bitmap bitmap = platform::Bitmap::blank(8, 8, 1);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), 0xFF204080u);
    return platform::Image(std::move(bitmap));
}

// Sets thickness and edge and leaves the other fields at the struct's defaults, which the tests
// lean on: with band(6) alone they expect marks 4 thick, since 6 × 0.7 = 4.2 rounds to 4, and a
// run of slots once there are two windows. The default edge is a bottom bar.
BoxItemView::ActiveIndicatorBand band(double thickness,
                                      DockEdge edge = {Orientation::horizontal, CrossSide::end}) {
    BoxItemView::ActiveIndicatorBand b;
    b.thickness = thickness;
    b.edge = edge;
    return b;
}

class IndicatorBandViewTest : public test_support::GuiTestSuite {
protected:
    // A 40 × 40 item whose only leaf is an icon of `icon` points, centred both ways.
    std::shared_ptr<BoxItemView> item(double icon, BoxItemView::ActiveIndicatorBand look) {
        BoxItemView::Parameters p;
        p.identity = ItemIdentity{"window:org.example.Editor:7"};
        p.measurer = std::make_shared<BandFixedMeasurer>();
        p.hoverEffect = HoverEffect::off;
        p.activeIndicatorBand = look;
        // Answers every reference with the same image, so the icon leaf always resolves and a
        // missing mark can't be blamed on a missing icon.
        p.resolveImage = [](const ImageRef&) -> std::optional<LeafImage> {
            return LeafImage{bandImage(), false};
        };
        auto view = BoxItemView::make(std::move(p));
        FlexBox box;
        // Equal padding on all four sides keeps the icon's middle at 20 for any size: an icon of
        // 28 gets insets of 6 and spans 6 … 34, an icon of 36 spans 2 … 38 and an icon of 2 spans
        // 19 … 21.
        const double inset = (40 - icon) / 2;
        box.padding = FlexPadding{inset, inset, inset, inset};
        box.children.push_back(
            FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::asset("i"), icon))});
        view->applyResolvedBox(ResolvedBox{box, BoxDecoration{}, std::nullopt, std::nullopt});
        view->setFrame({{0, 0}, {40, 40}});
        return view;
    }

    // The tests assign fields such as windowSetOrdinal directly, so the layout request is made by
    // hand here; without it the second call could find nothing to do and leave the marks as they
    // were.
    static void relayout(BoxItemView& view) {
        view.setNeedsLayout(true);
        view.layoutSubtreeIfNeeded();
    }

    // Keeps the order of the slot layers and skips hidden ones, so an empty result means that no
    // slot is drawn, whether the layers are gone or merely hidden.
    static std::vector<Rect> shownSlotFrames(const BoxItemView& view) {
        std::vector<Rect> frames;
        for (const auto& layer : view.multiplicitySlotLayers) {
            if (!layer->model().hidden) {
                frames.push_back(layer->model().frame);
            }
        }
        return frames;
    }
};

// The share is taken first, then rounded, then held between 1 and 4. The NaN row needs care: each
// ordering comparison with NaN is false, so a check for a fraction of 1 or more does not catch it,
// yet it has to give the whole band, here 2.
TEST_F(IndicatorBandViewTest, MarkThicknessIsAShareOfTheBandClampedToOneToFourWholePoints) {
    struct Case {
        double band;
        double fraction;
        double thickness;
    };
    const std::vector<Case> cases{
        {4, 0.7, 3}, // 2.8 rounded
        {4, 0.1, 1}, // 0.4 raised to 1
        {10, 1, 4},  // capped at 4
        {3, 0.5, 2}, // 1.5 rounded away from zero
        {6, 1.5, 4}, // a fraction of 1 or more takes the whole band
        {2, std::numeric_limits<double>::quiet_NaN(), 2},
    };
    for (const auto& c : cases) {
        auto look = band(c.band);
        look.thicknessFraction = c.fraction;
        EXPECT_EQ(IndicatorBandView::markThickness(look), c.thickness)
            << c.band << " × " << c.fraction;
    }
}

// The expected frames follow from the icon's edge and the band's far side. On a bottom bar the
// icon ends at y = 6 and a band of 6 outside the item ends at -6; the middle is 0, so a mark 4
// thick spans -2 … 2. On the opposite side the ends are 34 and 46, the middle is 40 and the mark
// spans 38 … 42. Along the bar the mark is centred on 20 and starts at 18.
TEST_F(IndicatorBandViewTest, TheMarkSitsMidwayBetweenTheIconAndTheFarSideOfTheBandOnEveryEdge) {
    // The icon spans 6 … 34 both ways; a band of 6 at fraction 0.7 makes marks 4 thick.
    struct Case {
        const char* name;
        DockEdge edge;
        // Moves the mark to the opposite side of the icon, so a bottom bar's centre side gives the
        // same frame as a top bar's edge side.
        bool towardCenter;
        Rect frame;
    };
    const std::vector<Case> cases{
        {"bottom, edge side", {Orientation::horizontal, CrossSide::end}, false, {{18, -2}, {4, 4}}},
        {"bottom, centre side",
         {Orientation::horizontal, CrossSide::end},
         true,
         {{18, 38}, {4, 4}}},
        {"top, edge side", {Orientation::horizontal, CrossSide::start}, false, {{18, 38}, {4, 4}}},
        {"top, centre side", {Orientation::horizontal, CrossSide::start}, true, {{18, -2}, {4, 4}}},
        {"left, edge side", {Orientation::vertical, CrossSide::start}, false, {{-2, 18}, {4, 4}}},
        {"right, edge side", {Orientation::vertical, CrossSide::end}, false, {{38, 18}, {4, 4}}},
        {"right, centre side", {Orientation::vertical, CrossSide::end}, true, {{-2, 18}, {4, 4}}},
    };
    for (const auto& c : cases) {
        auto look = band(6, c.edge);
        look.towardCenter = c.towardCenter;
        const auto view = item(28, look);
        // An inactive item hides its indicator, so the item is made active before the layout that
        // places the mark.
        view->setActive(true);
        relayout(*view);
        const auto& indicator = view->activeIndicatorLayer()->model();
        EXPECT_FALSE(indicator.hidden) << c.name;
        EXPECT_EQ(indicator.frame, c.frame) << c.name;
        // Half the thickness of 4, which turns the square mark into a circle.
        EXPECT_EQ(indicator.cornerRadius, 2) << c.name;
    }
}

// The anchor is the icon, and the lower limit is the mark thickness, 4 for this band. The upper
// limit wins when the two conflict: on an icon of 2 even a dot shrinks to 2.
TEST_F(IndicatorBandViewTest,
       ABarIsAShareOfTheAnchorNeverShorterThanTheMarkNorLongerThanTheAnchor) {
    struct Case {
        double icon;
        ActiveIndicatorStyle style;
        double fraction;
        double length;
    };
    const std::vector<Case> cases{
        {36, ActiveIndicatorStyle::bar, 0.45, 16}, // 16.2 rounded
        {36, ActiveIndicatorStyle::bar, 0, 4},     // the mark thickness
        {36, ActiveIndicatorStyle::bar, 1, 36},    {36, ActiveIndicatorStyle::dot, 0.45, 4},
        {2, ActiveIndicatorStyle::dot, 0.45, 2}, // never past the anchor
    };
    for (const auto& c : cases) {
        auto look = band(6);
        look.style = c.style;
        look.barWidthFraction = c.fraction;
        const auto view = item(c.icon, look);
        view->setActive(true);
        relayout(*view);
        const Rect frame = view->activeIndicatorLayer()->model().frame;
        EXPECT_EQ(frame.width(), c.length) << c.icon << " " << c.fraction;
        // The mark is centred on the icon's middle at 20 and starts on a whole point: a length of
        // 16 starts at 12 and a length of 36 at 2. The lengths in the table are even, so the
        // rounding changes none of these values.
        EXPECT_EQ(frame.minX(), std::round(20 - c.length / 2)) << c.icon << " " << c.fraction;
    }
}

TEST_F(IndicatorBandViewTest, AnInactiveItemAContainerAndAHiddenStyleShowNoIndicator) {
    auto look = band(6);
    const auto view = item(28, look);
    relayout(*view);
    EXPECT_TRUE(view->activeIndicatorLayer()->model().hidden);
    view->setActive(true);
    relayout(*view);
    EXPECT_FALSE(view->activeIndicatorLayer()->model().hidden);
    // A declared footprint turns the item into a container, although it is still active. The three
    // windows set next matter too: without them the empty slot list below would prove nothing,
    // because an item without a window set draws no slots anyway.
    view->declaredContainerFootprint = platform::Size{40, 40};
    view->windowSetOrdinal = BoxItemView::WindowSetOrdinal{3, 0};
    relayout(*view);
    EXPECT_TRUE(view->activeIndicatorLayer()->model().hidden);
    EXPECT_TRUE(shownSlotFrames(*view).empty());

    // The first view received its own copy of the look, so this change affects just the item made
    // from it below.
    look.style = ActiveIndicatorStyle::hidden;
    const auto hidden = item(28, look);
    hidden->setActive(true);
    relayout(*hidden);
    EXPECT_TRUE(hidden->activeIndicatorLayer()->model().hidden);
}

TEST_F(IndicatorBandViewTest, WithoutABandTheMarksKeepTheirLastState) {
    const auto view = item(28, band(6));
    view->setActive(true);
    relayout(*view);
    // This has to be a copy, not a reference to the live model, because it is compared with the
    // layer's state after two more layouts.
    const auto shown = view->activeIndicatorLayer()->model();
    // With a band in place, an inactive item would hide its mark on the next layout. The unchanged
    // model therefore shows that the layout leaves the mark alone when there is no band.
    view->setActive(false);
    view->activeIndicatorBand = band(0);
    relayout(*view);
    EXPECT_EQ(view->activeIndicatorLayer()->model(), shown);
    // A band of zero thickness and an absent band count as the same thing, so both are tried
    // against the same saved state.
    view->activeIndicatorBand.reset();
    relayout(*view);
    EXPECT_EQ(view->activeIndicatorLayer()->model(), shown);
}

// Slots and indicator exclude each other: where dots are drawn the indicator is hidden although
// the item is active, and where the style draws no slots the indicator stays.
TEST_F(IndicatorBandViewTest, TwoWindowsAsDotsShowTwoDotsWithTheActiveOneSolidAndNoIndicator) {
    const platform::SRGBColor mark = IndicatorBandView::markColor();
    const platform::SRGBColor dimmed = IndicatorBandView::dimmedColor();
    EXPECT_EQ(dimmed.alpha, 0.5);
    struct Case {
        MultiplicityStyle style;
        std::size_t slotCount;
        bool indicator;
    };
    const std::vector<Case> cases{{MultiplicityStyle::dots, 2, false},
                                  {MultiplicityStyle::count, 0, true},
                                  {MultiplicityStyle::off, 0, true}};
    for (const auto& c : cases) {
        auto look = band(6);
        look.multiplicity = c.style;
        const auto view = item(28, look);
        view->setActive(true);
        // The first number is how many windows there are, the second the zero-based place of the
        // active one. Place 1 of 2 is the second window, so the second layer is the solid one
        // below.
        view->windowSetOrdinal = BoxItemView::WindowSetOrdinal{2, 1};
        relayout(*view);
        EXPECT_EQ(view->multiplicitySlotLayers.size(), c.slotCount) << rawValue(c.style);
        EXPECT_EQ(!view->activeIndicatorLayer()->model().hidden, c.indicator) << rawValue(c.style);
        if (c.slotCount == 2) {
            // Dots 4 wide a dot apart, centred on the icon's middle at 20.
            EXPECT_EQ(shownSlotFrames(*view),
                      (std::vector<Rect>{{{14, -2}, {4, 4}}, {{22, -2}, {4, 4}}}));
            EXPECT_EQ(view->multiplicitySlotLayers[0]->model().backgroundColor, dimmed);
            EXPECT_EQ(view->multiplicitySlotLayers[1]->model().backgroundColor, mark);
            EXPECT_EQ(view->multiplicitySlotLayers[0]->model().cornerRadius, 2);
            // The segment run belongs to the segmented style; dots leave the optional empty rather
            // than holding an empty run.
            EXPECT_FALSE(view->multiplicitySegmentRun);
        }
    }
}

TEST_F(IndicatorBandViewTest, ARunShrinkingToOneWindowRemovesItsSlotLayersFromTheView) {
    const auto view = item(28, band(6));
    // Without an active place no slot is solid, which is why all three layers are expected dimmed.
    view->windowSetOrdinal = BoxItemView::WindowSetOrdinal{3, std::nullopt};
    relayout(*view);
    ASSERT_EQ(view->multiplicitySlotLayers.size(), 3u);
    // The copied pointers keep the layers alive after the view has dropped them, so their
    // superlayer can still be asked for once the run is gone.
    const auto removed = view->multiplicitySlotLayers;
    for (const auto& layer : removed) {
        EXPECT_EQ(layer->superlayer(), view->layer().get());
        EXPECT_EQ(layer->model().backgroundColor, IndicatorBandView::dimmedColor());
    }
    view->windowSetOrdinal = BoxItemView::WindowSetOrdinal{1, 0};
    view->setActive(true);
    relayout(*view);
    EXPECT_TRUE(view->multiplicitySlotLayers.empty());
    for (const auto& layer : removed) {
        // Hiding the layers would not be enough here: a null superlayer means they have left the
        // layer tree, so repeated changes of the window count don't pile up stale layers.
        EXPECT_EQ(layer->superlayer(), nullptr);
    }
    EXPECT_FALSE(view->activeIndicatorLayer()->model().hidden);
}

// Both bands give marks of the same thickness, because 8 × 0.7 and 10 × 0.7 each exceed the cap of
// 4. What differs is the room across the band, and this alone decides between text and a solid
// slot for the exact style.
TEST_F(IndicatorBandViewTest, AnExactOverflowCountsTheRemainderInTextOnlyWhenTheBandHasRoomForIt) {
    // Nine windows do not fit a 28-point icon in slots of 4: the last slot stands for the rest.
    struct Case {
        double band;
        MultiplicityOverflow overflow;
        bool text;
    };
    const std::vector<Case> cases{{8, MultiplicityOverflow::exact, false},
                                  {10, MultiplicityOverflow::exact, true},
                                  {10, MultiplicityOverflow::simple, false}};
    for (const auto& c : cases) {
        auto look = band(c.band);
        look.overflow = c.overflow;
        const auto view = item(28, look);
        view->windowSetOrdinal = BoxItemView::WindowSetOrdinal{9, 8};
        relayout(*view);
        const auto& layers = view->multiplicitySlotLayers;
        // The number of slots is bounded rather than fixed: one ordinary slot and the remainder at
        // least, and fewer than the nine windows. The checks below take the real count from the
        // layers.
        ASSERT_GE(layers.size(), 2u) << c.band;
        ASSERT_LT(layers.size(), 9u) << c.band;
        const auto& remainderSlot = layers.back()->model();
        const auto& remainder = view->multiplicityRemainderLayer()->model();
        // The ninth window lies past the remainder slot, which is drawn solid for it.
        EXPECT_EQ(remainder.hidden, !c.text) << c.band;
        // The text replaces the remainder slot, so exactly one of the two is visible.
        EXPECT_EQ(remainderSlot.hidden, c.text) << c.band;
        if (!c.text) {
            EXPECT_EQ(remainderSlot.backgroundColor, IndicatorBandView::markColor());
            continue;
        }
        ASSERT_TRUE(remainder.text);
        EXPECT_EQ(remainder.text->fontSize, 8);
        // Each layer but the last stands for one window and the text counts the others. With four
        // layers, three windows have a slot of their own and the text reads "+6".
        EXPECT_EQ(remainder.text->text, "+" + std::to_string(9 - (layers.size() - 1)));
        EXPECT_EQ(remainder.text->color, IndicatorBandView::markColor());
        // The remainder slot is as wide as its text, and the text is centred on it.
        EXPECT_EQ(remainder.frame.width(),
                  IndicatorBandView::remainderLabelSize(9 - (layers.size() - 1), 8).width);
        // Rebuilds the run from the same view and look, to get the unrounded slot centres that the
        // layer frames no longer show. The look must be the one the view was made with, or the two
        // runs would differ.
        const auto geometry = IndicatorBandView::markGeometry(*view, look);
        const auto run = IndicatorBandView::dotSlotRun(9, look, geometry);
        ASSERT_EQ(run.remainderIndex, static_cast<std::int64_t>(layers.size() - 1));
        // The slot's start is rounded to a whole point and the text is centred on the rounded
        // slot, not on the run's own centre. A slot 15 wide centred on 30 would start at
        // round(22.5) = 23, which puts its middle at 30.5.
        EXPECT_NEAR(remainder.frame.midX(),
                    std::round(run.slots.back().center - run.slots.back().size / 2) +
                        run.slots.back().size / 2,
                    1e-9);
        EXPECT_NEAR(remainder.frame.midY(), geometry.crossOrigin + geometry.thickness / 2, 1e-9);
    }
}

TEST_F(IndicatorBandViewTest, APositionalShareLightsItsShareAtTheActiveWindowsPlaceAlongTheTrack) {
    auto look = band(6);
    look.multiplicity = MultiplicityStyle::segments;
    look.segmentDivision = SegmentDivisionStyle::share;
    // A fraction of 1 makes the track as long as the icon, so it spans 6 … 34 and its middle is a
    // known 20.
    look.barWidthFraction = 1;
    const auto view = item(28, look);
    view->windowSetOrdinal = BoxItemView::WindowSetOrdinal{5, 2};
    relayout(*view);
    // The number of layers doesn't follow the number of windows here: five windows give a dimmed
    // track first and one solid share drawn as the second layer.
    ASSERT_EQ(view->multiplicitySlotLayers.size(), 2u);
    ASSERT_TRUE(view->multiplicitySegmentRun);
    EXPECT_TRUE(view->multiplicitySegmentRun->isPositionalShare);
    const auto& track = view->multiplicitySlotLayers[0]->model();
    const auto& share = view->multiplicitySlotLayers[1]->model();
    EXPECT_EQ(track.frame, (Rect{{6, -2}, {28, 4}}));
    EXPECT_EQ(track.backgroundColor, IndicatorBandView::dimmedColor());
    EXPECT_EQ(share.backgroundColor, IndicatorBandView::markColor());
    // The third of five windows sits half-way along the track.
    EXPECT_EQ(share.frame.midX(), track.frame.midX());
    // The share is a plate of its own on the track, so it is rounded at both ends, unlike the
    // segments of a divided run.
    EXPECT_EQ(share.maskedCorners, platform::kAllCorners);
    EXPECT_EQ(track.maskedCorners, platform::kAllCorners);
}

// Segments read as one bar cut into pieces: the first layer rounds the corners at its outer end,
// the last those at the other end, and the middle one none. The outer ends are minX and maxX on a
// horizontal bar, minY and maxY on a vertical one.
TEST_F(IndicatorBandViewTest, ASegmentedRunRoundsOnlyItsOuterEnds) {
    using namespace platform;
    struct Case {
        DockEdge edge;
        std::vector<std::uint8_t> corners;
    };
    const std::vector<Case> cases{
        {{Orientation::horizontal, CrossSide::end},
         {kMinXMinYCorner | kMinXMaxYCorner, 0, kMaxXMinYCorner | kMaxXMaxYCorner}},
        {{Orientation::vertical, CrossSide::start},
         {kMinXMinYCorner | kMaxXMinYCorner, 0, kMinXMaxYCorner | kMaxXMaxYCorner}},
    };
    for (const auto& c : cases) {
        auto look = band(6, c.edge);
        look.multiplicity = MultiplicityStyle::segments;
        look.segmentDivision = SegmentDivisionStyle::places;
        look.barWidthFraction = 1;
        const auto view = item(28, look);
        view->windowSetOrdinal = BoxItemView::WindowSetOrdinal{3, 0};
        relayout(*view);
        ASSERT_EQ(view->multiplicitySlotLayers.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(view->multiplicitySlotLayers[i]->model().maskedCorners, c.corners[i]) << i;
        }
        EXPECT_EQ(view->multiplicitySlotLayers[0]->model().backgroundColor,
                  IndicatorBandView::markColor());
    }
    // A segmented style without a run keeps an empty run for the plates that read it.
    auto look = band(6);
    look.multiplicity = MultiplicityStyle::segments;
    const auto single = item(28, look);
    // One window gives no run to divide, yet the optional must hold a value equal to a
    // default-made run, so a reader can tell the segmented style from dots, where it holds
    // nothing.
    single->windowSetOrdinal = BoxItemView::WindowSetOrdinal{1, 0};
    relayout(*single);
    ASSERT_TRUE(single->multiplicitySegmentRun);
    EXPECT_EQ(*single->multiplicitySegmentRun, BarGeometry::IndicatorSlotRun{});
}

TEST_F(IndicatorBandViewTest,
       AnAppearanceChangeDimsEverySlotUntilTheNextLayoutRestoresTheSolidOne) {
    auto source = std::make_shared<platform::SimulatedAppearanceSource>();
    // The source is shared by the whole process, so it is set before the first layout to make both
    // colours come from this simulated appearance.
    platform::SystemAppearance::shared().setSource(source);
    const auto view = item(28, band(6));
    view->windowSetOrdinal = BoxItemView::WindowSetOrdinal{2, 0};
    relayout(*view);
    const auto lightMark = IndicatorBandView::markColor();
    EXPECT_EQ(view->multiplicitySlotLayers[0]->model().backgroundColor, lightMark);

    source->setAppearance(platform::AppearanceName::dark);
    // The mark colour is worked out for the appearance in force at the time of the call, so it is
    // read once before the switch and again after it.
    const auto darkMark = IndicatorBandView::markColor();
    // If both appearances gave the same colour, the checks below would pass without any change of
    // tint, so the test stops here in that case.
    ASSERT_NE(darkMark, lightMark);
    view->viewDidChangeEffectiveAppearance();
    // The item was never made active, so its indicator is hidden, but it is tinted all the same
    // and shows the right colour when it next appears.
    EXPECT_EQ(view->activeIndicatorLayer()->model().backgroundColor, darkMark);
    for (const auto& layer : view->multiplicitySlotLayers) {
        EXPECT_EQ(layer->model().backgroundColor, IndicatorBandView::dimmedColor());
    }
    // The callback dims every slot without working out which one is solid and leaves that to the
    // layout it requests. Without this request the active window's slot would stay dimmed.
    EXPECT_TRUE(view->needsLayout());
    view->layoutSubtreeIfNeeded();
    EXPECT_EQ(view->multiplicitySlotLayers[0]->model().backgroundColor, darkMark);
    // The shared appearance outlives this test, so the simulated source is taken out again for the
    // tests that follow.
    platform::SystemAppearance::shared().setSource(nullptr);
}

} // namespace
} // namespace vorlane
