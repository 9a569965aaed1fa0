// The world model: the admission ladder, what a window learns and keeps across refreshes, the
// queries by Space and their order, capture candidates and the folding of capture verdicts.
#include "Hosting/World/WorldModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::Rect;
using Membership = std::unordered_map<std::uint32_t, std::set<std::string>>;

const platform::WallInstant t0 = platform::WallInstant{} + std::chrono::hours(480000);

CGWindowObservation observed(std::uint32_t number, std::string title = "Window",
                             std::string bundle = "org.example.App") {
    CGWindowObservation observation;
    observation.identity = WindowIdentityKey{std::move(bundle), number};
    observation.ownerPID = 42;
    observation.title = std::move(title);
    observation.bounds = Rect{{0.0, 0.0}, {400.0, 300.0}};
    observation.onScreen = true;
    observation.sharingState = 1;
    return observation;
}

WindowIdentityKey key(std::uint32_t number, std::string bundle = "org.example.App") {
    return WindowIdentityKey{std::move(bundle), number};
}

std::vector<std::uint32_t> numbers(const std::vector<WindowEntity>& entities) {
    std::vector<std::uint32_t> result;
    for (const auto& entity : entities) {
        result.push_back(entity.identity.cgWindowID);
    }
    return result;
}

TEST(WorldModelTest, AFirstSeenWindowStartsUngradedAndUnmarked) {
    WorldModel model;
    model.applyObservations({observed(3)}, Membership{{3, {"1"}}}, t0);

    const auto& entity = model.windows.at(key(3));
    EXPECT_EQ(entity.quality, WindowQuality::unverified);
    EXPECT_FALSE(entity.captureVerified);
    EXPECT_FALSE(entity.captureBlank);
    EXPECT_EQ(entity.qualityLearnedAt, std::nullopt);
    EXPECT_EQ(entity.lastActiveAt, std::nullopt);
    EXPECT_EQ(entity.absentTicks, 0);
    EXPECT_EQ(entity.lastSeen, t0);
    EXPECT_EQ(entity.spaceMembership, (std::set<std::string>{"1"}));
}

TEST(WorldModelTest, AWindowMissedOnceKeepsWhatItLearnedAndMissedTwiceIsGone) {
    WorldModel model;
    model.applyObservations({observed(3), observed(4)}, {}, t0);
    model.applyQuality({{key(3), WindowQuality::standard}}, t0 + 1s);
    model.markActive(key(3), t0 + 2s);
    model.applyCaptureVerdicts({{key(4), CaptureVerdict::phantom}});

    model.applyObservations({}, {}, t0 + 3s);
    ASSERT_EQ(model.windows.size(), 2u);
    const auto& kept = model.windows.at(key(3));
    EXPECT_EQ(kept.absentTicks, 1);
    EXPECT_EQ(kept.quality, WindowQuality::standard);
    EXPECT_EQ(kept.qualityLearnedAt, t0 + 1s);
    EXPECT_EQ(kept.lastActiveAt, t0 + 2s);
    EXPECT_EQ(kept.lastSeen, t0);
    EXPECT_TRUE(model.windows.at(key(4)).captureBlank);

    // Seen again in between: the count goes back to 0 and the learning stays; window 4, missed a
    // second time in a row, is gone.
    model.applyObservations({observed(3, "Renamed")}, {}, t0 + 4s);
    EXPECT_EQ(model.windows.at(key(3)).absentTicks, 0);
    EXPECT_EQ(model.windows.at(key(3)).quality, WindowQuality::standard);
    EXPECT_EQ(model.windows.at(key(3)).title, "Renamed");
    EXPECT_EQ(model.windows.at(key(3)).lastSeen, t0 + 4s);
    EXPECT_EQ(model.windows.count(key(4)), 0u);

    // Missed once more after being seen: kept again.
    model.applyObservations({}, {}, t0 + 5s);
    EXPECT_EQ(model.windows.at(key(3)).absentTicks, 1);

    // Back after it was removed: it starts over.
    model.applyObservations({observed(3), observed(4)}, {}, t0 + 6s);
    EXPECT_FALSE(model.windows.at(key(4)).captureBlank);
    EXPECT_FALSE(model.windows.at(key(4)).captureVerified);
}

TEST(WorldModelTest, TheLaterOfTwoObservationsOfOneWindowWins) {
    WorldModel model;
    model.applyObservations({observed(3, "First"), observed(3, "Second")}, {}, t0);
    ASSERT_EQ(model.windows.size(), 1u);
    EXPECT_EQ(model.windows.at(key(3)).title, "Second");
}

TEST(WorldModelTest, TheAdmissionLadder) {
    struct Case {
        const char* name;
        std::string title;
        double width;
        double height;
        std::uint32_t sharing;
        WindowQuality quality;
        bool blank;
        bool admitted;
    };
    const std::vector<Case> cases = {
        {"untitled unshareable zero-width sliver", "", 0.0, 300.0, 0, WindowQuality::unverified,
         false, false},
        {"untitled unshareable one-point-high sliver", "", 300.0, 1.0, 0, WindowQuality::unverified,
         false, false},
        {"the same sliver, shareable", "", 0.0, 300.0, 1, WindowQuality::unverified, false, true},
        {"the same sliver, titled", "T", 0.0, 300.0, 0, WindowQuality::unverified, false, true},
        {"untitled unshareable but large", "", 2.0, 2.0, 0, WindowQuality::unverified, false, true},
        {"ungraded but blank", "T", 400.0, 300.0, 1, WindowQuality::unverified, true, false},
        {"standard, even blank and a sliver", "", 0.0, 0.0, 0, WindowQuality::standard, true, true},
        {"non-standard, even titled and real", "T", 400.0, 300.0, 1, WindowQuality::nonStandard,
         false, false},
    };
    for (const auto& each : cases) {
        WindowEntity entity;
        entity.title = each.title;
        entity.bounds = Rect{{5.0, 5.0}, {each.width, each.height}};
        entity.sharingState = each.sharing;
        entity.quality = each.quality;
        entity.captureBlank = each.blank;
        entity.captureVerified = each.blank;
        EXPECT_EQ(isAdmitted(entity), each.admitted) << each.name;
    }
}

TEST(WorldModelTest, QueriesBySpaceListMembersInAscendingWindowNumber) {
    WorldModel model;
    auto sliver = observed(2, "");
    sliver.bounds = Rect{{0.0, 0.0}, {0.0, 300.0}};
    sliver.sharingState = 0;
    model.applyObservations(
        {observed(30), sliver, observed(7), observed(12), observed(5)},
        Membership{{30, {"1"}}, {2, {"1"}}, {7, {"1", "2"}}, {12, {"1"}}, {5, {"2"}}}, t0);
    model.applyQuality({{key(12), WindowQuality::nonStandard}, {key(7), WindowQuality::standard}},
                       t0);

    EXPECT_EQ(model.windowCount("1"), 4u);
    EXPECT_EQ(model.windowCount("3"), 0u);
    EXPECT_EQ(model.standardWindowIDs("1"), (std::set<std::uint32_t>{7}));
    EXPECT_EQ(numbers(model.admittedWindows("1")), (std::vector<std::uint32_t>{7, 30}));
    EXPECT_EQ(model.admittedWindowIDs("2"), (std::set<std::uint32_t>{5, 7}));
    EXPECT_EQ(numbers(model.admittedOnScreenWindows()), (std::vector<std::uint32_t>{5, 7, 30}));
    EXPECT_EQ(model.windowIDs(), (std::set<std::uint32_t>{2, 5, 7, 12, 30}));
    EXPECT_EQ(model.admittedIdentities(),
              (std::unordered_set<WindowIdentityKey>{key(5), key(7), key(30)}));
}

TEST(WorldModelTest, WindowsWithoutMembershipStillCountOutsideTheSpaceQueries) {
    WorldModel model;
    auto hidden = observed(9);
    hidden.onScreen = false;
    model.applyObservations({observed(8), hidden}, {}, t0);

    EXPECT_TRUE(model.admittedWindows("1").empty());
    EXPECT_EQ(model.admittedIdentities().size(), 2u);
    EXPECT_EQ(numbers(model.admittedOnScreenWindows()), (std::vector<std::uint32_t>{8}));
}

TEST(WorldModelTest, OwnersByWindowNumberKeepTheFirstOfASharedNumber) {
    WorldModel model;
    model.applyObservations(
        {observed(4, "B", "org.example.Beta"), observed(4, "A", "org.example.Alpha")},
        Membership{{4, {"1"}}}, t0);
    const auto owners = model.admittedOwnersByWindowID("1");
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners.at(4), "org.example.Alpha");
}

TEST(WorldModelTest, TheMostRecentlyActiveMemberAndTiesKeepTheFirstMet) {
    WorldModel model;
    model.applyObservations({observed(3), observed(4), observed(5), observed(6)},
                            Membership{{3, {"1"}}, {4, {"1"}}, {5, {"1"}}, {6, {"2"}}}, t0);
    EXPECT_EQ(model.mostRecentlyActiveWindow("1"), std::nullopt);

    model.markActive(key(5), t0 + 1s);
    model.markActive(key(4), t0 + 1s);
    model.markActive(key(6), t0 + 9s);
    model.markActive(std::nullopt, t0 + 10s);
    model.markActive(key(99), t0 + 10s);
    EXPECT_EQ(model.mostRecentlyActiveWindow("1"), key(4));
    model.markActive(key(5), t0 + 2s);
    EXPECT_EQ(model.mostRecentlyActiveWindow("1"), key(5));
    EXPECT_EQ(model.mostRecentlyActiveWindow("3"), std::nullopt);
}

TEST(WorldModelTest, HomeOfAFullScreenSpaceAndSwitchTargets) {
    WorldModel model;
    model.applyObservations({observed(20), observed(21)}, Membership{{20, {"7", "12"}}}, t0);
    WindowInfo info;
    info.identity = ItemIdentity{"window:org.example.App:30"};
    info.ownerBundleID = "org.example.App";
    model.fullscreen = {FullscreenWindow{info, "40", "7"}};

    EXPECT_EQ(model.homeSpaceID("40"), "7");
    EXPECT_EQ(model.homeSpaceID("12"), "12");

    EXPECT_EQ(model.switchTargetSpaceID(20, "3"), "12");
    EXPECT_EQ(model.switchTargetSpaceID(20, "7"), std::nullopt);
    // The current Space is full screen and its home holds the window.
    EXPECT_EQ(model.switchTargetSpaceID(20, "40"), std::nullopt);
    EXPECT_EQ(model.switchTargetSpaceID(21, "3"), std::nullopt);
    EXPECT_EQ(model.switchTargetSpaceID(99, "3"), std::nullopt);
}

TEST(WorldModelTest, CaptureCandidatesAreTheSmallestNumberedUngradedPlausibleWindowsOnScreen) {
    WorldModel model;
    std::vector<CGWindowObservation> observations;
    for (std::uint32_t number = 100; number > 60; --number) {
        observations.push_back(observed(number));
    }
    auto offScreen = observed(1);
    offScreen.onScreen = false;
    auto sliver = observed(2, "");
    sliver.bounds = Rect{{0.0, 0.0}, {1.0, 1.0}};
    sliver.sharingState = 0;
    observations.push_back(offScreen);
    observations.push_back(sliver);
    observations.push_back(observed(3));
    observations.push_back(observed(4));
    observations.push_back(observed(5));
    model.applyObservations(observations, {}, t0);
    model.applyQuality({{key(3), WindowQuality::standard}, {key(4), WindowQuality::nonStandard}},
                       t0);
    model.applyCaptureVerdicts({{key(5), CaptureVerdict::real}});

    const auto candidates = numbers(model.captureCandidates(32));
    ASSERT_EQ(candidates.size(), 32u);
    EXPECT_EQ(candidates.front(), 61u);
    EXPECT_EQ(candidates.back(), 92u);
    EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
    EXPECT_TRUE(model.captureCandidates(0).empty());
}

TEST(WorldModelTest, FoldingVerdictsReportsOnlyChangesOfAdmission) {
    WorldModel model;
    model.applyObservations({observed(1), observed(2), observed(3)}, {}, t0);
    model.applyQuality({{key(2), WindowQuality::standard}, {key(3), WindowQuality::nonStandard}},
                       t0);

    // Graded windows keep their admission whatever the verdict.
    EXPECT_FALSE(model.applyCaptureVerdicts({{key(2), CaptureVerdict::phantom},
                                             {key(3), CaptureVerdict::real},
                                             {key(9), CaptureVerdict::phantom}}));
    EXPECT_TRUE(model.windows.at(key(2)).captureVerified);

    EXPECT_TRUE(model.applyCaptureVerdicts({{key(1), CaptureVerdict::phantom}}));
    EXPECT_EQ(model.admittedIdentities().count(key(1)), 0u);
    EXPECT_TRUE(model.captureCandidates(32).empty());
    EXPECT_FALSE(model.applyCaptureVerdicts({{key(1), CaptureVerdict::phantom}}));

    EXPECT_TRUE(model.applyCaptureVerdicts({{key(1), CaptureVerdict::real}}));
    EXPECT_FALSE(model.windows.at(key(1)).captureBlank);
    EXPECT_EQ(model.admittedIdentities().count(key(1)), 1u);
}

TEST(WorldModelTest, GradesForUnknownWindowsAreDropped) {
    WorldModel model;
    model.applyObservations({observed(1), observed(2)}, {}, t0);
    model.applyQuality({{key(1), WindowQuality::nonStandard}, {key(7), WindowQuality::standard}},
                       t0 + 1s);
    EXPECT_EQ(model.windows.size(), 2u);
    EXPECT_EQ(model.windows.at(key(1)).qualityLearnedAt, t0 + 1s);
    EXPECT_EQ(model.windows.at(key(2)).quality, WindowQuality::unverified);
    EXPECT_EQ(model.windows.at(key(2)).qualityLearnedAt, std::nullopt);
}

} // namespace
} // namespace vorlane
