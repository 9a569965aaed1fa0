// The expansion symmetry probe: its verdict over two readings, the text of a reading, the
// geometry of an approach, and one approach driven over the program's bar on virtual time.
#include "Probes/Layout/ExpandSymmetryProbe.h"

#include "Probes/ProbeRouter.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;
using platform::Size;

// Both approaches alike: an expansion seen, one glide from the release frame, no fade-in.
ExpandApproachReading symmetric() {
    ExpandApproachReading reading;
    reading.expansionSeen = true;
    reading.passDurations = {0.28};
    reading.total = {176.6, 44};
    reading.release = {{29.4, 0}, {44, 44}};
    reading.glides = {reading.release};
    return reading;
}

TEST(ExpandSymmetryVerdict, EachReadingMustExpandMatchTheOtherAndGlideOnceFromItsRelease) {
    struct Case {
        const char* name;
        void (*left)(ExpandApproachReading&);
        void (*right)(ExpandApproachReading&);
        bool totalsMatch;
        bool passed;
    };
    const auto same = [](ExpandApproachReading&) {};
    const Case cases[] = {
        {"alike", same, same, true, true},
        {"widths half a point apart", same, [](auto& r) { r.total.width += 0.5; }, true, true},
        {"widths further apart", same, [](auto& r) { r.total.width += 0.6; }, false, false},
        {"heights further apart", [](auto& r) { r.total.height -= 0.6; }, same, false, false},
        {"no expansion on the right", same, [](auto& r) { r.expansionSeen = false; }, true, false},
        {"no glide", [](auto& r) { r.glides.clear(); }, same, true, false},
        {"two glides", same, [](auto& r) { r.glides.push_back(r.release); }, true, false},
        {"glide half a point off", [](auto& r) { r.glides[0].origin.y += 0.5; }, same, true, true},
        {"glide from elsewhere", [](auto& r) { r.glides[0].origin.x -= 0.6; }, same, true, false},
        {"a fade-in beside the glide", same, [](auto& r) { r.appearCount = 1; }, true, false},
    };
    for (const auto& c : cases) {
        auto left = symmetric();
        auto right = symmetric();
        c.left(left);
        c.right(right);
        const auto verdict = expandSymmetryVerdict(left, right);
        EXPECT_EQ(verdict.totalsMatch, c.totalsMatch) << c.name;
        EXPECT_EQ(verdict.passed, c.passed) << c.name;
        EXPECT_EQ(verdict.detail, std::string("totalsMatch=") + (c.totalsMatch ? "true" : "false") +
                                      " left[" + describeApproachReading(left) + "] right[" +
                                      describeApproachReading(right) + "]")
            << c.name;
    }
}

TEST(ExpandSymmetryVerdict, AReadingPrintsItsExpansionSizeGlidesReleaseAndFadeIns) {
    EXPECT_EQ(describeApproachReading(symmetric()),
              "expansion=yes total=(176.6,44.0) glides=1 from=(29.4,0.0) release=(29.4,0.0) "
              "appears=0");
    ExpandApproachReading faded;
    faded.passDurations = {0.18, 0.25};
    faded.total = {88.04, 43.96};
    faded.release = {{-3.25, 1}, {44, 44}};
    faded.appearCount = 2;
    EXPECT_EQ(describeApproachReading(faded),
              "expansion=no([0.18, 0.25]) total=(88.0,44.0) glides=0 from=none "
              "release=(-3.2,1.0) appears=2");
    ExpandApproachReading quiet;
    EXPECT_EQ(describeApproachReading(quiet),
              "expansion=no([]) total=(0.0,0.0) glides=0 from=none release=(0.0,0.0) appears=0");
}

TEST(ExpandSymmetryReadings, OnlyADurationWithinAThousandthOfTheExpansionCounts) {
    EXPECT_FALSE(expansionDurationSeen({}));
    EXPECT_FALSE(expansionDurationSeen({0.18, 0.18}));
    EXPECT_TRUE(expansionDurationSeen({0.18, 0.2805}));
    EXPECT_TRUE(expansionDurationSeen({0.2795}));
    EXPECT_FALSE(expansionDurationSeen({0.2815, 0.278}));
}

TEST(ExpandSymmetryReadings, TheContainerSizeIsTheGrantedBoxElseTheFoldHostElseTheDeclared) {
    const Size granted{120, 40};
    const Size foldHost{80, 44};
    const Size declared{100, 44};
    EXPECT_EQ(groupContainerTotal(std::nullopt, std::nullopt, std::nullopt), (Size{0, 0}));
    EXPECT_EQ(groupContainerTotal(std::nullopt, std::nullopt, declared), declared);
    EXPECT_EQ(groupContainerTotal(std::nullopt, foldHost, declared), foldHost);
    EXPECT_EQ(groupContainerTotal(granted, foldHost, declared), granted);
    EXPECT_EQ(groupContainerTotal(granted, std::nullopt, std::nullopt), granted);
}

TEST(ExpandSymmetryGeometry, ThePointsRunFromTheNeighbourHalfwayToTheGroupOnEitherOrientation) {
    const Rect neighbour{{10, 2}, {40, 44}};
    const Rect group{{100, 0}, {120, 48}};
    const auto across = expandApproachPoints(neighbour, group, false);
    EXPECT_EQ(across.start, (Point{30, 24}));
    EXPECT_EQ(across.midway, (Point{95, 24}));
    EXPECT_EQ(across.group, (Point{160, 24}));
    // On a side bar the main axis is y; the cross centre of M is the group's.
    const Rect sideNeighbour{{2, 10}, {44, 40}};
    const Rect sideGroup{{0, 100}, {50, 120}};
    const auto down = expandApproachPoints(sideNeighbour, sideGroup, true);
    EXPECT_EQ(down.start, (Point{24, 30}));
    EXPECT_EQ(down.midway, (Point{25, 95}));
    EXPECT_EQ(down.group, (Point{25, 160}));
    EXPECT_EQ(releaseInGroup({160, 24}, {44, 44}, {100, 0}), (Rect{{38, 2}, {44, 44}}));
}

TEST(ExpandSymmetryGate, OnlyTheOneFrameReachesTheProbe) {
    using test_support::launchOf;
    EXPECT_FALSE(probeLaunchRefusal(launchOf({{"VORLANE_PROBE_EXPAND_SYM", "EXPAND-SYM-1"}})));
    for (const char* value : {"", "EXPAND-SYM-2", "expand-sym-1", "1"}) {
        const auto refusal = probeLaunchRefusal(launchOf({{"VORLANE_PROBE_EXPAND_SYM", value}}));
        ASSERT_TRUE(refusal) << value;
        EXPECT_NE(refusal->find("VORLANE_PROBE_EXPAND_SYM"), std::string::npos) << *refusal;
    }
}

class ExpandSymmetryBarTest : public test_support::ProbeKitSuite {
protected:
    // The approach takes longer than the suite's own bound, on the same virtual clock.
    std::optional<ExpandApproachReading> approach(bool fromLeft) {
        auto task = runExpandApproach(fromLeft, stage());
        for (int step = 0; step < 400 && !task.isReady(); ++step) {
            executor.runUntilIdle();
            if (!task.isReady()) {
                executor.advanceBy(50ms);
            }
        }
        executor.runUntilIdle();
        if (!task.isReady()) {
            ADD_FAILURE() << "the approach did not finish";
            return std::nullopt;
        }
        return std::move(task.result());
    }
};

TEST_F(ExpandSymmetryBarTest, BothApproachesExpandTheGroupAlikeAndGlideTheDropOnce) {
    const auto left = approach(true);
    const auto right = approach(false);
    ASSERT_TRUE(left);
    ASSERT_TRUE(right);
    for (const auto* reading : {&*left, &*right}) {
        EXPECT_TRUE(reading->expansionSeen) << describeApproachReading(*reading);
        EXPECT_GT(reading->total.width, 0) << describeApproachReading(*reading);
        EXPECT_EQ(reading->glides.size(), 1u) << describeApproachReading(*reading);
        EXPECT_EQ(reading->appearCount, 0) << describeApproachReading(*reading);
    }
    const auto verdict = expandSymmetryVerdict(*left, *right);
    EXPECT_TRUE(verdict.passed) << verdict.detail;
}

} // namespace
} // namespace vorlane::probes
