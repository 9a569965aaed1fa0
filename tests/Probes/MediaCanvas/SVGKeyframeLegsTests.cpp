#include "Probes/MediaCanvas/SVGKeyframeLegs.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct StateCase {
    const char* name;
    std::optional<std::string> answer;
    KeyframeState expected;
};

TEST(SVGKeyframeLegs, TheKeyframeStateReadsOnlyWhatThePageAnswered) {
    const std::vector<StateCase> cases = {
        {"two animations", R"({"count":2,"running":1,"rates":[0.5,1]})", {2, 1, {0.5, 1.0}}},
        {"whole doubles count", R"({"count":3.0,"running":0,"rates":[]})", {3, 0, {}}},
        {"a fractional count reads 0", R"({"count":1.5,"running":1,"rates":[1]})", {0, 1, {1.0}}},
        {"a text count reads 0", R"({"count":"2","running":2,"rates":[1,1]})", {0, 2, {1.0, 1.0}}},
        {"a rate that is no number drops them all",
         R"({"count":2,"running":2,"rates":[1,"x"]})",
         {2, 2, {}}},
        {"missing members", R"({})", {0, 0, {}}},
        {"no object", "[1,2]", {0, 0, {}}},
        {"no answer", std::nullopt, {0, 0, {}}},
        {"not JSON", "{count:", {0, 0, {}}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(parseKeyframeState(each.answer), each.expected) << each.name;
    }
    EXPECT_EQ(parseKeyframeState(std::nullopt).lastRate(), -1.0);
    EXPECT_EQ((KeyframeState{2, 2, {0.5, 0.25}}).lastRate(), 0.25);
}

struct RateCase {
    const char* name;
    KeyframeState state;
    double rate;
    bool passed;
    const char* detail;
};

TEST(SVGKeyframeLegs, EveryAnimationMustCarryTheRateNotOnlyTheLast) {
    const std::vector<RateCase> cases = {
        {"one at half", {1, 1, {0.5}}, 0.5, true, "running=1 of 1 rate=0.5"},
        {"both at half", {2, 2, {0.5, 0.5}}, 0.5, true, "running=2 of 2 rate=0.5"},
        // The last one right does not make up for the first.
        {"the first at the percent", {2, 2, {50, 0.5}}, 0.5, false, "running=2 of 2 rate=50.0"},
        {"the last at the percent", {2, 2, {0.5, 50}}, 0.5, false, "running=2 of 2 rate=50.0"},
        {"one not running", {2, 1, {0.5, 0.5}}, 0.5, false, "running=1 of 2 rate=0.5"},
        {"fewer rates than animations", {2, 2, {1}}, 1.0, false, "running=2 of 2 rate=1.0"},
        {"none at all", {0, 0, {}}, 1.0, false, "running=0 of 0 rate=-1.0"},
        {"just inside the tolerance", {1, 1, {0.5009}}, 0.5, true, "running=1 of 1 rate=0.5009"},
        {"past the tolerance", {1, 1, {1.002}}, 1.0, false, "running=1 of 1 rate=1.002"},
        {"full speed", {1, 1, {1}}, 1.0, true, "running=1 of 1 rate=1.0"},
    };
    for (const auto& each : cases) {
        const auto judgement = judgeKeyframesAtRate(each.state, each.rate);
        EXPECT_EQ(judgement.passed, each.passed) << each.name;
        EXPECT_EQ(judgement.detail, each.detail) << each.name;
    }
}

TEST(SVGKeyframeLegs, ZeroHoldsOnlyWhenAnimationsExistAndNoneRuns) {
    EXPECT_TRUE(judgeKeyframesHeld({2, 0, {0, 0}}).passed);
    EXPECT_EQ(judgeKeyframesHeld({2, 0, {0, 0}}).detail, "running=0 of 2");
    EXPECT_FALSE(judgeKeyframesHeld({0, 0, {}}).passed);
    EXPECT_FALSE(judgeKeyframesHeld({2, 1, {0, 1}}).passed);
}

TEST(SVGKeyframeLegs, ASeekMovesOnlyWhenBothEndsWereReadAndDifferStrictly) {
    EXPECT_FALSE(seekMoved({}, 0.05));
    EXPECT_FALSE(seekMoved({std::nullopt, 0.5}, 0.05));
    EXPECT_FALSE(seekMoved({1.0, std::nullopt}, 0.05));
    EXPECT_FALSE(seekMoved({1.0, 0.95}, 0.05));
    EXPECT_TRUE(seekMoved({1.0, 0.94}, 0.05));
    EXPECT_TRUE(seekMoved({1.0, 0.2, 0.55}, 0.05));
}

TEST(SVGKeyframeLegs, ReadingsPrintRoundedToHundredthsAsDoubles) {
    EXPECT_EQ(readingText(std::nullopt), "unread");
    EXPECT_EQ(readingText(20.8333), "20.83");
    EXPECT_EQ(readingText(75.0), "75.0");
    EXPECT_EQ(readingText(0.125), "0.13");
    EXPECT_EQ(readingText(-0.125), "-0.13");
    EXPECT_EQ(roundedToHundredths(0.554), 0.55);
}

TEST(SVGKeyframeLegs, TheSurfaceChangesOnlyByMoreThanTwo) {
    EXPECT_FALSE(surfaceChanged(100, 102));
    EXPECT_TRUE(surfaceChanged(100, 103));
    EXPECT_TRUE(surfaceChanged(105, 153));
    EXPECT_FALSE(surfaceChanged(-1, 1));
    EXPECT_TRUE(surfaceChanged(-1, 2));
    EXPECT_EQ(surfaceChangeDetail(153, 105), "mid-strip green 153 then 105, difference 48");
}

TEST(SVGKeyframeLegs, TheKeyframeFixtureStylesItsBarOverItsOwnFillAndFadesIt) {
    const auto lines = linesOf(svgKeyframeFixture());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].starts_with("<svg ")) << lines[0];
    EXPECT_NE(lines[0].find("width=\"200\" height=\"80\" viewBox=\"0 0 200 80\""),
              std::string::npos);
    EXPECT_NE(lines[0].find("xmlns:xlink=\"http://www.w3.org/1999/xlink\""), std::string::npos);
    EXPECT_EQ(lines[1],
              "  <style>@keyframes probe-fade { from { opacity: 1 } to { opacity: 0.1 } } "
              "#probe-bar { fill: #00c8ff; animation: probe-fade 8s linear infinite }</style>");
    EXPECT_TRUE(lines[2].starts_with("  <rect id=\"probe-bar\" "));
    EXPECT_NE(lines[2].find("fill=\"#ff0000\""), std::string::npos);
    EXPECT_TRUE(lines[3].starts_with("  <image id=\"probe-art\" "));
    EXPECT_NE(lines[3].find("xlink:href=\"" + std::string(onePixelImageAddress()) + "\""),
              std::string::npos);
    EXPECT_EQ(lines[4], "</svg>");
}

TEST(SVGKeyframeLegs, ThePolicyPageCarriesOnlyThePolicyWithNoSpaceBetweenTags) {
    const std::string page = policyPage("img-src data:");
    EXPECT_EQ(page, "<!doctype html><html><head><meta charset=\"utf-8\"><meta "
                    "http-equiv=\"Content-Security-Policy\" content=\"img-src data:\"></head>"
                    "<body></body></html>");
}

} // namespace
} // namespace vorlane::probes
