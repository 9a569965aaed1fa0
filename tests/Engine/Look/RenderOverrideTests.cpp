// Look overrides: only present fields are written, null and unknown members are tolerated on
// reading, a malformed field refuses the whole record, and emptiness.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Look/RenderOverride.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"
#include "tests/Engine/Rendering/ColourTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace vorlane {
namespace {

using test_support::decodeFailure;
using test_support::decodeText;

using platform::DecodingError;

using test_support::kRed;
const CodableColor kHalfGrey{0.5, 0.5, 0.5, 0.5};

TEST(RenderOverrideJson, WritesOnlyThePresentFields) {
    RenderOverride full;
    full.image = ImageRef::systemSymbol("star");
    full.label = "Mail";
    full.tint = kRed;
    full.foreground = kHalfGrey;
    full.background = CodableColor{0, 0, 1, 1};

    RenderOverride onlyLabel;
    onlyLabel.label = "";
    RenderOverride onlyBackground;
    onlyBackground.background = kRed;

    const std::pair<RenderOverride, const char*> cases[] = {
        {RenderOverride{}, R"({})"},
        {onlyLabel, R"({"label":""})"},
        {onlyBackground, R"({"background":{"alpha":1.0,"blue":0.0,"green":0.0,"red":1.0}})"},
        {full, R"({"background":{"alpha":1.0,"blue":1.0,"green":0.0,"red":0.0},)"
               R"("foreground":{"alpha":0.5,"blue":0.5,"green":0.5,"red":0.5},)"
               R"("image":{"systemSymbol":{"_0":"star"}},"label":"Mail",)"
               R"("tint":{"alpha":1.0,"blue":0.0,"green":0.0,"red":1.0}})"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::dumpCompact(toJson(value)), text);
        EXPECT_EQ(decodeText<RenderOverride>(text), value);
    }
}

TEST(RenderOverrideJson, NullAndUnknownMembersReadAsAbsent) {
    EXPECT_EQ(decodeText<RenderOverride>(R"({"label":null,"tint":null})"), RenderOverride{});
    RenderOverride expected;
    expected.label = "  keep   spaces \u200F ";
    EXPECT_EQ(decodeText<RenderOverride>(R"({"badge":{"x":1},"Label":"no",)"
                                         R"("label":"  keep   spaces \u200F "})"),
              expected);
}

TEST(RenderOverrideJson, AMalformedFieldRefusesTheWholeRecord) {
    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {R"({"label":3})", DecodingError::Kind::typeMismatch, "label"},
        {R"({"label":"ok","tint":{"red":1,"blue":0,"alpha":1}})", DecodingError::Kind::keyNotFound,
         "tint.green"},
        {R"({"image":{}})", DecodingError::Kind::typeMismatch, "image"},
        {R"({"image":{"file":{"_0":"h"}}})", DecodingError::Kind::keyNotFound, "image.file.hash"},
        {R"({"background":"1.0,0.0,0.0,1.0"})", DecodingError::Kind::typeMismatch, "background"},
        {R"(["label"])", DecodingError::Kind::typeMismatch, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<RenderOverride>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

TEST(RenderOverrideJson, ANonFiniteColourFailsTheWriteAtItsField) {
    RenderOverride value;
    value.label = "x";
    value.foreground = CodableColor{0, std::numeric_limits<double>::infinity(), 0, 1};
    try {
        (void)toJson(value);
        ADD_FAILURE() << "writing did not fail";
    } catch (const platform::EncodingError& error) {
        EXPECT_EQ(error.codingPathText(), "foreground.green");
    }
}

TEST(RenderOverride, IsEmptyOnlyWithoutAnyField) {
    EXPECT_TRUE(RenderOverride{}.isEmpty());
    RenderOverride withImage;
    withImage.image = ImageRef::asset("");
    RenderOverride withLabel;
    withLabel.label = "";
    RenderOverride withTint;
    withTint.tint = kRed;
    RenderOverride withForeground;
    withForeground.foreground = kRed;
    RenderOverride withBackground;
    withBackground.background = kRed;
    for (const auto& value : {withImage, withLabel, withTint, withForeground, withBackground}) {
        EXPECT_FALSE(value.isEmpty()) << platform::dumpCompact(toJson(value));
        EXPECT_NE(value, RenderOverride{});
    }
}

TEST(RenderOverride, EqualityAndHashVisitEachFieldWithItsPresence) {
    const std::hash<RenderOverride> hash;
    RenderOverride tinted;
    tinted.tint = CodableColor{0, 0, 0, 1};
    RenderOverride tintedNegativeZero;
    tintedNegativeZero.tint = CodableColor{-0.0, 0, 0, 1};
    EXPECT_EQ(tinted, tintedNegativeZero);
    EXPECT_EQ(hash(tinted), hash(tintedNegativeZero));

    // The same colour in another field is another override.
    RenderOverride background;
    background.background = CodableColor{0, 0, 0, 1};
    EXPECT_NE(tinted, background);
    EXPECT_NE(hash(tinted), hash(background));
}

} // namespace
} // namespace vorlane
