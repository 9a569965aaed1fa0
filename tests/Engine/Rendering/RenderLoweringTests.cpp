// Render lowering: the box of each kind of look, the decoration and treatments of composed
// attributes (with badges arbitrated), and the neutral decoration of every other look.
#include "Engine/Rendering/RenderLowering.h"
#include "tests/Engine/Layout/FlexTestSupport.h"
#include "tests/Engine/Rendering/ColourTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using End = BadgeCorner::AxisEnd;

using test_support::kBlue;
using test_support::kGreen;
using test_support::kRed;
const ImageRef kImage = ImageRef::systemSymbol("folder");

using test_support::leafChild;

FlexBox itemBox(Axis direction, double gap, std::vector<FlexChild> children) {
    FlexBox box;
    box.direction = direction;
    box.gap = gap;
    box.align = CrossAlign::center;
    box.justify = MainAlign::start;
    box.children = std::move(children);
    return box;
}

CodableBadge textBadge(BadgeCorner corner, std::string kind) {
    return CodableBadge(corner, false, std::move(kind), CodableBadge::Value::text("2"),
                        BadgeLookDeclaration());
}

RenderAttributes fullAttributes() {
    RenderAttributes a;
    a.image = kImage;
    a.label = "Documents";
    a.labelRotation = 90;
    a.background = kRed;
    a.hoverFill = kGreen;
    a.foreground = kBlue;
    a.badges = {textBadge({End::end, End::end}, "a"), textBadge({End::end, End::end}, "b")};
    a.tint = kGreen;
    a.opacity = 0.8;
    a.border = CodableBorder{kBlue, 2};
    a.meter = CodableMeter(0.5, kRed);
    return a;
}

TEST(RenderLowering, TheWorkedExampleOfComposedAttributes) {
    const RenderSpec look = RenderSpec::composed(fullAttributes());
    const ResolvedBox lowered = RenderLowering::lowerToBox(
        look, ItemArrangement::defaultArrangement(), true, BadgeCornerSurvival::all(), {});
    EXPECT_EQ(lowered.box,
              itemBox(Axis::column, 0,
                      {leafChild(Leaf::image(kImage)), leafChild(Leaf::label("Documents"))}));
    EXPECT_EQ(lowered.decoration.restFill, kRed);
    EXPECT_EQ(lowered.decoration.background, kRed);
    EXPECT_EQ(lowered.decoration.hoverFill, kGreen);
    EXPECT_EQ(lowered.decoration.foreground, kBlue);
    EXPECT_EQ(lowered.decoration.opacity, 0.8);
    EXPECT_EQ(lowered.decoration.border, (CodableBorder{kBlue, 2}));
    EXPECT_EQ(lowered.decoration.meter, CodableMeter(0.5, kRed));
    ASSERT_EQ(lowered.decoration.badges.size(), 2u);
    EXPECT_EQ(lowered.decoration.badges[0].corner(), (BadgeCorner{End::end, End::end}));
    EXPECT_EQ(lowered.decoration.badges[1].corner(), (BadgeCorner{End::end, End::start}));
    EXPECT_EQ(lowered.imageTreatment, (ImageTreatment{kGreen, false, false}));
    EXPECT_EQ(lowered.labelTreatment, LabelTreatment{90});

    // Without captions: the image leaf alone, no label treatment, the rest the same.
    const ResolvedBox noCaption = RenderLowering::lowerToBox(
        look, ItemArrangement::defaultArrangement(), false, BadgeCornerSurvival::all(), {});
    EXPECT_EQ(noCaption.box, itemBox(Axis::column, 0, {leafChild(Leaf::image(kImage))}));
    EXPECT_EQ(noCaption.labelTreatment, std::nullopt);
    EXPECT_EQ(noCaption.decoration, lowered.decoration);
    EXPECT_EQ(noCaption.imageTreatment, lowered.imageTreatment);

    // The box of lowerToBox is always the box of lower.
    EXPECT_EQ(lowered.box,
              RenderLowering::lower(look, ItemArrangement::defaultArrangement(), true));
}

TEST(RenderLowering, IconsFollowTheArrangementAndCaptionChoice) {
    const ItemArrangement row{Axis::row, 6};
    const auto titled = RenderSpec::icon(kImage, "Trash");
    EXPECT_EQ(
        RenderLowering::lower(titled, row, true),
        itemBox(Axis::row, 6, {leafChild(Leaf::image(kImage)), leafChild(Leaf::label("Trash"))}));
    // Titled without captions equals untitled with captions.
    EXPECT_EQ(RenderLowering::lower(titled, row, false),
              RenderLowering::lower(RenderSpec::icon(kImage), row, true));
    const ResolvedBox lowered =
        RenderLowering::lowerToBox(titled, row, true, BadgeCornerSurvival::all(), {});
    EXPECT_EQ(lowered.decoration, BoxDecoration{});
    EXPECT_EQ(lowered.imageTreatment, std::nullopt);
    EXPECT_EQ(lowered.labelTreatment, std::nullopt);
}

TEST(RenderLowering, TreatmentsAppearOnlyWhenTheyHaveAnEffect) {
    struct Case {
        const char* name;
        RenderAttributes attributes;
        bool includesLabel;
        bool imageTreated;
        bool labelTreated;
    };
    RenderAttributes greyNoImage;
    greyNoImage.grayscale = true;
    RenderAttributes plainImage;
    plainImage.image = kImage;
    plainImage.opacity = 0.3; // opacity belongs to the decoration
    RenderAttributes dimmed = plainImage;
    dimmed.dim = true;
    RenderAttributes turned;
    turned.label = "x";
    turned.labelRotation = 45;
    RenderAttributes upright = turned;
    upright.labelRotation = 0;
    RenderAttributes turnedWithoutLabel;
    turnedWithoutLabel.labelRotation = 45;
    const Case cases[] = {
        {"grayscale without an image", greyNoImage, true, false, false},
        {"an image without tint or flags", plainImage, true, false, false},
        {"a dimmed image", dimmed, true, true, false},
        {"turned caption shown", turned, true, false, true},
        {"turned caption not shown", turned, false, false, false},
        {"upright caption", upright, true, false, false},
        {"turned without a caption", turnedWithoutLabel, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lowered = RenderLowering::lowerToBox(
            RenderSpec::composed(c.attributes), ItemArrangement::defaultArrangement(),
            c.includesLabel, BadgeCornerSurvival::all(), {});
        EXPECT_EQ(lowered.imageTreatment.has_value(), c.imageTreated);
        EXPECT_EQ(lowered.labelTreatment.has_value(), c.labelTreated);
    }
    const auto lowered = RenderLowering::lowerToBox(RenderSpec::composed(dimmed),
                                                    ItemArrangement::defaultArrangement(), true,
                                                    BadgeCornerSurvival::all(), {});
    EXPECT_EQ(lowered.imageTreatment, (ImageTreatment{std::nullopt, false, true}));
    EXPECT_EQ(lowered.decoration.opacity, 0.3);
}

TEST(RenderLowering, ComposedWithoutImageOrLabelIsAnEmptyBoxWithItsDecoration) {
    RenderAttributes a;
    a.background = kRed;
    a.opacity = 0.5;
    const auto lowered =
        RenderLowering::lowerToBox(RenderSpec::composed(a), ItemArrangement::defaultArrangement(),
                                   true, BadgeCornerSurvival::all(), {});
    EXPECT_TRUE(lowered.box.children.empty());
    EXPECT_EQ(lowered.decoration.restFill, kRed);
    EXPECT_EQ(lowered.decoration.opacity, 0.5);
    // A label that captions exclude leaves the box empty as well.
    a.label = "hidden";
    EXPECT_TRUE(
        RenderLowering::lower(RenderSpec::composed(a), ItemArrangement::defaultArrangement(), false)
            .children.empty());
}

TEST(RenderLowering, LiveViewsAndBoxesGetTheNeutralDecoration) {
    const RenderAttributes fallback = fullAttributes();
    const auto live = RenderLowering::lowerToBox(RenderSpec::liveView("clock", fallback),
                                                 ItemArrangement{Axis::row, 4}, false,
                                                 BadgeCornerSurvival::all(), {});
    EXPECT_EQ(live.box, itemBox(Axis::row, 4, {leafChild(Leaf::liveView("clock", fallback))}));
    EXPECT_EQ(live.decoration, BoxDecoration{});
    EXPECT_EQ(live.imageTreatment, std::nullopt);
    EXPECT_EQ(live.labelTreatment, std::nullopt);

    FlexBox declared = itemBox(Axis::row, 9, {leafChild(Leaf::label("own"))});
    declared.justify = MainAlign::space;
    for (const auto& arrangement : {ItemArrangement{}, ItemArrangement{Axis::row, 12}}) {
        const auto box = RenderLowering::lowerToBox(RenderSpec::box(declared), arrangement, true,
                                                    BadgeCornerSurvival::all(), {});
        EXPECT_EQ(box.box, declared);
        EXPECT_EQ(box.decoration, BoxDecoration{});
        EXPECT_EQ(box.imageTreatment, std::nullopt);
    }
}

TEST(RenderLowering, BadgesAreArbitratedWithTheSurvivingCornersAndLiteralKinds) {
    RenderAttributes a;
    a.badges = {textBadge({End::end, End::end}, "auto"), textBadge({End::end, End::end}, "pin"),
                textBadge({End::start, End::start}, "auto")};
    const auto look = RenderSpec::composed(a);
    EXPECT_TRUE(RenderLowering::lowerToBox(look, {}, true, BadgeCornerSurvival::noneSurviving(), {})
                    .decoration.badges.empty());
    const auto literal =
        RenderLowering::lowerToBox(look, {}, true, BadgeCornerSurvival::all(), {"pin"});
    ASSERT_EQ(literal.decoration.badges.size(), 2u);
    EXPECT_EQ(literal.decoration.badges[1].corner(), (BadgeCorner{End::start, End::start}));
    // Lowering twice gives equal results.
    EXPECT_EQ(literal,
              RenderLowering::lowerToBox(look, {}, true, BadgeCornerSurvival::all(), {"pin"}));
}

} // namespace
} // namespace vorlane
