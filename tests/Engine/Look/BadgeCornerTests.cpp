// Badge corners: the settings token and its strict reader, the JSON forms of a corner and of an
// axis end with the quoted case error, and equality and hashing.
#include "Engine/Look/BadgeCorner.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>

namespace vorlane {
namespace {

using platform::DecodingError;
using test_support::decodeFailure;
using test_support::decodeText;

using End = BadgeCorner::AxisEnd;

using test_support::kInvalidKeyCount;

TEST(BadgeCornerToken, EachCornerWritesMainEndFirstAndReadsBack) {
    const std::pair<BadgeCorner, const char*> cases[] = {
        {{End::start, End::start}, "start-start"},
        {{End::start, End::end}, "start-end"},
        {{End::end, End::start}, "end-start"},
        {{End::end, End::end}, "end-end"},
    };
    for (const auto& [corner, token] : cases) {
        SCOPED_TRACE(token);
        EXPECT_EQ(corner.settingsToken(), token);
        EXPECT_EQ(BadgeCorner::fromSettingsToken(token), corner);
    }
}

TEST(BadgeCornerToken, AnythingButTwoExactPiecesGivesNoCorner) {
    const char* const tokens[] = {"end",          "end-start-end", "start-",     "-start",
                                  "End-start",    "start-End",     "",           "-",
                                  "start--end",   " start-end",    "start-end ", "start- end",
                                  "middle-start", "start_end",     "startend"};
    for (const char* token : tokens) {
        EXPECT_EQ(BadgeCorner::fromSettingsToken(token), std::nullopt) << '"' << token << '"';
    }
}

TEST(BadgeCornerJson, WritesEachEndAsACaseObject) {
    const BadgeCorner corner{End::end, End::start};
    const char* const text = R"({"cross":{"start":{}},"main":{"end":{}}})";
    EXPECT_EQ(platform::dumpCompact(toJson(corner)), text);
    EXPECT_EQ(decodeText<BadgeCorner>(text), corner);
}

TEST(BadgeCornerJson, AnAxisEndNeedsExactlyOneCaseMember) {
    // The value under the case is not read further, and members of other names do not count.
    EXPECT_EQ(decodeText<End>(R"({"end":{"anything":[1,2]}})"), End::end);
    EXPECT_EQ(decodeText<End>(R"({"start":{},"middle":{}})"), End::start);

    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
        const char* description;
    };
    const Case cases[] = {
        {R"({"start":{},"end":{}})", DecodingError::Kind::typeMismatch, "", kInvalidKeyCount},
        {R"({})", DecodingError::Kind::typeMismatch, "", kInvalidKeyCount},
        {R"({"End":{}})", DecodingError::Kind::typeMismatch, "", kInvalidKeyCount},
        {R"("end")", DecodingError::Kind::typeMismatch, "", nullptr},
        {R"({"end":true})", DecodingError::Kind::typeMismatch, "end", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<End>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
        if (c.description) {
            EXPECT_EQ(error.debugDescription(), c.description);
            EXPECT_EQ(error.expectedType(), "AxisEnd");
        }
    }
}

TEST(BadgeCornerJson, BothEndsAreRequired) {
    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {R"({"cross":{"start":{}}})", DecodingError::Kind::keyNotFound, "main"},
        {R"({"main":{"end":{}}})", DecodingError::Kind::keyNotFound, "cross"},
        {R"({"main":{"end":{}},"cross":{}})", DecodingError::Kind::typeMismatch, "cross"},
        {R"({"main":null,"cross":{"end":{}}})", DecodingError::Kind::valueNotFound, "main"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<BadgeCorner>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

TEST(BadgeCorner, TheFourCornersAreDistinct) {
    const BadgeCorner all[] = {{End::start, End::start},
                               {End::start, End::end},
                               {End::end, End::start},
                               {End::end, End::end}};
    std::unordered_set<std::size_t> hashes;
    for (std::size_t i = 0; i < std::size(all); ++i) {
        hashes.insert(std::hash<BadgeCorner>{}(all[i]));
        for (std::size_t j = 0; j < std::size(all); ++j) {
            EXPECT_EQ(all[i] == all[j], i == j) << i << " vs " << j;
        }
    }
    EXPECT_EQ(hashes.size(), std::size(all));
}

} // namespace
} // namespace vorlane
