// Version ordering number by number, and the strict JSON object form.
#include "Engine/Model/SemanticVersion.h"

#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace vorlane {
namespace {

using platform::DecodingError;
using platform::JsonReader;

// Used for the messages alone, to name the versions of a failing row.
std::string text(const SemanticVersion& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

// A DecodingError from either the parse or the read passes through to the caller; the failure test
// below relies on that.
SemanticVersion read(const std::string& json) {
    const auto document = JsonReader::parse(json);
    SemanticVersion version;
    fromJson(JsonReader(document), version);
    return version;
}

// Each row is put through all the ordering operators in both senses, so an operator that disagrees
// with "<" shows up. As text "10" would sort before "2", which is why several rows set a two-digit
// number against a one-digit one.
TEST(SemanticVersion, OrdersByMajorThenMinorThenPatchAsNumbers) {
    // Each row: lower < higher.
    const struct {
        SemanticVersion lower;
        SemanticVersion higher;
    } rows[] = {
        {{1, 2, 3}, {1, 10, 0}},  // minors compare as numbers, not as text
        {{1, 9, 9}, {2, 0, 0}},   // major decides although minor and patch are smaller
        {{1, 0, 9}, {1, 1, 0}},   // minor decides over patch
        {{1, 0, 2}, {1, 0, 10}},  // patches compare as numbers
        {{0, 99, 99}, {1, 0, 0}}, // zero major
        {{-1, 0, 0}, {0, 0, 0}},  // signed fields
        {{1, 0, 0}, {1, 0, 1}},   // patch alone
        {{2, 0, 0}, {10, 0, 0}},  // majors compare as numbers
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(text(row.lower) + " < " + text(row.higher));
        EXPECT_TRUE(row.lower < row.higher);
        EXPECT_TRUE(row.lower <= row.higher);
        EXPECT_FALSE(row.lower > row.higher);
        EXPECT_FALSE(row.lower >= row.higher);
        EXPECT_TRUE(row.higher > row.lower);
        EXPECT_TRUE(row.higher >= row.lower);
        EXPECT_FALSE(row.higher < row.lower);
        EXPECT_NE(row.lower, row.higher);
    }
}

TEST(SemanticVersion, EqualOnlyWhenAllThreeNumbersAreEqual) {
    const SemanticVersion v{1, 2, 3};
    EXPECT_EQ(v, (SemanticVersion{.major = 1, .minor = 2, .patch = 3}));
    // Equal versions satisfy both inclusive comparisons and neither strict one, which the rows of
    // the ordering test cannot show.
    EXPECT_TRUE(v <= v);
    EXPECT_TRUE(v >= v);
    EXPECT_FALSE(v < v);
    // The first three differ from v in a single number each, so a comparison that skipped a field
    // would fail on one of them; the last holds the same numbers in another order.
    for (const SemanticVersion other : {SemanticVersion{0, 2, 3}, SemanticVersion{1, 0, 3},
                                        SemanticVersion{1, 2, 0}, SemanticVersion{3, 2, 1}}) {
        EXPECT_NE(v, other) << text(other);
    }
    EXPECT_EQ(std::hash<SemanticVersion>{}(v), std::hash<SemanticVersion>{}({1, 2, 3}));
    // 1.2.3 and 3.2.1 have the same sum and the same exclusive or, so a hash that combined the
    // fields without regard to position would fail here.
    EXPECT_NE(std::hash<SemanticVersion>{}(v), std::hash<SemanticVersion>{}({3, 2, 1}));
}

TEST(SemanticVersion, JsonRoundTripsAsObjectOfThreeIntegers) {
    const SemanticVersion v{4, 10, 2};
    EXPECT_EQ(toJson(v), nlohmann::json::parse(R"({"major":4,"minor":10,"patch":2})"));
    const auto document = toJson(v);
    SemanticVersion back;
    fromJson(JsonReader(document), back);
    EXPECT_EQ(back, v);
    // Members of other names are ignored.
    EXPECT_EQ(read(R"({"major":1,"minor":0,"patch":0,"build":"x"})"), (SemanticVersion{1, 0, 0}));
}

// Numbers are not converted: the string "2" is a type mismatch, while 1.5 is a number that is no
// integer and counts as corrupted data. The dotted text form is refused at the top level, hence
// the empty path.
TEST(SemanticVersion, ReadingFailsOnAMissingOrMistypedMember) {
    const struct {
        std::string json;
        DecodingError::Kind kind;
        std::string path;
    } rows[] = {
        {R"({"major":1,"minor":2})", DecodingError::Kind::keyNotFound, "patch"},
        {R"({"minor":2,"patch":3})", DecodingError::Kind::keyNotFound, "major"},
        {R"({"major":1,"minor":"2","patch":3})", DecodingError::Kind::typeMismatch, "minor"},
        {R"({"major":1,"minor":2,"patch":null})", DecodingError::Kind::valueNotFound, "patch"},
        {R"({"major":1.5,"minor":2,"patch":3})", DecodingError::Kind::dataCorrupted, "major"},
        {R"("1.2.3")", DecodingError::Kind::typeMismatch, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        try {
            read(row.json);
            // Reached when the read returns normally; without it a row that wrongly succeeds would
            // pass unnoticed. It does not end the loop, so the later rows still run.
            ADD_FAILURE() << "read without error";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), row.kind);
            EXPECT_EQ(error.codingPathText(), row.path);
        }
    }
}

// The input lacks "patch". Storing each number as soon as it was read would leave 9.9.3 in the
// target, so nothing may be assigned until all three have been read.
TEST(SemanticVersion, FailedReadLeavesTheTargetUnchanged) {
    const auto document = JsonReader::parse(R"({"major":9,"minor":9})");
    SemanticVersion target{1, 2, 3};
    EXPECT_THROW(fromJson(JsonReader(document), target), DecodingError);
    EXPECT_EQ(target, (SemanticVersion{1, 2, 3}));
}

} // namespace
} // namespace vorlane
