// Render attributes: the neutral look, the JSON object that leaves absent optionals out and
// requires the five plain fields, values kept exactly as read, and equality and hashing over
// every field.
#include "Engine/Look/RenderAttributes.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::DecodingError;
using test_support::decodeFailure;
using test_support::decodeText;

using End = BadgeCorner::AxisEnd;

CodableBadge countBadge(std::string text) {
    return CodableBadge({End::end, End::start}, false, "count",
                        CodableBadge::Value::text(std::move(text)), BadgeLookDeclaration());
}

// Every field set to something other than the neutral look's value.
RenderAttributes everyField() {
    RenderAttributes a;
    a.image = ImageRef::systemSymbol("folder");
    a.label = "Documents";
    a.labelRotation = 90;
    a.background = CodableColor{0.1, 0.2, 0.3, 1};
    a.hoverFill = CodableColor{0.2, 0.2, 0.2, 0.5};
    a.foreground = CodableColor{1, 1, 1, 1};
    a.badges = {countBadge("3")};
    a.tint = CodableColor{1, 0, 0, 1};
    a.opacity = 0.5;
    a.grayscale = true;
    a.dim = true;
    a.border = CodableBorder{CodableColor{0, 0, 0, 1}, 2};
    a.meter = CodableMeter(0.25, CodableColor{0, 1, 0, 1});
    return a;
}

TEST(RenderAttributes, DefaultIsTheNeutralLook) {
    const RenderAttributes neutral;
    EXPECT_FALSE(neutral.image || neutral.label || neutral.background || neutral.hoverFill ||
                 neutral.foreground || neutral.tint || neutral.border || neutral.meter);
    EXPECT_TRUE(neutral.badges.empty());
    EXPECT_EQ(neutral.labelRotation, 0);
    EXPECT_EQ(neutral.opacity, 1);
    EXPECT_FALSE(neutral.grayscale);
    EXPECT_FALSE(neutral.dim);
}

TEST(RenderAttributesJson, TheNeutralLookWritesExactlyFiveKeys) {
    const char* const text =
        R"({"badges":[],"dim":false,"grayscale":false,"labelRotation":0.0,"opacity":1.0})";
    EXPECT_EQ(platform::dumpCompact(toJson(RenderAttributes{})), text);
    EXPECT_EQ(decodeText<RenderAttributes>(text), RenderAttributes{});
}

TEST(RenderAttributesJson, EveryFieldIsWrittenUnderItsNameAndReadsBack) {
    const auto full = everyField();
    const nlohmann::json written = toJson(full);
    std::vector<std::string> keys;
    for (const auto& item : written.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"background", "badges", "border", "dim", "foreground",
                                              "grayscale", "hoverFill", "image", "label",
                                              "labelRotation", "meter", "opacity", "tint"}));
    EXPECT_EQ(written.at("label"), "Documents");
    EXPECT_EQ(written.at("badges").size(), 1U);
    EXPECT_EQ(decodeText<RenderAttributes>(platform::dumpCompact(written)), full);
}

TEST(RenderAttributesJson, NullAndMissingOptionalsBothReadAsAbsent) {
    const std::string required =
        R"("labelRotation":0,"badges":[],"opacity":1,"grayscale":false,"dim":false)";
    const char* const optionals[] = {"image",      "label", "background", "hoverFill",
                                     "foreground", "tint",  "border",     "meter"};
    std::string allNull = "{" + required;
    for (const char* key : optionals) {
        allNull += std::string(",\"") + key + "\":null";
    }
    allNull += "}";
    EXPECT_EQ(decodeText<RenderAttributes>(allNull), RenderAttributes{});

    const auto withNullLabel = decodeText<RenderAttributes>(
        "{" + required + R"(,"label":null,"image":{"asset":{"_0":"a"}}})");
    EXPECT_EQ(withNullLabel.label, std::nullopt);
    // Reading then writing drops the key.
    EXPECT_FALSE(toJson(withNullLabel).contains("label"));
    // Unknown keys are ignored; there are no alternative names.
    const auto withStrayKeys =
        decodeText<RenderAttributes>("{" + required + R"(,"caption":"x","Label":"y"})");
    EXPECT_EQ(withStrayKeys, RenderAttributes{});
}

TEST(RenderAttributesJson, NumbersAreKeptExactlyAsRead) {
    for (const double opacity : {1.5, -0.2, 0.0}) {
        SCOPED_TRACE(opacity);
        RenderAttributes a;
        a.opacity = opacity;
        a.labelRotation = -450.5;
        const auto read = decodeText<RenderAttributes>(platform::dumpCompact(toJson(a)));
        EXPECT_EQ(read.opacity, opacity);
        EXPECT_EQ(read.labelRotation, -450.5);
    }
}

TEST(RenderAttributesJson, RefusesMissingRequiredAndMistypedMembers) {
    const nlohmann::json complete = toJson(everyField());
    for (const char* key : {"labelRotation", "badges", "opacity", "grayscale", "dim"}) {
        SCOPED_TRACE(key);
        nlohmann::json without = complete;
        without.erase(key);
        const auto error = decodeFailure<RenderAttributes>(without.dump());
        EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error.codingPathText(), key);
    }

    struct Case {
        const char* key;
        nlohmann::json value;
        DecodingError::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {"dim", 0, DecodingError::Kind::typeMismatch, "dim"},
        {"grayscale", "true", DecodingError::Kind::typeMismatch, "grayscale"},
        {"opacity", nullptr, DecodingError::Kind::valueNotFound, "opacity"},
        {"label", 3, DecodingError::Kind::typeMismatch, "label"},
        {"badges", nlohmann::json::object(), DecodingError::Kind::typeMismatch, "badges"},
        {"badges", nlohmann::json::array({{{"corner", toJson(BadgeCorner{})}}}),
         DecodingError::Kind::keyNotFound, "badges[0].allowFallback"},
        {"meter", {{"fraction", 0.5}}, DecodingError::Kind::keyNotFound, "meter.tint"},
        {"border",
         {{"color", toJson(CodableColor{})}},
         DecodingError::Kind::keyNotFound,
         "border.width"},
        {"image",
         {{"asset", {{"_0", "a"}}}, {"file", {{"hash", "h"}}}},
         DecodingError::Kind::typeMismatch,
         "image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        nlohmann::json changed = complete;
        changed[c.key] = c.value;
        const auto error = decodeFailure<RenderAttributes>(changed.dump());
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

TEST(RenderAttributes, EveryFieldTakesPartInEqualityAndHashing) {
    const RenderAttributes neutral;
    const auto hashOf = [](const RenderAttributes& a) { return std::hash<RenderAttributes>{}(a); };
    const auto full = everyField();
    // One field at a time, in declaration order.
    std::vector<RenderAttributes> changed(13);
    changed[0].image = full.image;
    changed[1].label = full.label;
    changed[2].labelRotation = full.labelRotation;
    changed[3].background = full.background;
    changed[4].hoverFill = full.hoverFill;
    changed[5].foreground = full.foreground;
    changed[6].badges = full.badges;
    changed[7].tint = full.tint;
    changed[8].opacity = full.opacity;
    changed[9].grayscale = full.grayscale;
    changed[10].dim = full.dim;
    changed[11].border = full.border;
    changed[12].meter = full.meter;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(changed[i], neutral);
        EXPECT_NE(hashOf(changed[i]), hashOf(neutral));
    }
    // The same colour in two different fields is not the same look.
    RenderAttributes asBackground;
    asBackground.background = CodableColor{1, 0, 0, 1};
    RenderAttributes asTint;
    asTint.tint = CodableColor{1, 0, 0, 1};
    EXPECT_NE(asBackground, asTint);
    EXPECT_NE(hashOf(asBackground), hashOf(asTint));
}

TEST(RenderAttributes, BadgeOrderMattersAndSignedZerosDoNot) {
    RenderAttributes first;
    first.badges = {countBadge("1"), countBadge("2")};
    RenderAttributes second;
    second.badges = {countBadge("2"), countBadge("1")};
    EXPECT_NE(first, second);

    RenderAttributes zero;
    zero.labelRotation = 0.0;
    zero.opacity = 0.0;
    RenderAttributes negativeZero;
    negativeZero.labelRotation = -0.0;
    negativeZero.opacity = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<RenderAttributes>{}(zero), std::hash<RenderAttributes>{}(negativeZero));
}

TEST(RenderAttributesJson, WritingANonFiniteNumberFailsAtItsPath) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    RenderAttributes badOpacity;
    badOpacity.opacity = nan;
    RenderAttributes badRotation;
    badRotation.labelRotation = -inf;
    RenderAttributes badMeter;
    badMeter.meter = CodableMeter(nan, CodableColor{});
    RenderAttributes badForeground;
    badForeground.foreground = CodableColor{0, 0, inf, 1};
    RenderAttributes badBadge;
    badBadge.badges = {countBadge("1"),
                       CodableBadge({}, false, "",
                                    CodableBadge::Value::text("2", CodableColor{nan, 0, 0, 1}),
                                    BadgeLookDeclaration())};
    const std::pair<RenderAttributes, const char*> cases[] = {
        {badOpacity, "opacity"},
        {badRotation, "labelRotation"},
        {badMeter, "meter.fraction"},
        {badForeground, "foreground.blue"},
        {badBadge, "badges[1].value.text.tint.red"},
    };
    for (const auto& [attributes, path] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(test_support::encodingFailurePath(attributes), path);
    }
}

} // namespace
} // namespace vorlane
