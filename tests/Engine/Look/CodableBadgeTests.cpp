// Badges: the five-member JSON form with its optional "kind" and "looks", the value's case form
// and tint, the look declaration's repairing reader, refusals, and equality and hashing.
#include "Engine/Look/CodableBadge.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>

namespace vorlane {
namespace {

using platform::DecodingError;
using test_support::decodeFailure;
using test_support::decodeText;

using End = BadgeCorner::AxisEnd;
using Value = CodableBadge::Value;

using test_support::kInvalidKeyCount;
constexpr CodableColor kBlue{0, 0, 1, 1};

TEST(CodableBadgeJson, KindAndLooksAreOptionalButAlwaysWritten) {
    const auto badge = decodeText<CodableBadge>(
        R"({"corner":{"main":{"end":{}},"cross":{"start":{}}},"allowFallback":true,)"
        R"("value":{"text":{"_0":"3"}}})");
    EXPECT_EQ(badge.corner(), (BadgeCorner{End::end, End::start}));
    EXPECT_TRUE(badge.allowFallback());
    EXPECT_EQ(badge.kind(), "");
    EXPECT_EQ(badge.value(), Value::text("3"));
    EXPECT_EQ(badge.looks().permitted(), std::set<BadgeLook>{BadgeLook::value});
    EXPECT_EQ(badge.looks().preferred(), BadgeLook::value);

    EXPECT_EQ(platform::dumpCompact(toJson(badge)),
              R"({"allowFallback":true,"corner":{"cross":{"start":{}},"main":{"end":{}}},)"
              R"("kind":"","looks":{"permitted":["value"],"preferred":"value"},)"
              R"("value":{"text":{"_0":"3"}}})");

    // A null reads like a missing member.
    EXPECT_EQ(decodeText<CodableBadge>(
                  R"({"corner":{"main":{"end":{}},"cross":{"start":{}}},"allowFallback":true,)"
                  R"("value":{"text":{"_0":"3"}},"kind":null,"looks":null})"),
              badge);
}

TEST(CodableBadgeJson, AFullBadgeReadsBackEqual) {
    const CodableBadge badges[] = {
        {{End::start, End::end},
         false,
         "app.vorlane.windows.count",
         Value::text("12", kBlue),
         BadgeLookDeclaration(BadgeLook::dot, {BadgeLook::value, BadgeLook::picture})},
        {{End::end, End::end},
         true,
         "profile",
         Value::picture(ImageRef::hostImage("profile:work")),
         BadgeLookDeclaration(BadgeLook::picture)},
    };
    for (const auto& badge : badges) {
        SCOPED_TRACE(badge.kind());
        const std::string text = platform::dumpCompact(toJson(badge));
        EXPECT_EQ(decodeText<CodableBadge>(text), badge);
    }
}

TEST(CodableBadgeJson, RefusesMissingRequiredMembersAndWrongTypes) {
    const std::string corner = R"("corner":{"main":{"end":{}},"cross":{"start":{}}})";
    const std::string fallback = R"("allowFallback":false)";
    const std::string value = R"("value":{"text":{"_0":"1"}})";
    struct Case {
        std::string input;
        DecodingError::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {"{" + fallback + "," + value + "}", DecodingError::Kind::keyNotFound, "corner"},
        {"{" + corner + "," + value + "}", DecodingError::Kind::keyNotFound, "allowFallback"},
        {"{" + corner + "," + fallback + "}", DecodingError::Kind::keyNotFound, "value"},
        {"{" + corner + R"(,"allowFallback":1,)" + value + "}", DecodingError::Kind::typeMismatch,
         "allowFallback"},
        {"{" + corner + "," + fallback + "," + value + R"(,"kind":7})",
         DecodingError::Kind::typeMismatch, "kind"},
        {"{" + corner + "," + fallback + "," + value + R"(,"looks":["dot"]})",
         DecodingError::Kind::typeMismatch, "looks"},
        // Errors of nested records pass through unchanged.
        {"{" + corner + "," + fallback + R"(,"value":{"picture":{"_0":{"hostImage":{"_0":"x"}}}}})",
         DecodingError::Kind::keyNotFound, "value.picture._0.hostImage.token"},
        {R"({"corner":{"main":{"end":{}}},)" + fallback + "," + value + "}",
         DecodingError::Kind::keyNotFound, "corner.cross"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<CodableBadge>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

TEST(CodableBadge, BadgesDifferingInAnyOneFieldAreUnequal) {
    const CodableBadge badge({End::start, End::start}, false, "count", Value::text("1"),
                             BadgeLookDeclaration());
    const CodableBadge others[] = {
        {{End::end, End::start}, false, "count", Value::text("1"), BadgeLookDeclaration()},
        {{End::start, End::end}, false, "count", Value::text("1"), BadgeLookDeclaration()},
        {{End::start, End::start}, true, "count", Value::text("1"), BadgeLookDeclaration()},
        {{End::start, End::start}, false, "other", Value::text("1"), BadgeLookDeclaration()},
        {{End::start, End::start}, false, "count", Value::text("2"), BadgeLookDeclaration()},
        {{End::start, End::start},
         false,
         "count",
         Value::text("1"),
         BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot})},
    };
    EXPECT_EQ(badge, CodableBadge({End::start, End::start}, false, "count", Value::text("1"),
                                  BadgeLookDeclaration()));
    for (std::size_t i = 0; i < std::size(others); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(badge, others[i]);
        EXPECT_NE(std::hash<CodableBadge>{}(badge), std::hash<CodableBadge>{}(others[i]));
    }
}

TEST(CodableBadgeValueJson, TintIsWrittenOnlyWhenPresent) {
    EXPECT_EQ(platform::dumpCompact(toJson(Value::text("7"))), R"({"text":{"_0":"7"}})");
    EXPECT_EQ(platform::dumpCompact(toJson(Value::text("7", kBlue))),
              R"({"text":{"_0":"7","tint":{"alpha":1.0,"blue":1.0,"green":0.0,"red":0.0}}})");
    EXPECT_EQ(platform::dumpCompact(toJson(Value::picture(ImageRef::systemSymbol("bell")))),
              R"({"picture":{"_0":{"systemSymbol":{"_0":"bell"}}}})");

    EXPECT_EQ(decodeText<Value>(R"({"text":{"_0":"7","tint":null}})"), Value::text("7"));
    EXPECT_EQ(decodeText<Value>(R"({"text":{"_0":"7","tint":{"red":0,"green":0,"blue":1,)"
                                R"("alpha":1}}})"),
              Value::text("7", kBlue));
    // A member that names no case does not count.
    EXPECT_EQ(decodeText<Value>(R"({"text":{"_0":"7"},"count":{"_0":"9"}})"), Value::text("7"));
}

TEST(CodableBadgeValue, TintBelongsToTextsAndCountsForEquality) {
    EXPECT_EQ(Value::text("7", kBlue).tint(), kBlue);
    EXPECT_EQ(Value::text("7").tint(), std::nullopt);
    EXPECT_EQ(Value::picture(ImageRef::asset("7")).tint(), std::nullopt);

    EXPECT_NE(Value::text("7", kBlue), Value::text("7"));
    EXPECT_NE(std::hash<Value>{}(Value::text("7", kBlue)), std::hash<Value>{}(Value::text("7")));
    EXPECT_NE(Value::text("7", kBlue), Value::text("7", CodableColor{0, 0, 1, 0.5}));
    // A text and a picture of the same text are different values.
    EXPECT_NE(Value::text("7"), Value::picture(ImageRef::asset("7")));
    EXPECT_NE(std::hash<Value>{}(Value::text("7")),
              std::hash<Value>{}(Value::picture(ImageRef::asset("7"))));
}

TEST(CodableBadgeValueJson, RefusesMalformedValues) {
    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
        const char* description;
    };
    const Case cases[] = {
        {R"({"text":{"_0":"1"},"picture":{"_0":{"asset":{"_0":"a"}}}})",
         DecodingError::Kind::typeMismatch, "", kInvalidKeyCount},
        {R"({})", DecodingError::Kind::typeMismatch, "", kInvalidKeyCount},
        {R"("7")", DecodingError::Kind::typeMismatch, "", nullptr},
        {R"({"text":{}})", DecodingError::Kind::keyNotFound, "text._0", nullptr},
        {R"({"text":{"_0":7}})", DecodingError::Kind::typeMismatch, "text._0", nullptr},
        {R"({"text":{"_0":"7","tint":{"red":0}}})", DecodingError::Kind::keyNotFound,
         "text.tint.green", nullptr},
        {R"({"picture":{}})", DecodingError::Kind::keyNotFound, "picture._0", nullptr},
        {R"({"picture":{"_0":{}}})", DecodingError::Kind::typeMismatch, "picture._0",
         kInvalidKeyCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<Value>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
        if (c.description) {
            EXPECT_EQ(error.debugDescription(), c.description);
        }
    }
    EXPECT_EQ(decodeFailure<Value>("{}").expectedType(), "Value");
}

TEST(BadgeLookDeclarationJson, ReadingRepairsTheDeclaration) {
    using L = BadgeLook;
    struct Case {
        const char* input;
        std::set<BadgeLook> permitted;
        BadgeLook preferred;
    };
    const Case cases[] = {
        {R"({})", {L::value}, L::value},
        {R"({"permitted":null,"preferred":null})", {L::value}, L::value},
        {R"({"permitted":[]})", {L::value}, L::value},
        // The preferred look must be permitted.
        {R"({"preferred":"dot"})", {L::value}, L::value},
        {R"({"permitted":["dot","dot","sparkle"],"preferred":"picture"})", {L::dot}, L::dot},
        // Without a usable preference: value, then dot, then picture.
        {R"({"permitted":["picture","dot"]})", {L::dot, L::picture}, L::dot},
        {R"({"permitted":["picture","value"]})", {L::value, L::picture}, L::value},
        {R"({"permitted":["dot","picture","value"],"preferred":"sparkle"})",
         {L::value, L::dot, L::picture},
         L::value},
        {R"({"permitted":["picture"],"preferred":"Dot"})", {L::picture}, L::picture},
        {R"({"permitted":["value","dot","picture"],"preferred":"picture"})",
         {L::value, L::dot, L::picture},
         L::picture},
        {R"({"permitted":["sparkle"],"preferred":"sparkle"})", {L::value}, L::value},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto declaration = decodeText<BadgeLookDeclaration>(c.input);
        EXPECT_EQ(declaration.permitted(), c.permitted);
        EXPECT_EQ(declaration.preferred(), c.preferred);
    }
}

TEST(BadgeLookDeclarationJson, OrderInTheArrayDoesNotMatter) {
    const auto a = decodeText<BadgeLookDeclaration>(
        R"({"permitted":["picture","dot","value"],"preferred":"dot"})");
    const auto b = decodeText<BadgeLookDeclaration>(
        R"({"permitted":["value","picture","dot"],"preferred":"dot"})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<BadgeLookDeclaration>{}(a), std::hash<BadgeLookDeclaration>{}(b));
    // Writing lists each permitted look once and reads back equal.
    const std::string text = platform::dumpCompact(toJson(a));
    EXPECT_EQ(decodeText<BadgeLookDeclaration>(text), a);
    const auto written = nlohmann::json::parse(text);
    EXPECT_EQ(written.at("permitted").size(), 3U);
    EXPECT_EQ(written.at("preferred"), "dot");
}

TEST(BadgeLookDeclarationJson, RefusesWrongTypes) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"permitted":"dot"})", "permitted"},
        {R"({"permitted":["dot",1]})", "permitted[1]"},
        {R"({"preferred":3})", "preferred"},
        {R"([])", ""},
    };
    for (const auto& [input, path] : cases) {
        SCOPED_TRACE(input);
        const auto error = decodeFailure<BadgeLookDeclaration>(input);
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
        EXPECT_EQ(error.codingPathText(), path);
    }
}

TEST(CodableBadgeJson, WritingANonFiniteTintFailsAtItsPath) {
    const CodableBadge badge(
        {End::start, End::start}, false, "count",
        Value::text("1", CodableColor{std::numeric_limits<double>::quiet_NaN(), 0, 0, 1}),
        BadgeLookDeclaration());
    try {
        (void)toJson(badge);
        ADD_FAILURE() << "writing did not fail";
    } catch (const platform::EncodingError& error) {
        EXPECT_EQ(error.codingPathText(), "value.text.tint.red");
    }
}

} // namespace
} // namespace vorlane
