// The legibility pass of an item view: sampling of bitmaps and backdrops, text inked for the
// backdrop, plates behind marks that do not stand out (leaves, caption, focus ring, meter,
// multiplicity slots) and their removal.
#include "Vorlane/ItemViews/ItemLegibility.h"

#include "Engine/Layout/LeafExtents.h"
#include "Engine/Look/CodableBorder.h"
#include "Engine/Look/CodableMeter.h"
#include "Engine/Rendering/Contrast.h"
#include "Platform/UI/Appearance.h"
#include "Vorlane/ItemViews/BackdropStack.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "tests/Engine/Layout/FlexTestSupport.h"
#include "tests/Vorlane/ItemViews/ItemViewTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Qt's keyword macro would swallow the slot runs' field of that name.
#undef slots

namespace vorlane {
namespace {

using platform::Bitmap;
using platform::Point;
using platform::Rect;

std::uint32_t argb(double r, double g, double b, double a = 1.0) {
    const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    return byte(a) << 24 | byte(r * a) << 16 | byte(g * a) << 8 | byte(b * a);
}

Bitmap uniform(std::uint32_t pixel, int width = 2, int height = 1) {
    Bitmap bitmap = Bitmap::blank(width, height, 1);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), pixel);
    return bitmap;
}

// A grey whose relative luminance is `luminance`.
double greyOfLuminance(double luminance) {
    return luminance <= 0.03928 / 12.92 ? luminance * 12.92
                                        : 1.055 * std::pow(luminance, 1 / 2.4) - 0.055;
}

using test_support::FixedMeasurer;

// A window of a fixed scale for the root view, so item views count as shown.
class TestHost final : public platform::ViewHost {
public:
    Rect frameInScreen() const override { return {{0, 0}, {400, 100}}; }
    double backingScale() const override { return 1.0; }
    void viewNeedsDisplay() override {}
};

using test_support::leafChild;

using test_support::row;

class ItemLegibilityTest : public test_support::GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        root->setHost(&host);
        platform::SystemAppearance::shared().setSource(nullptr);
    }
    void TearDown() override {
        root->setHost(nullptr);
        GuiTestSuite::TearDown();
    }

    // An item view in the test window whose surface reads `surface` (none when absent).
    std::shared_ptr<BoxItemView> makeView(std::optional<Bitmap> surface,
                                          std::optional<CodableColor> tone = std::nullopt,
                                          bool draws = true) {
        BoxItemView::Parameters p;
        p.identity = ItemIdentity{"window:org.example.Editor:7"};
        p.measurer = std::make_shared<FixedMeasurer>(8);
        p.imageSlot = 24;
        p.surfaceTone = tone;
        p.drawsLegibilityFill = draws;
        p.readBackgroundPixels = [this, surface](Rect rect) {
            asked.push_back(rect);
            return surface;
        };
        p.resolveImage = [this](const ImageRef&) -> std::optional<LeafImage> {
            return LeafImage{platform::Image(uniform(iconPixel, 24, 24)), false};
        };
        auto view = BoxItemView::make(std::move(p));
        root->addSubview(view);
        view->setFrame({{10, 10}, {80, 40}});
        return view;
    }

    void show(BoxItemView& view, FlexBox box, BoxDecoration decoration = {}) {
        view.applyResolvedBox(ResolvedBox{std::move(box), decoration, std::nullopt, std::nullopt});
        view.layoutSubtreeIfNeeded();
    }

    std::shared_ptr<platform::Label> label(const BoxItemView& view) {
        for (const auto& leaf : view.leafViews()) {
            if (auto found = std::dynamic_pointer_cast<platform::Label>(leaf)) {
                return found;
            }
        }
        return nullptr;
    }

    TestHost host;
    std::shared_ptr<platform::View> root =
        std::make_shared<platform::View>(Rect{{0, 0}, {400, 100}});
    std::vector<Rect> asked;
    std::uint32_t iconPixel = argb(1, 1, 1);
};

TEST(LegibilitySampling, AGridCoversItsRectangleEdgesIncludedAndFallsBackToTheCentre) {
    const auto grid = legibilitySamplePoints(5, Rect{{0, 10}, {40, 20}});
    ASSERT_EQ(grid.size(), 25u);
    EXPECT_EQ(grid.front(), (Point{0, 10}));
    EXPECT_EQ(grid[1], (Point{10, 10}));
    EXPECT_EQ(grid[5], (Point{0, 15}));
    EXPECT_EQ(grid.back(), (Point{40, 30}));
    EXPECT_EQ(legibilitySamplePoints(1, Rect{{0, 0}, {40, 20}}),
              (std::vector<Point>{Point{20, 10}}));
    EXPECT_EQ(legibilitySamplePoints(5, Rect{{4, 6}, {0, 0}}), (std::vector<Point>{Point{4, 6}}));
}

TEST(LegibilitySampling, PixelsAreReadWithPremultiplicationUndoneAndRowsFromTheTop) {
    Bitmap bitmap = Bitmap::blank(2, 2, 1);
    bitmap.setPixel(0, 0, argb(1, 0, 0));      // top left
    bitmap.setPixel(1, 0, argb(0, 1, 0));      // top right
    bitmap.setPixel(0, 1, argb(0, 0, 1, 0.5)); // bottom left, half transparent blue
    bitmap.setPixel(1, 1, 0);                  // bottom right, clear
    const auto half = bitmapPixelSample(bitmap, 0, 1);
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->blue, 1.0, 1.0 / 255);
    EXPECT_NEAR(half->alpha, 128.0 / 255, 1e-9);
    EXPECT_EQ(bitmapPixelSample(bitmap, 1, 1), (CodableColor{0, 0, 0, 0}));
    EXPECT_FALSE(bitmapPixelSample(bitmap, 2, 0));

    const Rect over{{100, 100}, {20, 20}};
    // y up: the top half of the rectangle is the bitmap's first row; points outside clamp.
    EXPECT_EQ(sampleBitmapRegion(bitmap, {105, 115}, over)->red, 1.0);
    EXPECT_EQ(sampleBitmapRegion(bitmap, {119, 119}, over)->green, 1.0);
    EXPECT_EQ(sampleBitmapRegion(bitmap, {500, 500}, over)->green, 1.0);
    EXPECT_EQ(sampleBitmapRegion(bitmap, {-500, -500}, over)->alpha, half->alpha);
    EXPECT_FALSE(sampleBitmapRegion(bitmap, {105, 105}, Rect{{100, 100}, {0, 20}}));
}

TEST(LegibilitySampling, LayersAreLaidOverTheHighestOpaqueOneAndATranslucentStackIsUnknown) {
    BackdropStack stack;
    stack.surfaceRegion = Rect{{-5, -5}, {50, 50}};
    stack.surface = uniform(argb(1, 1, 1));
    stack.itemFill = CodableColor{0, 0, 0, 0.5};
    stack.itemFillFrame = Rect{{0, 0}, {20, 40}};
    const auto filled = stack.colorAt({10, 10});
    ASSERT_TRUE(filled);
    EXPECT_NEAR(filled->red, 0.5, 1e-9);
    EXPECT_EQ(filled->alpha, 1.0);
    EXPECT_EQ(stack.colorAt({30, 10}), (CodableColor{1, 1, 1, 1}));

    // A translucent surface with nothing opaque beneath: no colour, so no reading either.
    stack.surface = uniform(argb(1, 1, 1, 0.4));
    EXPECT_FALSE(stack.colorAt({30, 10}));
    EXPECT_TRUE(stack.reading(Rect{{25, 0}, {10, 10}}).is<BackdropReading::Indeterminate>());
    // An opaque fill over it still gives a colour where the fill is.
    stack.itemFill = CodableColor{0.2, 0.2, 0.2, 1};
    EXPECT_EQ(stack.colorAt({10, 10}), (CodableColor{0.2, 0.2, 0.2, 1}));
}

TEST(LegibilitySampling, AMulticolouredMarkCarriesItsOwnContrast) {
    // Left half black, right half white, all opaque: its luminances span far beyond 1.5.
    Bitmap drawing = Bitmap::blank(12, 12, 1);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            drawing.setPixel(x, y, x < 6 ? argb(0, 0, 0) : argb(1, 1, 1));
        }
    }
    const auto mark = markInkOfDrawing(drawing, Rect{{0, 0}, {12, 12}}, 3.0);
    ASSERT_TRUE(mark);
    EXPECT_GE(mark->selfContrast, MarkInk::selfCarryingContrast);
    EXPECT_FALSE(LegibilityFillSolver::fill(
        {*mark},
        BackdropReading::measured(CodableColor{0.5, 0.5, 0.5, 1}, CodableColor{0.5, 0.5, 0.5, 1})));
    // A mark that draws nothing gives none.
    EXPECT_FALSE(markInkOfDrawing(uniform(0, 12, 12), Rect{{0, 0}, {12, 12}}, 3.0));
}

TEST_F(ItemLegibilityTest, TextIsInkedForHowDarkTheSurfaceIsAndPlatedOnlyNearTheCrossover) {
    struct Case {
        const char* name;
        double surfaceLuminance;
        platform::AppearanceName appearance;
        // Near the crossover neither ink reaches the text floor with its margin.
        bool plated;
    };
    const std::vector<Case> cases{
        {"black", 0.0, platform::AppearanceName::dark, false},
        {"just under the crossover", 0.17, platform::AppearanceName::dark, true},
        {"luminance 0.2", 0.2, platform::AppearanceName::light, true},
        {"white", 1.0, platform::AppearanceName::light, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double grey = greyOfLuminance(c.surfaceLuminance);
        const auto view = makeView(uniform(argb(grey, grey, grey)));
        show(*view, row({leafChild(Leaf::label("Editor"))}));
        const auto text = label(*view);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text().color,
                  platform::systemColor(platform::SystemColor::label, c.appearance));
        EXPECT_EQ(view->legibilityFillPlates().size(), c.plated ? 1u : 0u);
        // The pixels asked for are the view's bounds grown by 5 points, in window coordinates.
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), (Rect{{5, 5}, {90, 50}}));
        view->removeFromSuperview();
    }
}

TEST_F(ItemLegibilityTest, WithoutSurfacePixelsTheToneElseTheAppearancesGroundIsTheBackdrop) {
    // No pixels and a dark tone: light ink.
    auto toned = makeView(std::nullopt, CodableColor{0.05, 0.05, 0.05, 1});
    show(*toned, row({leafChild(Leaf::label("Editor"))}));
    EXPECT_EQ(label(*toned)->text().color,
              platform::systemColor(platform::SystemColor::label, platform::AppearanceName::dark));
    EXPECT_EQ(ItemLegibility::fallbackGroundColor(*toned), (CodableColor{0.05, 0.05, 0.05, 1}));

    // No pixels and no tone: the dark appearance reads an opaque black ground.
    auto source = std::make_shared<platform::SimulatedAppearanceSource>();
    source->setAppearance(platform::AppearanceName::dark);
    platform::SystemAppearance::shared().setSource(source);
    auto plain = makeView(std::nullopt);
    EXPECT_EQ(ItemLegibility::fallbackGroundColor(*plain), (CodableColor{0, 0, 0, 1}));
    show(*plain, row({leafChild(Leaf::label("Editor"))}));
    EXPECT_EQ(label(*plain)->text().color,
              platform::systemColor(platform::SystemColor::label, platform::AppearanceName::dark));
    platform::SystemAppearance::shared().setSource(nullptr);
}

TEST_F(ItemLegibilityTest, AWhiteIconOverLightGreyGetsTheLeastBlackPlateInSteps256) {
    const double grey = greyOfLuminance(0.6);
    const auto view = makeView(uniform(argb(grey, grey, grey)));
    show(*view, row({leafChild(Leaf::image(ImageRef::asset("icon"), 24))}));
    ASSERT_EQ(view->legibilityFillPlates().size(), 1u);
    const auto& placed = view->legibilityFillPlates().front();
    const auto color = placed.plate->model().backgroundColor;
    ASSERT_TRUE(color);
    EXPECT_EQ(color->red, 0);
    const double steps = color->alpha * 256;
    EXPECT_EQ(steps, std::round(steps)) << "a multiple of 1/256";
    // The surface as its pixels hold it, in whole steps of 1/255.
    const double stored = std::lround(grey * 255) / 255.0;
    const CodableColor backdrop{stored, stored, stored, 1};
    const CodableColor white{1, 1, 1, 1};
    const auto contrastAt = [&](double alpha) {
        return Contrast::ratio(white,
                               Contrast::composited(CodableColor{0, 0, 0, 1}, backdrop, alpha));
    };
    EXPECT_GE(contrastAt(color->alpha), 3.3);
    EXPECT_LT(contrastAt(color->alpha - 1.0 / 256), 3.3) << "the least such alpha";
    // Right below the icon's layer, 2 points larger, with corners of at most 4 points.
    EXPECT_TRUE(placed.markWasDrawn);
    EXPECT_TRUE(placed.landedBelowMark);
    const Rect icon = view->leafViews().front()->frame();
    EXPECT_EQ(placed.plate->model().frame, icon.insetBy(-2, -2));
    EXPECT_EQ(placed.plate->model().cornerRadius, 4.0);

    // A second pass with the same backdrop leaves as many plates, the first ones gone.
    const auto first = placed.plate;
    view->setNeedsLayout(true);
    view->layoutSubtreeIfNeeded();
    ASSERT_EQ(view->legibilityFillPlates().size(), 1u);
    EXPECT_EQ(first->superlayer(), nullptr);
    std::size_t platesInTree = 0;
    for (const auto& layer : view->contentView()->layer()->sublayers()) {
        platesInTree += layer->model().backgroundColor == color ? 1 : 0;
    }
    EXPECT_EQ(platesInTree, 1u);
}

TEST_F(ItemLegibilityTest, MidGreyTextOverBlackAndWhiteGetsAnOpaquePlate) {
    // Half the bar black and half white; the text is fixed mid grey.
    Bitmap split = Bitmap::blank(2, 1, 1);
    split.setPixel(0, 0, argb(0, 0, 0));
    split.setPixel(1, 0, argb(1, 1, 1));
    const auto view = makeView(split);
    view->setFrame({{10, 10}, {60, 20}});
    BoxDecoration decoration;
    const double grey = greyOfLuminance(0.18);
    decoration.foreground = CodableColor{grey, grey, grey, 1};
    show(*view, row({leafChild(Leaf::label("Mid"))}), decoration);
    ASSERT_EQ(view->legibilityFillPlates().size(), 1u);
    const auto color = view->legibilityFillPlates().front().plate->model().backgroundColor;
    ASSERT_TRUE(color);
    EXPECT_EQ(color->alpha, 1.0);
    EXPECT_EQ(label(*view)->text().color, (platform::SRGBColor{grey, grey, grey, 1}));
}

TEST_F(ItemLegibilityTest, APlatesCornersAreHalfItsShorterSideBelowEightPoints) {
    const double grey = greyOfLuminance(0.6);
    const auto view = makeView(uniform(argb(grey, grey, grey)));
    show(*view, row({leafChild(Leaf::image(ImageRef::asset("icon"), 3))}));
    ASSERT_EQ(view->legibilityFillPlates().size(), 1u);
    const auto& plate = view->legibilityFillPlates().front().plate->model();
    const Rect grown = view->leafViews().front()->frame().insetBy(-2, -2);
    ASSERT_LT(grown.height(), 8);
    EXPECT_EQ(plate.frame, grown);
    EXPECT_EQ(plate.cornerRadius, std::min(grown.width(), grown.height()) / 2);
}

TEST_F(ItemLegibilityTest, AViewThatDrawsNoFillClearsEverythingThePassPlaced) {
    const double grey = greyOfLuminance(0.6);
    const auto view = makeView(uniform(argb(grey, grey, grey)), std::nullopt, false);
    BoxDecoration decoration;
    decoration.meter = CodableMeter(0.5, CodableColor{1, 1, 1, 1});
    view->setKeyboardFocused(true);
    show(*view, row({leafChild(Leaf::image(ImageRef::asset("icon"), 24))}), decoration);
    EXPECT_TRUE(view->legibilityFillPlates().empty());
    EXPECT_TRUE(view->focusRingFillLayer()->model().hidden);
    ASSERT_TRUE(view->placedMeter());
    EXPECT_FALSE(view->placedMeter()->layer()->model().backgroundColor);
    EXPECT_TRUE(asked.empty()) << "the surface is not read";
}

TEST_F(ItemLegibilityTest, AnOutlineThatMissesItsFloorGetsARingOfPlateRightBelowIt) {
    struct Case {
        const char* name;
        double surface;
        CodableColor border;
        bool plated;
    };
    // White at 0.35 over 0.93 grey shows at 1.06 to 1; over 0.12 grey it still reaches 3.2, and
    // black at 0.85 over white 13.4: those keep their look.
    const std::vector<Case> cases = {
        {"a faint white outline over a light bar", 0.93, {1, 1, 1, 0.35}, true},
        {"the same outline over a dark bar", 0.12, {1, 1, 1, 0.35}, false},
        {"a dark outline over white", 1.0, {0, 0, 0, 0.85}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = makeView(uniform(argb(c.surface, c.surface, c.surface)));
        BoxDecoration decoration;
        decoration.border = CodableBorder{c.border, 1};
        show(*view, row({}), decoration);
        const auto& fill = view->fillLayer();
        std::vector<BoxItemView::PlacedLegibilityFill> rings;
        for (const auto& placed : view->legibilityFillPlates()) {
            if (placed.plate && placed.plate->model().borderWidth > 0) {
                rings.push_back(placed);
            }
        }
        if (!c.plated) {
            EXPECT_TRUE(rings.empty());
            view->removeFromSuperview();
            continue;
        }
        ASSERT_EQ(rings.size(), 1u);
        const auto& ring = rings.front();
        EXPECT_TRUE(ring.markWasDrawn);
        EXPECT_TRUE(ring.landedBelowMark);
        const auto& model = ring.plate->model();
        EXPECT_EQ(model.frame, fill->model().frame.insetBy(-2, -2));
        EXPECT_DOUBLE_EQ(model.borderWidth, 5);
        EXPECT_DOUBLE_EQ(model.cornerRadius, fill->model().cornerRadius + 2);
        ASSERT_TRUE(model.borderColor);
        // No plate lifts white at 0.35 to 3.3 to 1: the solver's opaque black.
        EXPECT_EQ(model.borderColor->red, 0);
        EXPECT_DOUBLE_EQ(model.borderColor->alpha, 1);
        ASSERT_EQ(ring.plate->superlayer(), fill->superlayer());
        view->removeFromSuperview();
    }
}

TEST_F(ItemLegibilityTest, AWhiteMeterOverAWhiteBackdropAndIconIsBackedInBlack) {
    const auto view = makeView(uniform(argb(1, 1, 1)));
    BoxDecoration decoration;
    decoration.meter = CodableMeter(0.5, CodableColor{1, 1, 1, 1});
    iconPixel = argb(1, 1, 1);
    show(*view, row({leafChild(Leaf::image(ImageRef::asset("icon"), 24))}), decoration);
    ASSERT_TRUE(view->placedMeter());
    const auto backing = view->placedMeter()->layer()->model().backgroundColor;
    ASSERT_TRUE(backing) << "a white tint and track over white need a plate";
    EXPECT_EQ(backing->red, 0);
}

TEST_F(ItemLegibilityTest, AFocusRingIsJudgedOnlyAgainstWhatShowsAroundTheItem) {
    // Black around the item: the light-appearance ring colour is not solved against white.
    const auto view = makeView(uniform(argb(0, 0, 0)));
    view->setKeyboardFocused(true);
    show(*view, row({leafChild(Leaf::label("Editor"))}));
    const auto ring = view->focusRingLayer()->model().borderColor;
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->alpha, 1.0);
    const auto dark = platform::systemColor(platform::SystemColor::keyboardFocusIndicator,
                                            platform::AppearanceName::dark);
    EXPECT_EQ(ring->red, dark.red);

    // Unfocused: the backing hides whatever the backdrop.
    view->setKeyboardFocused(false);
    view->setNeedsLayout(true);
    view->layoutSubtreeIfNeeded();
    EXPECT_TRUE(view->focusRingFillLayer()->model().hidden);
}

TEST_F(ItemLegibilityTest, SlotPlatesFollowTheirSlotsAndAMismatchedRunRemovesThemAll) {
    const double grey = greyOfLuminance(0.6);
    const auto view = makeView(uniform(argb(grey, grey, grey)));
    show(*view, row({leafChild(Leaf::label("Editor"))}));
    const auto addSlot = [&](Rect frame, double radius, std::uint8_t corners) {
        auto slot = platform::Layer::make();
        slot->setFrame(frame);
        slot->setCornerRadius(radius);
        slot->setMaskedCorners(corners);
        slot->setBackgroundColor(platform::SRGBColor{1, 1, 1, 1});
        view->layer()->addSublayer(slot);
        view->multiplicitySlotLayers.push_back(slot);
    };
    addSlot({{20, 2}, {6, 3}}, 1.5, platform::kMinXMinYCorner | platform::kMinXMaxYCorner);
    addSlot({{30, 2}, {6, 3}}, 1.5, platform::kAllCorners);
    BarGeometry::IndicatorSlotRun run;
    run.slots = {{23, 6}, {33, 6}};
    view->multiplicitySegmentRun = run;
    ItemLegibility::applyPass(*view);
    ASSERT_EQ(view->multiplicitySlotFillPlates().size(), 2u);
    const auto& first = view->multiplicitySlotFillPlates().front()->model();
    EXPECT_EQ(first.cornerRadius, 3.5);
    EXPECT_EQ(first.maskedCorners, platform::kMinXMinYCorner | platform::kMinXMaxYCorner);
    EXPECT_EQ(first.frame, (Rect{{18, 0}, {10, 7}}));
    const auto old = view->multiplicitySlotFillPlates();
    EXPECT_EQ(old.front()->indexInSuperlayer().value() + 1,
              view->multiplicitySlotLayers.front()->indexInSuperlayer().value());

    // Three slot layers for a run of two: no plates at all, the old ones gone.
    addSlot({{40, 2}, {6, 3}}, 1.5, platform::kAllCorners);
    ItemLegibility::applyPass(*view);
    EXPECT_TRUE(view->multiplicitySlotFillPlates().empty());
    for (const auto& plate : old) {
        EXPECT_EQ(plate->superlayer(), nullptr);
    }
}

TEST_F(ItemLegibilityTest, APositionalShareReadsItsTailOverTheHeadAndLeavesLaterSlotsBare) {
    const auto view = makeView(uniform(argb(1, 1, 1)));
    show(*view, row({leafChild(Leaf::label("Editor"))}));
    const auto addSlot = [&](Rect frame, platform::SRGBColor color) {
        auto slot = platform::Layer::make();
        slot->setFrame(frame);
        slot->setBackgroundColor(color);
        view->layer()->addSublayer(slot);
        view->multiplicitySlotLayers.push_back(slot);
    };
    // A white track over white needs a black plate; the black share on it, read over the track
    // as seen through that plate, needs none.
    addSlot({{20, 2}, {40, 3}}, {1, 1, 1, 1});
    addSlot({{30, 2}, {8, 3}}, {0, 0, 0, 1});
    addSlot({{50, 2}, {8, 3}}, {1, 1, 1, 1});
    BarGeometry::IndicatorSlotRun run;
    run.slots = {{40, 40}, {34, 8}, {54, 8}};
    run.isPositionalShare = true;
    view->multiplicitySegmentRun = run;
    ItemLegibility::applyPass(*view);
    ASSERT_EQ(view->multiplicitySlotFillPlates().size(), 1u);
    EXPECT_EQ(view->multiplicitySlotFillPlates().front()->model().frame, (Rect{{18, 0}, {44, 7}}));
}

} // namespace
} // namespace vorlane
