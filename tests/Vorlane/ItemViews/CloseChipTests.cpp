// The close chip of a tower cell or row: its size and place in the cell, its colours and glyph,
// and clicks on the glyph.
#include "Vorlane/ItemViews/BoxItemView.h"

#include "Engine/Layout/LeafExtents.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;

class NoExtents final : public LeafExtentResolving {
public:
    ExtentDeclaration extent(const Leaf&, Axis) const override {
        return ExtentDeclaration::constant({0, 0});
    }
};

class CloseChipTest : public test_support::GuiTestSuite {
protected:
    std::shared_ptr<BoxItemView> cell(Rect frame, bool centredInRow) {
        BoxItemView::Parameters p;
        p.identity = ItemIdentity{"window:org.example.Editor:7"};
        p.measurer = std::make_shared<NoExtents>();
        p.hoverDrivenExternally = true;
        p.closeButtonCentersInRow = centredInRow;
        p.onClose = [this](const ItemIdentity& identity) { closed.push_back(identity.token); };
        auto view = BoxItemView::make(std::move(p));
        view->applyResolvedBox(ResolvedBox{FlexBox{}, BoxDecoration{}, std::nullopt, std::nullopt});
        view->setFrame(frame);
        view->layoutSubtreeIfNeeded();
        return view;
    }

    std::vector<std::string> closed;
};

TEST_F(CloseChipTest, TheChipSitsInTheCornerOrCentredInTheRowAndHidesWhenTooSmall) {
    struct Case {
        Rect cell;
        bool centredInRow;
        std::optional<Rect> chip; // none: hidden even while hovered
    };
    const std::vector<Case> cases{
        {{{0, 0}, {60, 40}}, false, Rect{{41, 21}, {16, 16}}},
        {{{0, 0}, {20, 20}}, false, Rect{{1, 1}, {16, 16}}},
        {{{0, 0}, {40, 13}}, false, Rect{{27, 0}, {10, 10}}},
        {{{0, 0}, {40, 12}}, false, std::nullopt},
        {{{0, 0}, {200, 30}}, true, Rect{{174, 7}, {16, 16}}},
    };
    for (const Case& c : cases) {
        const auto view = cell(c.cell, c.centredInRow);
        const auto& chip = view->closeButton();
        EXPECT_TRUE(chip->isHidden()) << c.cell.size.width << "x" << c.cell.size.height;
        view->setHovered(true);
        view->layoutSubtreeIfNeeded();
        if (c.chip) {
            EXPECT_FALSE(chip->isHidden()) << c.cell.size.height;
            EXPECT_EQ(chip->frame(), *c.chip) << c.cell.size.height;
            EXPECT_EQ(chip->layer()->model().cornerRadius, c.chip->size.width / 2);
        } else {
            EXPECT_TRUE(chip->isHidden()) << c.cell.size.height;
        }
    }
}

TEST_F(CloseChipTest, AHotChipStaysRedAcrossLayoutPassesAndCoolsWhenItsCellIsLeft) {
    const auto view = cell({{0, 0}, {60, 40}}, false);
    const auto& chip = view->closeButton();
    EXPECT_EQ(chip->layer()->model().backgroundColor, BoxItemView::CloseButton::restColor());
    view->setHovered(true);
    chip->setChipHovered(true);
    view->setFrame({{0, 0}, {80, 50}});
    view->setNeedsLayout(true);
    view->layoutSubtreeIfNeeded();
    EXPECT_EQ(chip->layer()->model().backgroundColor, BoxItemView::CloseButton::hotColor());
    view->setHovered(false);
    EXPECT_FALSE(chip->isChipHovered());
    EXPECT_EQ(chip->layer()->model().backgroundColor, BoxItemView::CloseButton::restColor());
}

TEST_F(CloseChipTest, TheGlyphIsAWhiteCrossInTheMiddleAndLetsClicksThroughToTheChip) {
    EXPECT_EQ(BoxItemView::CloseButton::restColor(), (platform::SRGBColor{0, 0, 0, 0.55}));
    // Black at 0.55 over white is a grey of luminance about 0.171, darker than the crossover.
    EXPECT_EQ(BoxItemView::CloseButton::glyphTint(), (platform::SRGBColor{1, 1, 1, 1}));
    const auto view = cell({{0, 0}, {60, 40}}, false);
    view->setHovered(true);
    view->layoutSubtreeIfNeeded();
    const auto& chip = view->closeButton();
    const auto& glyph = chip->glyph();
    ASSERT_TRUE(glyph->image());
    EXPECT_EQ(glyph->image()->size(), (platform::Size{9, 9}));
    EXPECT_EQ(glyph->scaling(), platform::ImageScaling::none);
    EXPECT_EQ(glyph->frame(), (Rect{{3.5, 3.5}, {9, 9}}));
    EXPECT_EQ(chip->toolTip(), "Close window");
    EXPECT_TRUE(chip->acceptsFirstMouse());
    // The glyph's centre, in the cell: the hit lands on the chip's button.
    const platform::View* hit = view->hitTest({41 + 8, 21 + 8});
    EXPECT_EQ(hit, chip.get());
}

} // namespace
} // namespace vorlane
