// Badge drawing: sizes at several anchor extents and badge sizes, the legibility floor, dots,
// the overflow mark, looks and tints under the policies, ink choice and picture fallback.
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/Contrast.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"
#include "tests/Engine/Rendering/ColourTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

using Size = BadgeDraw::BadgeSize;
using test_support::decodeFailure;
using test_support::decodeText;

constexpr double kTolerance = 1e-9;
using test_support::kGreen;
using test_support::kRed;
const ImageRef kEnvelope = ImageRef::systemSymbol("envelope");

CodableBadge textBadge(std::string text, std::optional<CodableColor> tint = std::nullopt,
                       BadgeLookDeclaration looks = BadgeLookDeclaration(BadgeLook::value,
                                                                         {BadgeLook::dot})) {
    return CodableBadge({}, false, "mail", CodableBadge::Value::text(std::move(text), tint),
                        std::move(looks));
}

CodableBadge pictureBadge(bool allowFallback = false) {
    return CodableBadge({}, allowFallback, "mail", CodableBadge::Value::picture(kEnvelope),
                        BadgeLookDeclaration(BadgeLook::picture, {BadgeLook::dot}));
}

BadgeRender render(const CodableBadge& badge, double extent, Size size = Size::medium,
                   const BadgeLookPolicy& looks = {}, const BadgeColorPolicy& colours = {}) {
    return BadgeDraw::render(badge, extent, looks, size, colours);
}

void expectSize(const BadgeRender& rendered, double width, double height) {
    EXPECT_NEAR(rendered.size.width, width, kTolerance);
    EXPECT_NEAR(rendered.size.height, height, kTolerance);
}

TEST(BadgeDraw, CharacterBadgesGrowWithTheirCharactersUpToTheOverflowMark) {
    struct Case {
        std::string text;
        std::string shown;
        double width;
    };
    const Case cases[] = {
        {"7", "7", 19.6},
        {"12", "12", 30.38},
        {"123", "9+", 30.38},
        {"", "", 19.6},
        // Characters, not bytes or scalars, count.
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F468\u200D\U0001F469\u200D\U0001F467",
         19.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto rendered = render(textBadge(c.text, kGreen), 40);
        EXPECT_EQ(rendered.glyph, BadgeGlyph::characters(c.shown));
        expectSize(rendered, c.width, 19.6);
        EXPECT_EQ(rendered.tint, kGreen);
    }
}

TEST(BadgeDraw, BelowTheLegibilityFloorCapsulesStayBlank) {
    // 18 * 0.49 = 8.82: below 9.
    auto text = render(textBadge("7", kRed), 18);
    EXPECT_EQ(text.glyph, BadgeGlyph::none());
    expectSize(text, 8.82, 8.82);
    EXPECT_EQ(text.tint, kRed);
    auto picture = render(pictureBadge(), 18);
    EXPECT_EQ(picture.glyph, BadgeGlyph::none());
    expectSize(picture, 8.82, 8.82);
    EXPECT_EQ(picture.tint, std::nullopt);

    // Exactly at the floor characters and pictures are drawn.
    EXPECT_EQ(BadgeDraw::capsuleHeight(BadgeDraw::glyphLegibleAnchorExtent, 0.49), 9.0);
    EXPECT_EQ(render(textBadge("7"), BadgeDraw::glyphLegibleAnchorExtent).glyph,
              BadgeGlyph::characters("7"));
    picture = render(pictureBadge(), BadgeDraw::glyphLegibleAnchorExtent);
    EXPECT_EQ(picture.glyph, BadgeGlyph::picture(kEnvelope));
    EXPECT_EQ(picture.tint, std::nullopt);

    // A large badge reaches the floor on a smaller anchor than a small one.
    EXPECT_EQ(render(textBadge("7"), 14, Size::large).glyph, BadgeGlyph::characters("7"));
    EXPECT_EQ(render(textBadge("7"), 14, Size::small).glyph, BadgeGlyph::none());
}

TEST(BadgeDraw, DotsShrinkWithTheItemAndVanishWhenTooSmall) {
    BadgeLookPolicy dots;
    dots.lookByKind = {{"mail", BadgeLook::dot}};
    auto dot = render(textBadge("7", kRed), 40, Size::medium, dots);
    EXPECT_EQ(dot.glyph, BadgeGlyph::none());
    expectSize(dot, 6, 6);
    EXPECT_EQ(dot.tint, kRed);
    // 8 * 0.3675 = 2.94, three quarters of which is below 3.
    expectSize(render(textBadge("7"), 8, Size::small, dots), 0, 0);
    // 10 * 0.49 * 0.75 = 3.675 lies between the threshold and the largest side.
    expectSize(render(textBadge("7"), 10, Size::medium, dots), 3.675, 3.675);
    EXPECT_NEAR(BadgeDraw::dotSide(10, 0.49), 3.675, kTolerance);

    // A negative anchor extent is no extent at all.
    expectSize(render(textBadge("7"), -5, Size::medium, dots), 0, 0);
    expectSize(render(textBadge("7"), -5), 0, 0);
    EXPECT_EQ(BadgeDraw::capsuleHeight(-5, 0.49), 0.0);
}

TEST(BadgeDraw, LooksOutsideThePermittedSetFallBackToThePreferredOne) {
    BadgeLookPolicy wantsPicture;
    wantsPicture.lookByKind = {{"mail", BadgeLook::picture}};
    // The text badge permits value and dot only.
    EXPECT_EQ(BadgeDraw::resolvedLook(textBadge("7"), wantsPicture), BadgeLook::value);
    EXPECT_EQ(render(textBadge("7"), 40, Size::medium, wantsPicture).glyph,
              BadgeGlyph::characters("7"));
    BadgeLookPolicy wantsDot;
    wantsDot.lookByKind = {{"mail", BadgeLook::dot}};
    EXPECT_EQ(BadgeDraw::resolvedLook(textBadge("7"), wantsDot), BadgeLook::dot);
    BadgeLookPolicy otherKind;
    otherKind.lookByKind = {{"chat", BadgeLook::dot}};
    EXPECT_EQ(BadgeDraw::resolvedLook(textBadge("7"), otherKind), BadgeLook::value);
}

TEST(BadgeDraw, ThePolicyColourReplacesTheBadgesOwnTint) {
    BadgeColorPolicy green;
    green.colorByKind = {{"mail", kGreen}};
    EXPECT_EQ(BadgeDraw::resolvedTint(textBadge("7", kRed), green), kGreen);
    EXPECT_EQ(BadgeDraw::resolvedTint(textBadge("7", kRed), {}), kRed);
    EXPECT_EQ(BadgeDraw::resolvedTint(textBadge("7"), {}), std::nullopt);
    EXPECT_EQ(BadgeDraw::resolvedTint(pictureBadge(), {}), std::nullopt);
    // A picture drawn as a picture carries no tint; drawn as a dot it wears the policy colour.
    EXPECT_EQ(render(pictureBadge(), 40, Size::medium, {}, green).tint, std::nullopt);
    BadgeLookPolicy dots;
    dots.lookByKind = {{"mail", BadgeLook::dot}};
    EXPECT_EQ(render(pictureBadge(), 40, Size::medium, dots, green).tint, kGreen);
}

TEST(BadgeDraw, ShapesPairTheResolvedLookWithTheValue) {
    const auto everything =
        BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot, BadgeLook::picture});
    const CodableBadge text({}, false, "k", CodableBadge::Value::text("123", kRed), everything);
    const CodableBadge picture({}, false, "k", CodableBadge::Value::picture(kEnvelope), everything);
    const auto shape = [](const CodableBadge& badge, BadgeLook look) {
        BadgeLookPolicy policy;
        policy.lookByKind = {{"k", look}};
        return BadgeDraw::drawShape(badge, policy, {});
    };
    EXPECT_EQ(shape(text, BadgeLook::value), BadgeDrawShape::text("123", kRed));
    EXPECT_EQ(shape(text, BadgeLook::dot), BadgeDrawShape::dot(kRed));
    EXPECT_EQ(shape(text, BadgeLook::picture), BadgeDrawShape::dot(kRed));
    EXPECT_EQ(shape(picture, BadgeLook::value), BadgeDrawShape::dot(std::nullopt));
    EXPECT_EQ(shape(picture, BadgeLook::dot), BadgeDrawShape::dot(std::nullopt));
    EXPECT_EQ(shape(picture, BadgeLook::picture), BadgeDrawShape::picture(kEnvelope));
    // A value look on a picture is drawn as a dot by render as well.
    BadgeLookPolicy value;
    value.lookByKind = {{"k", BadgeLook::value}};
    expectSize(BadgeDraw::render(picture, 40, value, Size::medium, {}), 6, 6);
}

TEST(BadgeDraw, SingleStepsAgreeWithRender) {
    EXPECT_EQ(BadgeDraw::heightFraction(Size::small), 0.3675);
    EXPECT_EQ(BadgeDraw::heightFraction(Size::medium), 0.49);
    EXPECT_EQ(BadgeDraw::heightFraction(Size::large), 0.6615);
    const auto size = BadgeDraw::capsuleSize(2, 40, 0.49);
    EXPECT_NEAR(size.width, 30.38, kTolerance);
    EXPECT_NEAR(size.height, 19.6, kTolerance);
    const auto none = BadgeDraw::capsuleSize(0, 40, 0.49);
    EXPECT_NEAR(none.width, 19.6, kTolerance);
    EXPECT_NEAR(BadgeDraw::glyphPointSize(20), 14.4, kTolerance);
    EXPECT_EQ(BadgeDraw::clampedCharacters("99"), "99");
    EXPECT_EQ(BadgeDraw::clampedCharacters("100"), "9+");
    EXPECT_EQ(BadgeDraw::clampedCharacters(""), "");
}

TEST(BadgeDraw, InkIsDarkOnlyOverFillsLighterThanHalfLuminance) {
    EXPECT_EQ(BadgeDraw::glyphTint({1, 1, 1, 1}), BadgeDraw::glyphDarkTint);
    EXPECT_EQ(BadgeDraw::glyphTint({0, 0, 0, 1}), BadgeDraw::glyphLightTint);
    const CodableColor half{0.7353569830524495, 0.7353569830524495, 0.7353569830524495, 1};
    ASSERT_EQ(Contrast::relativeLuminance(half), 0.5);
    EXPECT_EQ(BadgeDraw::glyphTint(half), BadgeDraw::glyphLightTint);
    const CodableColor justAbove{0.7353569830524496, 0.7353569830524496, 0.7353569830524496, 0};
    EXPECT_EQ(BadgeDraw::glyphTint(justAbove), BadgeDraw::glyphDarkTint);
}

TEST(BadgeDraw, PictureFallbackOnlyWhenAllowed) {
    EXPECT_EQ(BadgeDraw::imageFallbackIcon(kEnvelope, false), kEnvelope);
    EXPECT_EQ(BadgeDraw::imageFallbackIcon(kEnvelope, true), ImageRef::systemSymbol("app.dashed"));
}

TEST(BadgeSize, TextsAreExact) {
    EXPECT_EQ(allBadgeSizes(), (std::vector<Size>{Size::small, Size::medium, Size::large}));
    for (const auto size : allBadgeSizes()) {
        EXPECT_EQ(parseBadgeSize(toString(size)), size);
        EXPECT_EQ(decodeText<Size>(platform::dumpCompact(toJson(size))), size);
    }
    EXPECT_EQ(parseBadgeSize("Large"), std::nullopt);
    EXPECT_EQ(parseBadgeSize("large"), Size::large);
    EXPECT_EQ(decodeFailure<Size>(R"("huge")").kind(),
              platform::DecodingError::Kind::dataCorrupted);
}

} // namespace
} // namespace vorlane
