// The member origin parity judgements: the golden file's decoding, the comparison of an
// arrangement with the golden frames and the live frame's geometry verdict.
#include "Probes/Members/MemberParityFixtures.h"
#include "Probes/Members/MemberParityProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

std::vector<MemberArrangement> arranged(const std::vector<platform::Rect>& frames) {
    std::vector<MemberArrangement> arrangements;
    for (const auto& frame : frames) {
        arrangements.push_back(MemberArrangement{frame, 0, 1});
    }
    return arrangements;
}

const std::vector<MemberOriginRecord> golden{
    {"m0", 0, 0, 44, 44}, {"m1", 50, 0, 44, 44}, {"m2", 100, 0, 44, 44}};

TEST(MemberOriginComparison, JudgesPositionsRelativeToTheFirstAndSizesAsTheyAre) {
    struct Case {
        const char* name;
        std::vector<platform::Rect> frames;
        bool passed;
        std::string detail;
    };
    const std::vector<Case> cases{
        {"translated whole",
         {{{10, 5}, {44, 44}}, {{60, 5}, {44, 44}}, {{110, 5}, {44, 44}}},
         true,
         "strip: offset=(-10.0,-5.0) worstDrift=0.0 members=3"},
        {"half a point wider",
         {{{0, 0}, {44, 44}}, {{50, 0}, {44.5, 44}}, {{100, 0}, {44, 44}}},
         true,
         "strip: offset=(0.0,0.0) worstDrift=0.5 members=3"},
        {"more than half a point wider",
         {{{0, 0}, {44, 44}}, {{50, 0}, {44.75, 44}}, {{100, 0}, {44, 44}}},
         false,
         "strip: offset=(0.0,0.0) worstDrift=0.75 m1 golden=(50.0,0.0,44.0x44.0) "
         "strategy=(50.0,0.0,44.75x44.0)"},
        {"two drifting",
         {{{0, 0}, {44, 44}}, {{48, 0}, {44, 44}}, {{96, 0}, {44, 44}}},
         false,
         "strip: offset=(0.0,0.0) worstDrift=4.0 m1 golden=(50.0,0.0,44.0x44.0) "
         "strategy=(48.0,0.0,44.0x44.0) | m2 golden=(100.0,0.0,44.0x44.0) "
         "strategy=(96.0,0.0,44.0x44.0)"},
    };
    for (const auto& c : cases) {
        const auto comparison = compareMemberOrigins("strip", golden, arranged(c.frames));
        EXPECT_EQ(comparison.passed, c.passed) << c.name;
        EXPECT_EQ(comparison.detail, c.detail) << c.name;
    }
}

TEST(MemberOriginComparison, ACountMismatchOrNothingAtAllNeverPasses) {
    const std::vector<MemberOriginRecord> two(golden.begin(), golden.begin() + 2);
    const auto three = arranged({{{0, 0}, {44, 44}}, {{50, 0}, {44, 44}}, {{100, 0}, {44, 44}}});
    const auto counted = compareMemberOrigins("strip", two, three);
    EXPECT_FALSE(counted.passed);
    EXPECT_EQ(counted.detail, "strip: count golden=2 strategy=3");
    const auto empty = compareMemberOrigins("strip", {}, {});
    EXPECT_FALSE(empty.passed);
    EXPECT_EQ(empty.detail, "strip: empty arrangement");
}

TEST(MemberOriginBaselineFile, EveryKeyIsRequiredOfItsKindAndOthersAreIgnored) {
    const auto read = decodeMemberOriginBaseline(
        R"({"strip":[{"token":"a","x":0,"y":0,"w":44,"h":44,"note":"kept"}],"other":1})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->strip, (std::vector<MemberOriginRecord>{{"a", 0, 0, 44, 44}}));
    for (const char* text : {R"({"strip":[{"token":"a","x":0,"y":0,"w":44}]})",
                             R"({"strip":[{"token":"a","x":"0","y":0,"w":44,"h":44}]})",
                             R"({"strip":[{"x":0,"y":0,"w":44,"h":44}]})", R"({"strip":{}})",
                             R"({})", "not json", R"([1])"}) {
        EXPECT_FALSE(decodeMemberOriginBaseline(text)) << text;
    }
}

// The hand-written golden file holds the strip strategy's frames for the fixture, so the origin
// frame passes on a sound strategy; its frames are 44 points wide, 6 apart, from x 0.
TEST(MemberOriginBaselineFile, TheCheckedInGoldenReadsAsThreeStripFrames) {
    const auto baseline = readMemberOriginBaseline(MemberParityFixtures::goldenPath());
    ASSERT_TRUE(baseline) << MemberParityFixtures::goldenPath();
    ASSERT_EQ(baseline->strip.size(), 3U);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(baseline->strip[index].x, 50.0 * static_cast<double>(index));
        EXPECT_EQ(baseline->strip[index].w, 44);
    }
    const auto verdict = MemberParityChecks::originParity(MemberParityFixtures::goldenPath());
    EXPECT_TRUE(verdict.passed) << verdict.line;
    const auto missing = MemberParityChecks::originParity("/nonexistent/member-origins.json");
    EXPECT_FALSE(missing.passed);
    EXPECT_EQ(missing.line, "FAIL ORIGIN-PARITY could not read the golden oracle at "
                            "/nonexistent/member-origins.json");
}

MemberParityChecks::LiveGeometry horizontalGroup() {
    MemberParityChecks::LiveGeometry geometry;
    geometry.barBox = {{0, 0}, {1440, 48}};
    geometry.group = {{600, 4}, {100, 40}};
    geometry.groupBounds = {100, 40};
    geometry.members = {{"x", {{4, 4}, {44, 32}}}, {"y", {{52, 4}, {44, 32}}}};
    return geometry;
}

TEST(MemberLiveGeometry, HoldsTheGroupAndItsMembersWithinHalfAPoint) {
    EXPECT_TRUE(MemberParityChecks::judgeLive(horizontalGroup()).passed);
    auto beyond = horizontalGroup();
    beyond.members[1].second = {{52, 4}, {48.5, 32}};
    EXPECT_TRUE(MemberParityChecks::judgeLive(beyond).membersInside);
    beyond.members[1].second = {{52, 4}, {48.6, 32}};
    EXPECT_FALSE(MemberParityChecks::judgeLive(beyond).membersInside);
    auto low = horizontalGroup();
    low.group.origin.y = -0.5;
    EXPECT_TRUE(MemberParityChecks::judgeLive(low).insideBar);
    low.group.origin.y = -0.6;
    EXPECT_FALSE(MemberParityChecks::judgeLive(low).insideBar);
    auto square = horizontalGroup();
    square.group.size = {40, 40};
    EXPECT_FALSE(MemberParityChecks::judgeLive(square).alongAxis);
    EXPECT_FALSE(MemberParityChecks::judgeLive(square).passed);
    auto three = horizontalGroup();
    three.members.push_back({"z", {{0, 0}, {4, 4}}});
    EXPECT_TRUE(MemberParityChecks::judgeLive(three).membersInside);
    EXPECT_FALSE(MemberParityChecks::judgeLive(three).passed);
}

TEST(MemberLiveGeometry, ASideEdgeRunsDownTheBarAndStandsAcrossItsWidth) {
    MemberParityChecks::LiveGeometry geometry;
    geometry.vertical = true;
    geometry.barBox = {{0, 0}, {48, 900}};
    geometry.group = {{4, 350}, {40, 100}};
    geometry.groupBounds = {40, 100};
    geometry.members = {{"x", {{4, 4}, {32, 44}}}, {"y", {{4, 52}, {32, 44}}}};
    const auto verdict = MemberParityChecks::judgeLive(geometry);
    EXPECT_TRUE(verdict.passed);
    EXPECT_EQ(MemberParityChecks::liveDetail(geometry, verdict),
              "bar=(48.0, 900.0) container=(4.0, 350.0, 40.0, 100.0) declared=(0.0, 0.0) "
              "members=2 [x=(4.0,4.0,32.0x44.0) y=(4.0,52.0,32.0x44.0)] verticalRun=true "
              "insideBar=true membersInside=true");
    geometry.group.origin.x = 10;
    EXPECT_FALSE(MemberParityChecks::judgeLive(geometry).insideBar);
    geometry.group = {{4, 350}, {100, 40}};
    EXPECT_FALSE(MemberParityChecks::judgeLive(geometry).alongAxis);
}

} // namespace
} // namespace vorlane::probes
