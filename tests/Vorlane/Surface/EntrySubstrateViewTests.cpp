// The entry substrate view: rebuilding only on a new signature, the leaf views a box yields
// (and those it does not), the decoration's colours and opacity, the image treatments, the
// image slot, the flip of arranged frames, and the pairing of views with their own children's
// frames.
#include "Vorlane/Surface/EntrySubstrateView.h"

#include "Engine/Layout/ExtentFunction.h"
#include "Platform/UI/Appearance.h"
#include "tests/Engine/Layout/FlexTestSupport.h"
#include "tests/Vorlane/Surface/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace vorlane {
namespace {

using platform::Rect;
using platform::Size;
using platform::SRGBColor;

// Labels are as wide as ten points per character and 10 high; images 16 × 16.
class FixedMeasurer final : public LeafExtentResolving {
public:
    ExtentDeclaration extent(const Leaf& leaf, Axis) const override {
        if (const auto* label = leaf.as<Leaf::Label>()) {
            return ExtentDeclaration::constant({10.0 * double(label->text.size()), 10});
        }
        return ExtentDeclaration::constant({16, 16});
    }
};

// Gives every host image token the pixels handle of the same name.
class HandleImages final : public HostImageResolving {
public:
    std::optional<ResolvedImage> resolve(const std::string& token) const override {
        return ResolvedImage::hostPixels(ResolvedImageHandle{token});
    }
    std::optional<ResolvedImage> resolveAlternate(const std::string&) const override {
        return std::nullopt;
    }
};

class RedPixels final : public HostPixelDrawing {
public:
    std::optional<platform::Image> pixels(const ResolvedImageHandle&) const override {
        platform::Bitmap bitmap = platform::Bitmap::blank(2, 2, 1.0);
        for (auto& pixel : bitmap.pixels) {
            pixel = 0xFFFF0000u;
        }
        return platform::Image(bitmap);
    }
};

using test_support::leafChild;

ResolvedBox boxOf(std::vector<FlexChild> children, Axis direction = Axis::row) {
    ResolvedBox box;
    box.box.direction = direction;
    box.box.children = std::move(children);
    return box;
}

RenderSignature signature(const std::string& label) {
    RenderAttributes attributes;
    attributes.label = label;
    return RenderSignature(RenderSpec::composed(attributes));
}

class EntrySubstrateViewTest : public test_support::SurfaceFixture {
protected:
    std::shared_ptr<EntrySubstrateView> make(
        std::optional<double> slot = std::nullopt,
        std::shared_ptr<const HostImageResolving> images = std::make_shared<UnresolvedHostImages>(),
        std::shared_ptr<const HostPixelDrawing> pixels = std::make_shared<NoHostPixels>()) {
        return std::make_shared<EntrySubstrateView>(Rect{{0, 0}, {200, 40}}, std::move(images),
                                                    std::move(pixels),
                                                    std::make_shared<FixedMeasurer>(), slot);
    }
};

TEST_F(EntrySubstrateViewTest, RebuildsOnlyForANewSignature) {
    const auto view = make();
    const auto render = ResolvedRender::box(boxOf({leafChild(Leaf::label("A"))}));
    EXPECT_TRUE(view->apply(render, signature("A")));
    const auto first = view->leafViews();
    EXPECT_FALSE(view->apply(render, signature("A")));
    EXPECT_EQ(view->leafViews(), first) << "the same views, not rebuilt";
    EXPECT_TRUE(view->apply(render, signature("B")));
    EXPECT_NE(view->leafViews(), first);
}

TEST_F(EntrySubstrateViewTest, ALiveViewEmptiesTheView) {
    const auto view = make();
    view->apply(ResolvedRender::box(boxOf({leafChild(Leaf::label("A"))})), signature("A"));
    ASSERT_EQ(view->subviews().size(), 1u);
    EXPECT_TRUE(view->apply(ResolvedRender::liveView("clock"), signature("live")));
    EXPECT_TRUE(view->leafViews().empty());
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_EQ(view->currentBox(), std::nullopt);
}

TEST_F(EntrySubstrateViewTest, OnlyTopLevelLeavesThatGiveSomethingGetViews) {
    const auto view = make(std::nullopt, std::make_shared<HandleImages>());
    FlexBox nested;
    nested.children = {leafChild(Leaf::label("inner"))};
    view->apply(ResolvedRender::box(boxOf({
                    FlexChild{0, FlexContent::box(nested)},
                    leafChild(Leaf::label("outer")),
                    leafChild(Leaf::image(ImageRef::systemSymbol("no.such.symbol"))),
                    leafChild(Leaf::image(ImageRef::hostImage("screenshot"))),
                    leafChild(Leaf::liveView("clock", RenderAttributes{})),
                })),
                signature("A"));
    ASSERT_EQ(view->leafViews().size(), 1u)
        << "no view for a nested box, an unknown symbol, host pixels nobody draws or a live view";
    const auto* label = dynamic_cast<const SubstrateLabel*>(view->leafViews()[0].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().text, "outer");
    EXPECT_EQ(view->leafChildIndices(), std::vector<std::size_t>{1});
}

TEST_F(EntrySubstrateViewTest, HostPixelsShowWhereTheHostDrawsThem) {
    const auto view =
        make(std::nullopt, std::make_shared<HandleImages>(), std::make_shared<RedPixels>());
    view->apply(ResolvedRender::box(boxOf({leafChild(Leaf::image(ImageRef::hostImage("x")))})),
                signature("A"));
    ASSERT_EQ(view->leafViews().size(), 1u);
    const auto* image = dynamic_cast<const platform::ImageView*>(view->leafViews()[0].get());
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->image());
    EXPECT_EQ(image->image()->bitmap().pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image->scaling(), platform::ImageScaling::proportionallyUpOrDown);
}

TEST_F(EntrySubstrateViewTest, AttributesLowerToAColumnOfImageAndLabel) {
    const auto view = make();
    RenderAttributes attributes;
    attributes.label = "Files";
    view->apply(ResolvedRender::attributes(attributes), signature("Files"));
    ASSERT_EQ(view->leafViews().size(), 1u);
    const auto* label = dynamic_cast<const SubstrateLabel*>(view->leafViews()[0].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rotationDegrees(), 0);
    EXPECT_EQ(label->text().alignment, platform::TextAlignment::center);
    EXPECT_EQ(label->text().fontSize, platform::Fonts::kSmallSystemFontSize);
    EXPECT_EQ(label->text().color,
              platform::SystemAppearance::shared().color(platform::SystemColor::label));
    ASSERT_TRUE(view->currentBox());
    EXPECT_EQ(view->currentBox()->box.direction, Axis::column);

    attributes.image = ImageRef::systemSymbol("app");
    attributes.labelRotation = 90;
    view->apply(ResolvedRender::attributes(attributes), signature("turned"));
    ASSERT_EQ(view->leafViews().size(), 2u);
    EXPECT_NE(dynamic_cast<const platform::ImageView*>(view->leafViews()[0].get()), nullptr);
    EXPECT_EQ(dynamic_cast<const SubstrateLabel*>(view->leafViews()[1].get())->rotationDegrees(),
              90);
}

TEST_F(EntrySubstrateViewTest, TheDecorationGivesBackgroundOpacityAndForeground) {
    const auto view =
        make(std::nullopt, std::make_shared<HandleImages>(), std::make_shared<RedPixels>());
    auto box =
        boxOf({leafChild(Leaf::image(ImageRef::hostImage("x"))), leafChild(Leaf::label("A"))});
    box.decoration.background = CodableColor{0, 0, 1, 1};
    box.decoration.opacity = 0.5;
    box.decoration.foreground = CodableColor{0, 1, 0, 1};
    view->apply(ResolvedRender::box(box), signature("A"));
    EXPECT_EQ(view->layer()->model().backgroundColor, (SRGBColor{0, 0, 1, 1}));
    EXPECT_EQ(view->alpha(), 0.5);
    const auto* image = dynamic_cast<const platform::ImageView*>(view->leafViews()[0].get());
    EXPECT_EQ(image->image()->bitmap().pixel(0, 0), 0xFF00FF00u) << "tinted by the foreground";
    const auto* label = dynamic_cast<const SubstrateLabel*>(view->leafViews()[1].get());
    EXPECT_EQ(label->text().color, (SRGBColor{0, 1, 0, 1}));

    box.decoration = BoxDecoration{};
    view->apply(ResolvedRender::box(box), signature("B"));
    EXPECT_EQ(view->layer()->model().backgroundColor, std::nullopt);
    EXPECT_EQ(view->alpha(), 1.0);
    image = dynamic_cast<const platform::ImageView*>(view->leafViews()[0].get());
    EXPECT_EQ(image->image()->bitmap().pixel(0, 0), 0xFFFF0000u) << "keeps its colours";
}

TEST_F(EntrySubstrateViewTest, TreatmentsRunGrayscaleThenTintThenDim) {
    platform::Bitmap bitmap = platform::Bitmap::blank(1, 1, 1.0);
    bitmap.setPixel(0, 0, 0xFFFF0000u);
    const platform::Image red(bitmap);
    EXPECT_EQ(SubstrateRenderer::grayscaled(red).bitmap().pixel(0, 0), 0xFF363636u);
    EXPECT_EQ(SubstrateRenderer::dimmed(red).bitmap().pixel(0, 0), 0x66660000u);
    // Grayscale first, so the tint decides the colour; then dimmed.
    EXPECT_EQ(SubstrateRenderer::applyTreatments(red, CodableColor{0, 0, 1, 1}, true, true)
                  .bitmap()
                  .pixel(0, 0),
              0x66000066u);
    // An image without pixels comes back unchanged.
    const platform::Image empty;
    EXPECT_TRUE(
        SubstrateRenderer::applyTreatments(empty, CodableColor{0, 0, 1, 1}, true, true).isNull());
    // A half-transparent pixel keeps its alpha under the tint.
    bitmap.setPixel(0, 0, 0x80800000u);
    EXPECT_EQ(SubstrateRenderer::tinted(platform::Image(bitmap), SRGBColor{0, 0, 1, 1})
                  .bitmap()
                  .pixel(0, 0),
              0x80000080u);
}

TEST_F(EntrySubstrateViewTest, AnImageSlotSizesImagesWithoutASizeOfTheirOwn) {
    const auto view = make(32);
    view->apply(
        ResolvedRender::box(boxOf({leafChild(Leaf::image(ImageRef::systemSymbol("app"))),
                                   leafChild(Leaf::image(ImageRef::systemSymbol("app"), 20.0))})),
        signature("A"));
    view->layoutSubtreeIfNeeded();
    ASSERT_EQ(view->leafViews().size(), 2u);
    EXPECT_EQ(view->leafViews()[0]->frame().size, (Size{32, 32}));
    EXPECT_EQ(view->leafViews()[1]->frame().size, (Size{16, 16})) << "what the measurer says";
}

TEST_F(EntrySubstrateViewTest, ArrangedFramesAreFlippedIntoTheView) {
    const auto view = make();
    view->setFrame(Rect{{0, 0}, {200, 40}});
    auto box = boxOf({leafChild(Leaf::label("AB"))});
    box.box.padding = FlexPadding{4, 0, 6, 0};
    view->apply(ResolvedRender::box(box), signature("A"));
    view->layoutSubtreeIfNeeded();
    EXPECT_EQ(view->leafViews()[0]->frame(), (Rect{{4, 24}, {20, 10}}));
}

TEST_F(EntrySubstrateViewTest, AChildWithoutAViewDoesNotShiftLaterViewsIntoItsFrame) {
    const auto view = make();
    view->apply(ResolvedRender::box(boxOf({
                    leafChild(Leaf::image(ImageRef::systemSymbol("no.such.symbol"), 50.0)),
                    leafChild(Leaf::label("AB")),
                })),
                signature("A"));
    view->layoutSubtreeIfNeeded();
    ASSERT_EQ(view->leafViews().size(), 1u);
    // The unresolved image still takes its 16 points at the start of the row.
    EXPECT_EQ(view->leafViews()[0]->frame().origin.x, 16);
    EXPECT_EQ(view->leafViews()[0]->frame().size, (Size{20, 10}));
}

TEST_F(EntrySubstrateViewTest, FunctionExtentsAreEvaluatedAtTheSizingScalar) {
    class Growing final : public LeafExtentResolving {
    public:
        ExtentDeclaration extent(const Leaf&, Axis) const override {
            return ExtentDeclaration::function(
                ExtentFunction({ExtentFunction::Breakpoint(0, {10, 10}),
                                ExtentFunction::Breakpoint(1, {30, 30})}));
        }
    };
    const auto view = std::make_shared<EntrySubstrateView>(
        Rect{{0, 0}, {200, 40}}, std::make_shared<UnresolvedHostImages>(),
        std::make_shared<NoHostPixels>(), std::make_shared<Growing>(), std::nullopt);
    view->apply(ResolvedRender::box(boxOf({leafChild(Leaf::label("A"))})), signature("A"));
    view->layoutSubtreeIfNeeded();
    EXPECT_EQ(view->leafViews()[0]->frame().size, (Size{30, 30}));
    view->setSizingScalar(0.5);
    view->setNeedsLayout(true);
    view->layoutSubtreeIfNeeded();
    EXPECT_EQ(view->leafViews()[0]->frame().size, (Size{20, 20}));
}

} // namespace
} // namespace vorlane

namespace vorlane {
namespace {

class SubstrateLabelTest : public test_support::SurfaceFixture {};

TEST_F(SubstrateLabelTest, ATurnedLabelDrawsItsLineTurnedAboutItsCentre) {
    auto upright = std::make_shared<SubstrateLabel>(0);
    upright->setText("Documents");
    upright->setFrame(Rect{{0, 0}, {80, 14}});
    upright->layoutSubtreeIfNeeded();
    EXPECT_EQ(upright->turnedText(), nullptr);
    EXPECT_TRUE(upright->layer()->model().text);

    auto turned = std::make_shared<SubstrateLabel>(90);
    turned->setText("Documents");
    turned->setFrame(Rect{{0, 0}, {80, 14}});
    turned->setNeedsLayout(true);
    turned->layoutSubtreeIfNeeded();
    ASSERT_NE(turned->turnedText(), nullptr);
    EXPECT_FALSE(turned->layer()->model().text) << "the upright line is not drawn";
    const Rect box = turned->turnedText()->frame();
    EXPECT_NEAR(box.size.width, 14, 1);
    EXPECT_NEAR(box.size.height, 80, 1);
    EXPECT_NEAR(box.origin.x + box.size.width / 2, 40, 0.5) << "about the label's centre";
    EXPECT_NEAR(box.origin.y + box.size.height / 2, 7, 0.5);
    // The ink of a line runs along its length: up the turned box, not across it.
    const auto& pixels = turned->turnedText()->layer()->model().contents->bitmap();
    int inkRows = 0;
    for (int row = 0; row < pixels.height; ++row) {
        for (int column = 0; column < pixels.width; ++column) {
            if (platform::alphaOf(pixels.pixel(column, row)) > 0) {
                ++inkRows;
                break;
            }
        }
    }
    EXPECT_GT(inkRows, pixels.height / 2);
}

} // namespace
} // namespace vorlane
