// The group container probes under pressure: the crowded fixture, the pressure and scaling
// readings, the reported box, and each probe's verdict and detail.
#include "Probes/Layout/GroupContainerCrossFitProbe.h"
#include "Probes/Layout/GroupCreatePressureProbe.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

TEST(GroupPressureFixture, TwoHundredTwentyPlainWindowsThenTheTwoMembersEachOfItsOwnApp) {
    const auto windows = GroupPressure::fixtureWindows();
    ASSERT_EQ(windows.size(), 222u);
    EXPECT_EQ(windows.front().identity.token, "probe.drag.p0");
    EXPECT_EQ(windows.front().title, "Plain 0");
    EXPECT_EQ(windows[219].identity.token, "probe.drag.p219");
    EXPECT_EQ(windows[219].title, "Plain 219");
    EXPECT_EQ(windows[220].identity.token, "probe.drag.x");
    EXPECT_EQ(windows[220].title, "GroupMemberX");
    EXPECT_EQ(windows[221].identity.token, "probe.drag.y");
    EXPECT_EQ(windows[221].title, "GroupMemberY");
    EXPECT_EQ(windows[221].ownerBundleID, "app.vorlane.probe.y");
    std::set<std::string> owners;
    for (const auto& window : windows) {
        owners.insert(window.ownerBundleID);
    }
    EXPECT_EQ(owners.size(), windows.size());
}

TEST(GroupPressureReadings, SidesWithoutAnIconSideCountAsTheFullItemSize) {
    const std::map<std::int64_t, ItemDegradation> unshrunk{{0, {true, std::nullopt}},
                                                           {3, {false, 44.0}}};
    const auto sides = GroupPressure::degradedIconSides(unshrunk, 44.0);
    EXPECT_EQ(sides, (std::vector<double>{44.0, 44.0}));
    EXPECT_FALSE(GroupPressure::pressureIsReal(sides, 44.0));
    EXPECT_FALSE(GroupPressure::pressureIsReal({}, 44.0));

    const std::map<std::int64_t, ItemDegradation> shrunk{{2, {false, 6.5}}, {0, {false, 44.0}}};
    EXPECT_EQ(GroupPressure::degradedIconSides(shrunk, 44.0), (std::vector<double>{44.0, 6.5}));
    EXPECT_TRUE(GroupPressure::pressureIsReal({44.0, 43.9}, 44.0));
}

TEST(GroupPressureReadings, AMemberScalesOnlyWhenMoreThanTheSlackBelowTheItemSize) {
    const struct {
        std::vector<double> lengths;
        bool scaled;
    } cases[] = {
        {{44.0 - 0.001}, false},
        {{44.0 - 0.0011}, true},
        {{44.0, 44.0, 14.0}, true},
        {{44.0, 52.0}, false},
        {{}, false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(GroupPressure::anyScaledBelow(testCase.lengths, 44.0), testCase.scaled)
            << testCase.lengths.size();
    }
}

TEST(GroupPressureReadings, TheReportedBoxIsTheFirstSetOfGrantedFoldHostAndDeclared) {
    const platform::Size granted{25.5, 22}, fold{30, 30}, declared{202.5, 14};
    using GroupPressure::reportedBox;
    EXPECT_EQ(reportedBox(granted, fold, declared), granted);
    EXPECT_EQ(reportedBox(std::nullopt, fold, declared), fold);
    EXPECT_EQ(reportedBox(std::nullopt, std::nullopt, declared), declared);
    EXPECT_EQ(reportedBox(std::nullopt, std::nullopt, std::nullopt), (platform::Size{0, 0}));
    EXPECT_EQ(GroupPressure::groupDidNotRenderDetail(223),
              "fixture group did not render items=223");
}

GroupCrossFit::Reading fittingCrossReading() {
    return {true, true, 22.0, 22.0, 14.0, 2};
}

TEST(GroupCrossFitVerdict, EachReadingFailsTheProbeOnItsOwn) {
    const struct {
        const char* name;
        void (*change)(GroupCrossFit::Reading&);
        bool passed;
    } cases[] = {
        {"a fitting container", [](GroupCrossFit::Reading&) {}, true},
        {"no pressure", [](GroupCrossFit::Reading& r) { r.pressureIsReal = false; }, false},
        {"members not scaled", [](GroupCrossFit::Reading& r) { r.memberScaled = false; }, false},
        {"a frame half a point taller than its box",
         [](GroupCrossFit::Reading& r) { r.containerFrameCross = 22.5; }, true},
        {"a frame 0.6 taller", [](GroupCrossFit::Reading& r) { r.containerFrameCross = 22.6; },
         false},
        {"a frame 0.6 shorter", [](GroupCrossFit::Reading& r) { r.containerFrameCross = 21.4; },
         false},
        {"a member half a point past the frame",
         [](GroupCrossFit::Reading& r) { r.maxMemberCross = 22.5; }, true},
        {"a member sticking out", [](GroupCrossFit::Reading& r) { r.maxMemberCross = 23.0; },
         false},
        // Without member views every extent fits: a container with none measured nothing.
        {"no member view",
         [](GroupCrossFit::Reading& r) {
             r.maxMemberCross = 0.0;
             r.memberViews = 0;
         },
         false},
    };
    for (const auto& testCase : cases) {
        auto reading = fittingCrossReading();
        testCase.change(reading);
        EXPECT_EQ(GroupCrossFit::passed(reading), testCase.passed) << testCase.name;
    }
    EXPECT_EQ(GroupCrossFit::detail(fittingCrossReading()),
              "pressureIsReal=true memberScaled=true reportedCross=22.0 containerFrameCross=22.0 "
              "maxMemberCross=14.0 frameMatchesReported=true membersFitFrame=true memberViews=2");
}

TEST(GroupCreatePressureReadings, OverlappingMembersCoverLessThanTheirLengthsAddUpTo) {
    using GroupCreatePressure::MemberExtent;
    const std::vector<MemberExtent> overlapping{{4.0, 14.0}, {7.5, 14.0}};
    EXPECT_DOUBLE_EQ(GroupCreatePressure::summedLengths(overlapping), 28.0);
    EXPECT_DOUBLE_EQ(GroupCreatePressure::coveredSpan(overlapping), 17.5);
    const std::vector<MemberExtent> spaced{{30.0, 10.0}, {4.0, 14.0}};
    EXPECT_DOUBLE_EQ(GroupCreatePressure::summedLengths(spaced), 24.0);
    EXPECT_DOUBLE_EQ(GroupCreatePressure::coveredSpan(spaced), 36.0);
    EXPECT_DOUBLE_EQ(GroupCreatePressure::coveredSpan({}), 0.0);
}

GroupCreatePressure::Reading trackingReading() {
    return {44.0, true, {14.0, 14.0}, 25.5, 28.0, 17.5, 2};
}

TEST(GroupCreatePressureVerdict, EachReadingFailsTheProbeOnItsOwn) {
    const struct {
        const char* name;
        void (*change)(GroupCreatePressure::Reading&);
        bool passed;
    } cases[] = {
        {"a plan that tracks the pressure", [](GroupCreatePressure::Reading&) {}, true},
        {"no pressure", [](GroupCreatePressure::Reading& r) { r.pressureIsReal = false; }, false},
        {"no plan", [](GroupCreatePressure::Reading& r) { r.planScales.clear(); }, false},
        {"a plan at the full item size",
         [](GroupCreatePressure::Reading& r) {
             r.planScales = {44.0, 44.0};
         },
         false},
        {"members spanning the footprint plus a point",
         [](GroupCreatePressure::Reading& r) { r.memberSpan = 26.5; }, true},
        {"members spanning past it", [](GroupCreatePressure::Reading& r) { r.memberSpan = 26.6; },
         false},
        {"an unset box under a member wider than a point",
         [](GroupCreatePressure::Reading& r) {
             r.containerMain = 0.0;
             r.memberSpan = 1.5;
         },
         false},
        {"no member view",
         [](GroupCreatePressure::Reading& r) {
             r.summedMemberMains = 0.0;
             r.memberSpan = 0.0;
             r.memberViews = 0;
         },
         false},
    };
    for (const auto& testCase : cases) {
        auto reading = trackingReading();
        testCase.change(reading);
        EXPECT_EQ(GroupCreatePressure::passed(reading), testCase.passed) << testCase.name;
    }
}

TEST(GroupCreatePressureVerdict, DetailPrintsThePlanAsAListAndAnEmptyPlanAsBrackets) {
    EXPECT_EQ(GroupCreatePressure::detail(trackingReading()),
              "pressureIsReal=true planScales=[14.0, 14.0] containerMain=25.5 "
              "summedMemberMains=28.0 memberSpan=17.5 membersTrackPressure=true "
              "footprintAgrees=true memberViews=2");
    auto empty = trackingReading();
    empty.planScales.clear();
    EXPECT_EQ(GroupCreatePressure::listText(empty.planScales), "[]");
    EXPECT_EQ(GroupCreatePressure::listText({12.25}), "[12.25]");
    EXPECT_NE(GroupCreatePressure::detail(empty).find(" membersTrackPressure=false "),
              std::string::npos);
}

} // namespace
} // namespace vorlane::probes
