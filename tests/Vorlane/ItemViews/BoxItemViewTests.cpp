// The item view: its layers and leaves, the fill under hover and drag marks, the layout pass,
// mouse handling of tower cells and its accessibility.
#include "Vorlane/ItemViews/BoxItemView.h"

#include "Engine/Layout/LeafExtents.h"
#include "Platform/UI/Appearance.h"
#include "Vorlane/ItemViews/IconNormalizer.h"
#include "tests/Engine/Layout/FlexTestSupport.h"
#include "tests/Vorlane/ItemViews/ItemViewTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;

using test_support::FixedMeasurer;

platform::Image opaqueImage(int side) {
    platform::Bitmap bitmap = platform::Bitmap::blank(side, side, 1);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), 0xFF204080u);
    return platform::Image(std::move(bitmap));
}

using test_support::leafChild;

using test_support::column;

using test_support::resolved;

class BoxItemViewTest : public test_support::GuiTestSuite {
protected:
    BoxItemView::Parameters parameters() {
        BoxItemView::Parameters p;
        p.identity = ItemIdentity{"window:org.example.Editor:7"};
        p.measurer = std::make_shared<FixedMeasurer>();
        p.imageSlot = 40;
        p.resolveImage = [this](const ImageRef& ref) -> std::optional<LeafImage> {
            asked.push_back(ref);
            if (ref.is<ImageRef::SystemSymbol>() || ref.text() == "known") {
                return LeafImage{opaqueImage(40), false};
            }
            if (ref.text() == "loading") {
                return LeafImage{opaqueImage(40), true};
            }
            return std::nullopt;
        };
        return p;
    }

    std::vector<ImageRef> asked;
};

TEST_F(BoxItemViewTest, InstallsItsLayersUnderTheContentViewAndAChipOnlyWithACloseCallback) {
    const auto view = BoxItemView::make(parameters());
    const auto& sublayers = view->layer()->sublayers();
    ASSERT_EQ(sublayers.size(), 6u);
    EXPECT_EQ(sublayers[0], view->fillLayer());
    EXPECT_EQ(sublayers[1], view->activeIndicatorLayer());
    EXPECT_EQ(sublayers[2], view->multiplicityRemainderLayer());
    EXPECT_EQ(sublayers[3], view->focusRingFillLayer());
    EXPECT_EQ(sublayers[4], view->focusRingLayer());
    EXPECT_EQ(sublayers[5], view->contentView()->layer());
    EXPECT_TRUE(view->activeIndicatorLayer()->model().hidden);
    EXPECT_TRUE(view->focusRingLayer()->model().hidden);
    EXPECT_EQ(view->focusRingLayer()->model().borderWidth, 2.0);
    EXPECT_EQ(view->closeButton(), nullptr);
    EXPECT_FALSE(view->contentView()->isAccessibilityElement());

    std::vector<std::string> closed;
    auto withClose = parameters();
    withClose.onClose = [&](const ItemIdentity& identity) { closed.push_back(identity.token); };
    const auto cell = BoxItemView::make(std::move(withClose));
    ASSERT_NE(cell->closeButton(), nullptr);
    EXPECT_EQ(cell->subviews().back(), cell->closeButton());
    EXPECT_TRUE(cell->closeButton()->isHidden());
    EXPECT_EQ(cell->closeButton()->accessibilityLabel(), "Close window");
    EXPECT_TRUE(cell->closeButton()->accessibilityPerformPress());
    EXPECT_EQ(closed, std::vector<std::string>{"window:org.example.Editor:7"});
    EXPECT_THROW(BoxItemView::make(BoxItemView::Parameters{}), std::invalid_argument);
}

TEST_F(BoxItemViewTest, ApplyingABoxMakesOneViewPerLeafAndFindsThePreview) {
    const auto view = BoxItemView::make(parameters());
    ResolvedBox box = resolved(
        column({leafChild(Leaf::image(ImageRef::asset("missing"))),
                leafChild(Leaf::image(ImageRef::asset("known"))), leafChild(Leaf::label("Editor")),
                leafChild(Leaf::liveView("k", RenderAttributes{}))}));
    box.decoration.opacity = 0.5;
    view->applyResolvedBox(box);
    ASSERT_EQ(view->leafViews().size(), 4u);
    ASSERT_EQ(view->leafShapes().size(), 4u);
    // An image that resolves to nothing keeps its place with an empty view, and the preview
    // search stops there.
    EXPECT_EQ(std::dynamic_pointer_cast<platform::ImageView>(view->leafViews()[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<platform::ImageView>(view->leafViews()[1]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<platform::Label>(view->leafViews()[2]), nullptr);
    EXPECT_EQ(view->imageView(), view->leafViews()[1]);
    EXPECT_EQ(view->alpha(), 0.5);
    EXPECT_TRUE(view->needsLayout());
    for (const auto& leaf : view->leafViews()) {
        EXPECT_EQ(leaf->superview(), view->contentView().get());
    }
    // Every application replaces every leaf view.
    const auto before = view->leafViews();
    view->applyResolvedBox(box);
    EXPECT_NE(view->leafViews()[2], before[2]);
    EXPECT_EQ(before[2]->superview(), nullptr);

    // A stand-in picture is shown as it is and never cropped into the normaliser's cache.
    const std::size_t cached = IconNormalizer::shared().cacheSize();
    view->applyResolvedBox(
        resolved(column({leafChild(Leaf::image(ImageRef::hostImage("loading")))})));
    EXPECT_NE(view->imageView(), nullptr);
    EXPECT_EQ(IconNormalizer::shared().cacheSize(), cached);
}

TEST_F(BoxItemViewTest, APreviewRectWrapsThePreviewInAClipViewThatTakesItsPlace) {
    auto p = parameters();
    p.previewImageRect = Rect{{0, 0}, {100, 60}};
    const auto view = BoxItemView::make(std::move(p));
    view->applyResolvedBox(resolved(column({leafChild(Leaf::image(ImageRef::asset("known"), 20)),
                                            leafChild(Leaf::image(ImageRef::asset("known")))})));
    ASSERT_NE(view->previewClipView(), nullptr);
    EXPECT_EQ(view->leafViews()[1], view->previewClipView());
    EXPECT_TRUE(view->previewClipView()->layer()->model().masksToBounds);
    ASSERT_NE(view->imageView(), nullptr);
    EXPECT_EQ(view->imageView()->superview(), view->previewClipView().get());
    EXPECT_EQ(view->imageView()->frame(), (Rect{{0, 0}, {100, 60}}));
}

TEST_F(BoxItemViewTest, HoverWashesTheFillOnlyUnderAWashEffect) {
    const platform::SRGBColor white12{1, 1, 1, 0.12};
    struct Case {
        HoverEffect effect;
        std::optional<platform::SRGBColor> hovered;
    };
    const std::vector<Case> cases{{HoverEffect::standard, white12},
                                  {HoverEffect::washOnly, white12},
                                  {HoverEffect::off, std::nullopt},
                                  {HoverEffect::rise, std::nullopt}};
    for (const auto& c : cases) {
        auto p = parameters();
        p.hoverEffect = c.effect;
        const auto view = BoxItemView::make(std::move(p));
        view->setFrame({{0, 0}, {40, 40}});
        view->washReserveFrame = Rect{{6, 0}, {28, 40}};
        view->applyResolvedBox(resolved(column({leafChild(Leaf::label("A"))})));
        view->setHovered(true);
        EXPECT_EQ(view->fillLayer()->model().backgroundColor, c.hovered) << int(c.effect);
        const Rect expectedFill = c.hovered ? Rect{{6, 0}, {28, 40}} : Rect{{0, 0}, {40, 40}};
        EXPECT_EQ(view->fillLayer()->model().frame, expectedFill) << int(c.effect);
        view->setHovered(false);
        EXPECT_EQ(view->fillLayer()->model().backgroundColor, std::nullopt);
    }
    // A rest fill is washed 12 % toward white.
    const auto view = BoxItemView::make(parameters());
    ResolvedBox box = resolved(column({leafChild(Leaf::label("A"))}));
    box.decoration.restFill = CodableColor{0, 0.5, 1, 0.8};
    view->applyResolvedBox(box);
    EXPECT_EQ(view->fillLayer()->model().backgroundColor, (platform::SRGBColor{0, 0.5, 1, 0.8}));
    view->setHovered(true);
    const auto washed = *view->fillLayer()->model().backgroundColor;
    EXPECT_NEAR(washed.red, 0.12, 1e-12);
    EXPECT_NEAR(washed.green, 0.56, 1e-12);
    EXPECT_NEAR(washed.blue, 1.0, 1e-12);
    EXPECT_NEAR(washed.alpha, 0.8, 1e-12);
}

TEST_F(BoxItemViewTest, ADropMarkOverridesTheHoveredFillAndClearingItRestoresTheBorder) {
    const auto view = BoxItemView::make(parameters());
    ResolvedBox box = resolved(column({leafChild(Leaf::label("A"))}));
    box.decoration.border = CodableBorder{CodableColor{1, 0, 0, 1}, 1.5};
    view->applyResolvedBox(box);
    view->setHovered(true);
    view->setDragMark(BoxItemView::DragMark::takesDrop);
    const auto accent =
        platform::SystemAppearance::shared().color(platform::SystemColor::controlAccent);
    EXPECT_EQ(view->fillLayer()->model().backgroundColor,
              (platform::SRGBColor{accent.red, accent.green, accent.blue, 0.25}));
    EXPECT_EQ(view->fillLayer()->model().borderColor, accent);
    EXPECT_EQ(view->fillLayer()->model().borderWidth, 2.0);
    view->setDragMark(BoxItemView::DragMark::grouping);
    EXPECT_EQ(view->fillLayer()->model().borderColor, (platform::SRGBColor{1, 1, 1, 0.35}));
    EXPECT_EQ(view->fillLayer()->model().borderWidth, 1.0);
    view->setDragMark(BoxItemView::DragMark::none);
    EXPECT_EQ(view->fillLayer()->model().borderColor, (platform::SRGBColor{1, 0, 0, 1}));
    EXPECT_EQ(view->fillLayer()->model().borderWidth, 1.5);
}

TEST_F(BoxItemViewTest, TheStandardHoverEffectShrinksImagesByATenthOnEachSide) {
    for (const HoverEffect effect :
         {HoverEffect::standard, HoverEffect::washOnly, HoverEffect::rise, HoverEffect::off}) {
        auto p = parameters();
        p.hoverEffect = effect;
        const auto view = BoxItemView::make(std::move(p));
        view->setFrame({{0, 0}, {40, 40}});
        view->applyResolvedBox(
            resolved(column({leafChild(Leaf::image(ImageRef::asset("known")))})));
        view->layoutSubtreeIfNeeded();
        const Rect expected =
            effect == HoverEffect::standard ? Rect{{4, 4}, {32, 32}} : Rect{{0, 0}, {40, 40}};
        EXPECT_EQ(view->leafViews()[0]->frame(), expected) << int(effect);
        EXPECT_EQ(view->contentView()->frame(), (Rect{{0, 0}, {40, 40}}));
    }
}

TEST_F(BoxItemViewTest, ArrangedFramesAreFlippedIntoTheViewsBottomUpSpace) {
    auto p = parameters();
    p.hoverEffect = HoverEffect::off;
    const auto view = BoxItemView::make(std::move(p));
    view->setFrame({{0, 0}, {60, 70}});
    FlexBox box =
        column({leafChild(Leaf::image(ImageRef::asset("known"))), leafChild(Leaf::label("Ed"))});
    box.align = CrossAlign::center;
    view->applyResolvedBox(resolved(box));
    view->layoutSubtreeIfNeeded();
    // The image (40 × 40, the slot) on top, the label (20 × 14) under it, centred across the
    // widest of them.
    EXPECT_EQ(view->leafViews()[0]->frame(), (Rect{{0, 30}, {40, 40}}));
    EXPECT_EQ(view->leafViews()[1]->frame(), (Rect{{10, 16}, {20, 14}}));
}

TEST_F(BoxItemViewTest, APreviewIsCentredToWholePointsAndLabelsStayInsideTheirField) {
    auto p = parameters();
    p.previewWidth = 100;
    p.hoverEffect = HoverEffect::off;
    const auto cell = BoxItemView::make(std::move(p));
    cell->setFrame({{0, 0}, {151, 80}});
    cell->applyResolvedBox(resolved(column({leafChild(Leaf::image(ImageRef::asset("known")))})));
    cell->layoutSubtreeIfNeeded();
    EXPECT_EQ(cell->imageView()->frame().origin.x, 26);
    EXPECT_EQ(cell->imageView()->frame().size.width, 100);

    // A row whose label starts left of the view and runs past its right edge.
    const auto view = BoxItemView::make(parameters());
    view->setFrame({{0, 0}, {50, 20}});
    FlexBox row;
    row.direction = Axis::row;
    row.justify = MainAlign::center;
    row.children = {leafChild(Leaf::label("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))};
    view->applyResolvedBox(resolved(row));
    view->layoutSubtreeIfNeeded();
    const Rect label = view->leafViews()[0]->frame();
    EXPECT_EQ(label.origin.x, 0);
    EXPECT_LE(label.size.width, 50);
}

TEST_F(BoxItemViewTest, TheFillRoundnessIsAFractionOfHalfTheShorterSide) {
    const std::vector<std::pair<double, double>> cases{{1, 20}, {2, 20}, {-1, 0}, {0.5, 10}};
    for (const auto& [roundness, radius] : cases) {
        auto p = parameters();
        p.fillCornerRoundness = roundness;
        const auto view = BoxItemView::make(std::move(p));
        view->setFrame({{0, 0}, {40, 60}});
        view->applyResolvedBox(resolved(column({leafChild(Leaf::label("A"))})));
        view->layoutSubtreeIfNeeded();
        EXPECT_EQ(view->fillLayer()->model().cornerRadius, radius) << roundness;
    }
}

TEST_F(BoxItemViewTest, AMeterShowsOnlyWithAFillAndNeverFillsPastItsRun) {
    const auto meterView = [&](double fraction) {
        const auto view = BoxItemView::make(parameters());
        view->setFrame({{0, 0}, {40, 40}});
        ResolvedBox box = resolved(column({leafChild(Leaf::image(ImageRef::asset("known")))}));
        box.decoration.meter = CodableMeter(fraction, CodableColor{0, 1, 0, 1});
        view->applyResolvedBox(box);
        view->layoutSubtreeIfNeeded();
        return view;
    };
    const auto empty = meterView(0);
    ASSERT_NE(empty->placedMeter(), nullptr);
    EXPECT_TRUE(empty->placedMeter()->isHidden());
    EXPECT_TRUE(empty->placedMeter()->subviews().front()->isHidden());
    const auto full = meterView(1.5);
    ASSERT_NE(full->placedMeter(), nullptr);
    EXPECT_FALSE(full->placedMeter()->isHidden());
    const Rect run = full->placedMeter()->frame();
    const Rect fill = full->placedMeter()->subviews().front()->frame();
    const double inset = run.height() * 0.14;
    EXPECT_NEAR(fill.width(), run.width() - 2 * inset, 1e-9);
    EXPECT_EQ(full->placedMeter()->subviews().front()->layer()->model().backgroundColor,
              (platform::SRGBColor{0, 1, 0, 1}));
}

TEST_F(BoxItemViewTest, ATowerCellPressIsAClickWithinFourPointsAndADragOutBeyond) {
    std::vector<std::string> events;
    auto p = parameters();
    p.onClick = [&](const ItemIdentity&) { events.push_back("click"); };
    p.onDragOut = [&](BoxItemView&, const platform::MouseEvent&) { events.push_back("drag"); };
    const auto view = BoxItemView::make(std::move(p));
    const auto at = [](double x, double y) {
        platform::MouseEvent event;
        event.locationInWindow = {x, y};
        return event;
    };
    view->mouseDown(at(10, 10));
    EXPECT_TRUE(events.empty());
    view->mouseDragged(at(14, 10));
    view->mouseUp(at(14, 10));
    EXPECT_EQ(events, std::vector<std::string>{"click"});
    events.clear();
    view->mouseDown(at(10, 10));
    view->mouseDragged(at(14.01, 10));
    view->mouseUp(at(14.01, 10));
    EXPECT_EQ(events, std::vector<std::string>{"drag"});
    EXPECT_FALSE(view->towerPressGesture());

    // Without a drag-out callback a press clicks at once.
    events.clear();
    auto plain = parameters();
    plain.onClick = [&](const ItemIdentity&) { events.push_back("click"); };
    const auto bar = BoxItemView::make(std::move(plain));
    bar->mouseDown(at(0, 0));
    EXPECT_EQ(events, std::vector<std::string>{"click"});
}

TEST_F(BoxItemViewTest, AccessibilityTellsWindowCountsPressesAndLetsClicksFallThroughLeaves) {
    const auto view = BoxItemView::make(parameters());
    EXPECT_EQ(view->accessibilityValue(), std::nullopt);
    view->windowSetOrdinal = BoxItemView::WindowSetOrdinal{1, 0};
    EXPECT_EQ(view->accessibilityValue(), std::nullopt);
    view->windowSetOrdinal = BoxItemView::WindowSetOrdinal{3, 1};
    EXPECT_EQ(view->accessibilityValue(), "3 windows");
    EXPECT_FALSE(view->accessibilityPerformPress());
    int presses = 0;
    view->onAccessibilityActivate = [&] { ++presses; };
    EXPECT_TRUE(view->accessibilityPerformPress());
    EXPECT_EQ(presses, 1);
    view->setActive(true);
    EXPECT_TRUE(view->isAccessibilitySelected());

    view->setFrame({{0, 0}, {100, 40}});
    FlexBox row;
    row.direction = Axis::row;
    row.children = {leafChild(Leaf::label("B")), leafChild(Leaf::image(ImageRef::asset("known"))),
                    leafChild(Leaf::label("A"))};
    view->applyResolvedBox(resolved(row));
    view->layoutSubtreeIfNeeded();
    // The labels are its children, left to right; the image is none.
    const auto children = view->accessibilityChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], view->leafViews()[0]);
    EXPECT_EQ(children[1], view->leafViews()[2]);
    // A point on the content view between leaves hits the item view itself.
    EXPECT_EQ(view->hitTest({95, 2}), view.get());
}

} // namespace
} // namespace vorlane
