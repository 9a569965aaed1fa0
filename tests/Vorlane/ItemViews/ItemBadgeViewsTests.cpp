// The badges of an item view: their views and glyphs, their place at the icon's corners or in a
// line before the close chip, the hover lift of the content and how far content overhangs.
#include "Vorlane/ItemViews/ItemBadgeViews.h"

#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Layout/LeafExtents.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Controls.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;
using End = BadgeCorner::AxisEnd;

class BadgeFixedMeasurer final : public LeafExtentResolving {
public:
    // Leaves other than sized images measure zero, so the icon alone gives the box its content
    // size. Badges are sized by the view and don't pass through here.
    ExtentDeclaration extent(const Leaf& leaf, Axis) const override {
        if (const auto* image = leaf.as<Leaf::Image>(); image && image->size) {
            return ExtentDeclaration::constant({*image->size, *image->size});
        }
        return ExtentDeclaration::constant({0, 0});
    }
};

platform::Image badgeTestImage() {
    platform::Bitmap bitmap = platform::Bitmap::blank(8, 8, 1);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), 0xFF204080u);
    return platform::Image(std::move(bitmap));
}

// Without a tint the badge takes the system fill; the default corner is the end of both axes, the
// one the placement tests measure as 38 - pull(36) for an icon of 36.
CodableBadge textBadge(std::string text, BadgeCorner corner = {End::end, End::end},
                       std::optional<CodableColor> tint = std::nullopt) {
    return CodableBadge(corner, false, "", CodableBadge::Value::text(std::move(text), tint),
                        BadgeLookDeclaration(BadgeLook::value));
}

// The badge carries the text "3" on purpose: the dot look has to win over the value, so that no
// glyph is made for it.
CodableBadge dotBadge() {
    return CodableBadge({End::end, End::end}, false, "", CodableBadge::Value::text("3"),
                        BadgeLookDeclaration(BadgeLook::dot));
}

CodableBadge pictureBadge(std::string asset, bool allowFallback) {
    return CodableBadge({End::end, End::end}, allowFallback, "",
                        CodableBadge::Value::picture(ImageRef::asset(std::move(asset))),
                        BadgeLookDeclaration(BadgeLook::picture));
}

class ItemBadgeViewsTest : public test_support::GuiTestSuite {
protected:
    BoxItemView::Parameters parameters() {
        BoxItemView::Parameters p;
        p.identity = ItemIdentity{"bundle:org.example.Mail"};
        p.measurer = std::make_shared<BadgeFixedMeasurer>();
        p.hoverEffect = HoverEffect::off;
        // The lambda captures the fixture and writes to its list, so a view made from these
        // parameters must not outlive the test.
        p.resolveImage = [this](const ImageRef& ref) -> std::optional<LeafImage> {
            // Recorded before the answer is chosen, so references that fail to resolve are listed
            // too.
            asked.push_back(ref);
            // System symbols always resolve, as does the asset "known"; any other asset, such as
            // "missing", gets no image. That lets a test withhold a picture while its placeholder
            // is still available.
            if (ref.is<ImageRef::SystemSymbol>() || ref.text() == "known") {
                return LeafImage{badgeTestImage(), false};
            }
            return std::nullopt;
        };
        return p;
    }

    // A square item of `side` + 4 points whose icon of `icon` points sits 2 in from each edge.
    std::shared_ptr<BoxItemView> item(double icon, std::vector<CodableBadge> badges,
                                      BoxItemView::Parameters p) {
        auto view = BoxItemView::make(std::move(p));
        FlexBox box;
        box.padding = FlexPadding{2, 2, 2, 2};
        box.children.push_back(
            FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::asset("known"), icon))});
        BoxDecoration decoration;
        decoration.badges = std::move(badges);
        view->applyResolvedBox(ResolvedBox{box, decoration, std::nullopt, std::nullopt});
        // An icon of 36 makes an item of 40 with the icon spanning 2 … 38, the two numbers the
        // corner expectations start from.
        view->setFrame({{0, 0}, {icon + 4, icon + 4}});
        // New badge views stay hidden and unsized until a layout, so one runs here and callers can
        // read frames straight away.
        view->layoutSubtreeIfNeeded();
        return view;
    }
    std::shared_ptr<BoxItemView> item(double icon, std::vector<CodableBadge> badges) {
        return item(icon, std::move(badges), parameters());
    }

    // How far a badge's middle moves in from the icon's square corner along each axis, for an icon
    // of this side. It is built from the engine's own constants, so the expected positions follow
    // if the anchor's rounding is changed.
    static double pull(double side) {
        return BarGeometry::badgeAnchorCornerRadiusFraction * side *
               BarGeometry::diagonalPullFactor();
    }

    // Grows over all items made in one test; clear it before checking what a single item asked
    // for.
    std::vector<ImageRef> asked;
};

// The expected sizes scale with the icon: 17.64 is 0.49 × 36, and the width 27.342 is 1.55 times
// that height. A corner radius of half the height makes the wider shape a pill.
TEST_F(ItemBadgeViewsTest, ATwoCharacterBadgeIsAPillCentredOnTheIconsPulledInCorner) {
    const auto view = item(36, {textBadge("12")});
    ASSERT_EQ(view->placedBadges().size(), 1u);
    const auto& placed = view->placedBadges()[0];
    EXPECT_EQ(placed.view->superview(), view->contentView().get());
    EXPECT_FALSE(placed.view->isHidden());
    const Rect frame = placed.view->frame();
    EXPECT_NEAR(frame.height(), 17.64, 1e-9);
    EXPECT_NEAR(frame.width(), 27.342, 1e-9);
    EXPECT_NEAR(frame.midX(), 38 - pull(36), 1e-9);
    EXPECT_NEAR(frame.midY(), 38 - pull(36), 1e-9);
    EXPECT_NEAR(placed.view->layer()->model().cornerRadius, 17.64 / 2, 1e-9);
    EXPECT_EQ(placed.view->layer()->model().backgroundColor,
              platform::SystemAppearance::shared().color(platform::SystemColor::label));
    const auto label = std::dynamic_pointer_cast<platform::Label>(placed.glyph);
    // The cast gives null when the glyph is not a label, and the test must stop then, because the
    // lines below dereference it.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->superview(), placed.view.get());
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text().text, "12");
    EXPECT_NEAR(label->text().fontSize, 0.72 * 17.64, 1e-9);
    // The label's frame is in the badge's own coordinates, so its middle is compared with half the
    // badge's size and not with the badge's place in the content view.
    EXPECT_NEAR(label->frame().midX(), frame.width() / 2, 1e-9);
    EXPECT_NEAR(label->frame().midY(), frame.height() / 2, 1e-9);
    // Neither the badge nor its glyph speaks for itself: the item reports it in its value.
    EXPECT_FALSE(placed.view->isAccessibilityElement());
    EXPECT_FALSE(label->isAccessibilityElement());
    EXPECT_EQ(view->accessibilityValue(), std::optional<std::string>("12"));

    // Two characters are shown as they are, while a third turns the text into "9+".
    const auto three = item(36, {textBadge("123")});
    EXPECT_EQ(
        std::dynamic_pointer_cast<platform::Label>(three->placedBadges()[0].glyph)->text().text,
        "9+");
}

TEST_F(ItemBadgeViewsTest, EachCornerPutsTheBadgesMiddleOnThatCornersPoint) {
    struct Case {
        BadgeCorner corner;
        double x;
        double y;
    };
    // The icon spans 2 … 38, and each corner is pulled in by the same amount on both axes. The
    // first part of a corner selects x and the second y, so end and start give far, near.
    const double near = 2 + pull(36);
    const double far = 38 - pull(36);
    const std::vector<Case> cases{{{End::start, End::start}, near, near},
                                  {{End::end, End::start}, far, near},
                                  {{End::start, End::end}, near, far},
                                  {{End::end, End::end}, far, far}};
    for (const auto& c : cases) {
        const auto view = item(36, {textBadge("1", c.corner)});
        const Rect frame = view->placedBadges()[0].view->frame();
        EXPECT_NEAR(frame.midX(), c.x, 1e-9);
        EXPECT_NEAR(frame.midY(), c.y, 1e-9);
    }
}

TEST_F(ItemBadgeViewsTest, ATintedBadgeFillsWithItsTintAndInksItsTextToContrast) {
    const CodableColor red{0.9, 0.1, 0.1, 1};
    const auto view = item(36, {textBadge("4", {End::end, End::end}, red)});
    const auto& placed = view->placedBadges()[0];
    EXPECT_EQ(placed.view->layer()->model().backgroundColor,
              (platform::SRGBColor{0.9, 0.1, 0.1, 1}));
    const auto label = std::dynamic_pointer_cast<platform::Label>(placed.glyph);
    ASSERT_NE(label, nullptr);
    // The badge has no text colour of its own; white is the ink chosen to contrast with this red
    // fill.
    EXPECT_EQ(label->text().color, (platform::SRGBColor{1, 1, 1, 1}));
}

// The small sides fit a share of 0.3675: 16 gives 5.88 and 10 gives 3.675. For 36 the share would
// be 13.23, but a dot stops at 6, and for 8 it is 2.94, under the limit of 3, so the badge is
// hidden.
TEST_F(ItemBadgeViewsTest, SmallIconsGetBlankCirclesAndDotsThatVanishBelowThreePoints) {
    struct Case {
        const char* name;
        double icon;
        BadgeDraw::BadgeSize size;
        CodableBadge badge;
        double side; // 0: hidden
        bool glyphShown;
    };
    const std::vector<Case> cases{
        {"text on 16 at small", 16, BadgeDraw::BadgeSize::small, textBadge("12"), 5.88, false},
        {"dot on 36", 36, BadgeDraw::BadgeSize::medium, dotBadge(), 6, false},
        {"dot on 10", 10, BadgeDraw::BadgeSize::medium, dotBadge(), 3.675, false},
        {"dot on 8", 8, BadgeDraw::BadgeSize::medium, dotBadge(), 0, false},
    };
    for (const auto& c : cases) {
        auto p = parameters();
        p.badgeSize = c.size;
        const auto view = item(c.icon, {c.badge}, std::move(p));
        const auto& placed = view->placedBadges()[0];
        EXPECT_EQ(placed.view->isHidden(), c.side == 0) << c.name;
        if (c.side > 0) {
            EXPECT_NEAR(placed.view->frame().width(), c.side, 1e-9) << c.name;
            EXPECT_NEAR(placed.view->frame().height(), c.side, 1e-9) << c.name;
            EXPECT_NEAR(placed.view->layer()->model().cornerRadius, c.side / 2, 1e-9) << c.name;
        }
        // Dots have no glyph to ask, so this check concerns the text badge on the small icon,
        // which keeps its label but hides it.
        if (placed.glyph) {
            EXPECT_EQ(!placed.glyph->isHidden(), c.glyphShown) << c.name;
        }
    }
    // A dot carries no glyph at all.
    EXPECT_EQ(item(36, {dotBadge()})->placedBadges()[0].glyph, nullptr);
}

TEST_F(ItemBadgeViewsTest, AnUnresolvablePictureShowsThePlaceholderOnlyWhenTheBadgeAllowsIt) {
    const auto fallback = item(36, {pictureBadge("missing", true)});
    const auto& placed = fallback->placedBadges()[0];
    const auto image = std::dynamic_pointer_cast<platform::ImageView>(placed.glyph);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->image().has_value());
    // The placeholder is a system symbol requested through the same resolver, so the list shows
    // that it was asked for after the badge's own picture failed.
    EXPECT_NE(std::find(asked.begin(), asked.end(), ImageRef::systemSymbol("app.dashed")),
              asked.end());
    // A picture badge has no fill behind it, and its image covers the whole badge.
    EXPECT_EQ(placed.view->layer()->model().backgroundColor, std::nullopt);
    EXPECT_EQ(image->frame(), placed.view->bounds());
    EXPECT_FALSE(image->isHidden());

    // The first item has already asked for the placeholder, and its entry would make the check on
    // the second item fail.
    asked.clear();
    const auto strict = item(36, {pictureBadge("missing", false)});
    const auto plain =
        std::dynamic_pointer_cast<platform::ImageView>(strict->placedBadges()[0].glyph);
    ASSERT_NE(plain, nullptr);
    // Without permission to fall back, the badge still gets an image view, but an empty one, and
    // the placeholder is not even requested.
    EXPECT_FALSE(plain->image().has_value());
    EXPECT_EQ(std::find(asked.begin(), asked.end(), ImageRef::systemSymbol("app.dashed")),
              asked.end());
}

TEST_F(ItemBadgeViewsTest, LineBadgesStandSideBySideBeforeTheCloseChip) {
    // A chip 14 high at x = 80: the cell is 97 × 17.
    auto p = parameters();
    p.badgeArrangement = BadgeArrangement::line;
    // Setting a close handler is what gives the item its chip; the handler does nothing because no
    // click is made.
    p.onClose = [](const ItemIdentity&) {};
    const auto view = BoxItemView::make(std::move(p));
    BoxDecoration decoration;
    decoration.badges = {textBadge("1"), textBadge("2")};
    view->applyResolvedBox(ResolvedBox{FlexBox{}, decoration, std::nullopt, std::nullopt});
    view->setFrame({{0, 0}, {97, 17}});
    view->layoutSubtreeIfNeeded();
    // The badge places are counted back from the chip, so the test stops here if the chip itself
    // is elsewhere.
    ASSERT_EQ(view->closeButton()->frame(), (Rect{{80, 0}, {14, 14}}));
    ASSERT_EQ(view->placedBadges().size(), 2u);
    // The squares are as high as the chip and 4 points apart, running away from it: 80 - 4 - 14 =
    // 62, then 62 - 4 - 14 = 44. The first badge in the list is therefore the one nearest the
    // chip.
    EXPECT_EQ(view->placedBadges()[0].view->frame(), (Rect{{62, 0}, {14, 14}}));
    EXPECT_EQ(view->placedBadges()[1].view->frame(), (Rect{{44, 0}, {14, 14}}));
    EXPECT_EQ(
        std::dynamic_pointer_cast<platform::Label>(view->placedBadges()[1].glyph)->text().text,
        "2");

    // Without a chip the squares are 16 high and end 4 points before the trailing edge.
    auto q = parameters();
    q.badgeArrangement = BadgeArrangement::line;
    const auto plain = BoxItemView::make(std::move(q));
    plain->applyResolvedBox(ResolvedBox{FlexBox{}, decoration, std::nullopt, std::nullopt});
    plain->setFrame({{0, 0}, {100, 30}});
    plain->layoutSubtreeIfNeeded();
    // Counted from the trailing edge: 100 - 4 - 16 = 80, then 80 - 4 - 16 = 60. Across the cell
    // the squares are centred, (30 - 16) / 2 = 7.
    EXPECT_EQ(plain->placedBadges()[0].view->frame(), (Rect{{80, 7}, {16, 16}}));
    EXPECT_EQ(plain->placedBadges()[1].view->frame(), (Rect{{60, 7}, {16, 16}}));
}

TEST_F(ItemBadgeViewsTest, PlacingBadgesAgainLeavesOnlyTheNewViewsInTheContentView) {
    const auto view = item(36, {textBadge("1"), dotBadge()});
    // A copy, which keeps the old badge views alive after they are replaced, so that their
    // superview can be checked.
    const auto first = view->placedBadges();
    ASSERT_EQ(first.size(), 2u);
    ItemBadgeViews::placeBadges(*view, {textBadge("7")});
    ASSERT_EQ(view->placedBadges().size(), 1u);
    for (const auto& old : first) {
        EXPECT_EQ(old.view->superview(), nullptr);
    }
    int badgeViews = 0;
    // The content view may hold other subviews besides badges, so the loop counts the new badge
    // view and looks for the two old ones instead of comparing the total.
    for (const auto& subview : view->contentView()->subviews()) {
        badgeViews += subview == view->placedBadges()[0].view;
        EXPECT_NE(subview, first[0].view);
        EXPECT_NE(subview, first[1].view);
    }
    EXPECT_EQ(badgeViews, 1);
    // New badge views wait hidden for the layout that sizes them.
    EXPECT_TRUE(view->placedBadges()[0].view->isHidden());
    view->setNeedsLayout(true);
    view->layoutSubtreeIfNeeded();
    EXPECT_FALSE(view->placedBadges()[0].view->isHidden());
}

TEST_F(ItemBadgeViewsTest, TheHoverLiftMovesTheContentAndOverhangCountsBadgesPastTheBar) {
    const auto view = item(36, {textBadge("12")});
    view->hoverLiftOrientation = Orientation::horizontal;
    view->hoverLiftOffset = 5;
    view->setNeedsLayout(true);
    view->layoutSubtreeIfNeeded();
    // The lift runs across the bar: a horizontal orientation moves the content along y and leaves
    // x at 0.
    EXPECT_EQ(view->contentView()->layer()->model().translation, (platform::Point{0, 5}));
    // Without an orientation the new offset of 9 is ignored and the last translation stays; the
    // layout does not reset it to zero.
    view->hoverLiftOrientation.reset();
    view->hoverLiftOffset = 9;
    view->setNeedsLayout(true);
    view->layoutSubtreeIfNeeded();
    EXPECT_EQ(view->contentView()->layer()->model().translation, (platform::Point{0, 5}));

    // A top-corner badge on a bottom bar reaches past the item toward the middle of the
    // screen; on a top bar the screen's middle lies the other way.
    const double reach = 38 - pull(36) + 17.64 / 2 - 40;
    EXPECT_NEAR(
        ItemBadgeViews::contentCrossOverhang(*view, {Orientation::horizontal, CrossSide::end}),
        reach, 1e-9);
    EXPECT_EQ(
        ItemBadgeViews::contentCrossOverhang(*view, {Orientation::horizontal, CrossSide::start}),
        0);
    // Without badges the icon ends at 38, inside the item's 40, so nothing reaches out and the
    // result is 0 rather than negative.
    EXPECT_EQ(ItemBadgeViews::contentCrossOverhang(*item(36, {}),
                                                   {Orientation::horizontal, CrossSide::end}),
              0);
}

} // namespace
} // namespace vorlane
