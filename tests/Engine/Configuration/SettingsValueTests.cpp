// Settings values and bags: the case-object JSON form with its quoted errors, kind-exact
// equality, and bags that read and fail as a whole.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Configuration/SettingsValue.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace vorlane {
namespace {

using test_support::decodeFailure;
using test_support::decodeText;

using platform::DecodingError;

constexpr const char* kInvalidKeys = "Invalid number of keys found, expected one.";

struct RoundTrip {
    const char* input;
    SettingsValue expected;
    const char* written;
};

TEST(SettingsValueJson, TheCaseKeyCarriesTheKind) {
    const RoundTrip cases[] = {
        {R"({"int":{"_0":3}})", SettingsValue::integer(3), R"({"int":{"_0":3}})"},
        {R"({"double":{"_0":1}})", SettingsValue::real(1.0), R"({"double":{"_0":1.0}})"},
        {R"({"double":{"_0":0.25}})", SettingsValue::real(0.25), R"({"double":{"_0":0.25}})"},
        {R"({"int":{"_0":2.0}})", SettingsValue::integer(2), R"({"int":{"_0":2}})"},
        {R"({"bool":{"_0":false}})", SettingsValue::boolean(false), R"({"bool":{"_0":false}})"},
        {R"({"string":{"_0":"true"}})", SettingsValue::text("true"), R"({"string":{"_0":"true"}})"},
        {R"({"string":{"_0":""}})", SettingsValue::text(""), R"({"string":{"_0":""}})"},
        {R"({"int":{"_0":-9223372036854775808}})",
         SettingsValue::integer(std::numeric_limits<std::int64_t>::min()),
         R"({"int":{"_0":-9223372036854775808}})"},
        {R"({"int":{"_0":9223372036854775807}})",
         SettingsValue::integer(std::numeric_limits<std::int64_t>::max()),
         R"({"int":{"_0":9223372036854775807}})"},
        // Members of other names are ignored, outside and inside the case object.
        {R"({"int":{"_0":1},"note":{"_0":"x"}})", SettingsValue::integer(1), R"({"int":{"_0":1}})"},
        {R"({"bool":{"_0":true,"_1":false}})", SettingsValue::boolean(true),
         R"({"bool":{"_0":true}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto value = decodeText<SettingsValue>(c.input);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(value.kind(), c.expected.kind());
        EXPECT_EQ(platform::dumpCompact(toJson(value)), c.written);
    }
}

struct Failure {
    const char* input;
    DecodingError::Kind kind;
    const char* path;
    const char* description; // nullptr: the reader's own wording
};

TEST(SettingsValueJson, RefusesMalformedValuesWithTheirErrors) {
    constexpr auto mismatch = DecodingError::Kind::typeMismatch;
    const Failure cases[] = {
        {R"({})", mismatch, "", kInvalidKeys},
        {R"({"bool":{"_0":true},"int":{"_0":1}})", mismatch, "", kInvalidKeys},
        {R"({"Int":{"_0":1}})", mismatch, "", kInvalidKeys},
        {R"({"integer":{"_0":1}})", mismatch, "", kInvalidKeys},
        {R"({"int":{"_0":1.5}})", DecodingError::Kind::dataCorrupted, "int._0", nullptr},
        {R"({"int":{"_0":9223372036854775808}})", DecodingError::Kind::dataCorrupted, "int._0",
         nullptr},
        {R"({"int":{}})", DecodingError::Kind::keyNotFound, "int._0", nullptr},
        {R"({"int":{"_0":"1"}})", mismatch, "int._0", nullptr},
        {R"({"bool":{"_0":1}})", mismatch, "bool._0", nullptr},
        {R"({"double":{"_0":"0.5"}})", mismatch, "double._0", nullptr},
        {R"({"string":{"_0":5}})", mismatch, "string._0", nullptr},
        {R"({"string":{"_0":null}})", DecodingError::Kind::valueNotFound, "string._0", nullptr},
        {R"({"int":1})", mismatch, "int", nullptr},
        {R"(1)", mismatch, "", nullptr},
        {R"("true")", mismatch, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<SettingsValue>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
        if (c.description) {
            EXPECT_EQ(error.debugDescription(), c.description);
            EXPECT_EQ(error.expectedType(), "SettingsValue");
        }
    }
}

TEST(SettingsValue, ValuesOfDifferentKindsNeverCompareEqual) {
    const SettingsValue values[] = {SettingsValue::integer(1), SettingsValue::real(1.0),
                                    SettingsValue::text("1"), SettingsValue::boolean(true)};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        for (std::size_t j = 0; j < std::size(values); ++j) {
            EXPECT_EQ(values[i] == values[j], i == j) << i << " vs " << j;
        }
    }
    EXPECT_NE(SettingsValue::integer(0), SettingsValue::boolean(false));
    EXPECT_NE(SettingsValue::text(""), SettingsValue::boolean(false));
}

TEST(SettingsValue, DoublesCompareAsFloatingPoint) {
    const std::hash<SettingsValue> hash;
    EXPECT_EQ(SettingsValue::real(0.0), SettingsValue::real(-0.0));
    EXPECT_EQ(hash(SettingsValue::real(0.0)), hash(SettingsValue::real(-0.0)));
    const auto nan = SettingsValue::real(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NE(nan, nan);
    EXPECT_NE(SettingsValue::real(0.1 + 0.2), SettingsValue::real(0.3));
}

TEST(SettingsValue, AccessorsAnswerOnlyForTheirOwnKind) {
    const auto integer = SettingsValue::integer(1);
    EXPECT_EQ(integer.asInt(), 1);
    EXPECT_FALSE(integer.asDouble());
    EXPECT_FALSE(integer.asBool());
    EXPECT_FALSE(integer.asText());
    const auto text = SettingsValue::text("2.5");
    EXPECT_EQ(text.asText(), "2.5");
    EXPECT_FALSE(text.asDouble());
    const auto truth = SettingsValue::boolean(true);
    EXPECT_EQ(truth.asBool(), true);
    EXPECT_FALSE(truth.asInt());
    EXPECT_EQ(SettingsValue::real(2).asDouble(), 2.0);
    EXPECT_EQ(SettingsValue::real(2).kind(), SettingsValue::Kind::real);
}

TEST(SettingsValueJson, WritingANonFiniteDoubleFails) {
    for (double number :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW((void)toJson(SettingsValue::real(number)), platform::EncodingError);
    }
}

// ---------------------------------------------------------------------------------------------
// SettingsBag

TEST(SettingsBagJson, RoundTripsEveryEntry) {
    const std::string text =
        R"({"values":{"grace-ms":{"int":{"_0":100}},"open-dwell-ms":{"int":{"_0":500}},)"
        R"("ratio":{"double":{"_0":0.5}},"shown":{"bool":{"_0":true}},"style":{"string":{"_0":"x"}}}})";
    const auto bag = decodeText<SettingsBag>(text);
    EXPECT_EQ(bag.values.size(), 5u);
    EXPECT_EQ(bag.values.at("open-dwell-ms"), SettingsValue::integer(500));
    EXPECT_EQ(bag.values.at("ratio"), SettingsValue::real(0.5));
    EXPECT_EQ(platform::dumpCompact(toJson(bag)), text);

    EXPECT_EQ(platform::dumpCompact(toJson(SettingsBag::empty())), R"({"values":{}})");
    EXPECT_EQ(decodeText<SettingsBag>(R"({"values":{},"other":1})"), SettingsBag::empty());
}

TEST(SettingsBag, EqualityIgnoresInsertionOrderButNotValues) {
    SettingsBag forwards;
    forwards.values.emplace("a", SettingsValue::integer(1));
    forwards.values.emplace("b", SettingsValue::text("x"));
    SettingsBag backwards;
    backwards.values.emplace("b", SettingsValue::text("x"));
    backwards.values.emplace("a", SettingsValue::integer(1));
    EXPECT_EQ(forwards, backwards);

    SettingsBag otherKind = forwards;
    otherKind.values.at("a") = SettingsValue::real(1);
    EXPECT_NE(forwards, otherKind);

    SettingsBag fewer = forwards;
    fewer.values.erase("b");
    EXPECT_NE(forwards, fewer);
    EXPECT_NE(fewer, forwards);
    EXPECT_EQ(SettingsBag::empty(), SettingsBag{});
}

TEST(SettingsBagJson, AnyBadEntryFailsTheWholeBag) {
    const Failure cases[] = {
        {R"({})", DecodingError::Kind::keyNotFound, "values", nullptr},
        {R"({"value":{}})", DecodingError::Kind::keyNotFound, "values", nullptr},
        {R"({"values":[]})", DecodingError::Kind::typeMismatch, "values", nullptr},
        {R"({"values":{"a":{"int":{"_0":1}},"b":{}}})", DecodingError::Kind::typeMismatch,
         "values.b", kInvalidKeys},
        {R"({"values":{"a":{"int":{"_0":1}},"b":{"double":{"_0":true}}}})",
         DecodingError::Kind::typeMismatch, "values.b.double._0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<SettingsBag>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
        if (c.description) {
            EXPECT_EQ(error.debugDescription(), c.description);
        }
    }
}

TEST(SettingsBagJson, WritingABagWithANonFiniteDoubleFailsAtThatEntry) {
    SettingsBag bag;
    bag.values.emplace("fine", SettingsValue::real(1));
    bag.values.emplace("broken", SettingsValue::real(std::numeric_limits<double>::quiet_NaN()));
    try {
        (void)toJson(bag);
        ADD_FAILURE() << "writing did not fail";
    } catch (const platform::EncodingError& error) {
        EXPECT_EQ(error.codingPathText(), "values.broken.double._0");
    }
}

} // namespace
} // namespace vorlane
