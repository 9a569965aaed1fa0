// Debounced vanish detection on an injected clock.
#include "Sources/Composition/ExistenceOracle.h"

#include "tests/Sources/SourcesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::FakeSpaceService;
using test_support::windowInfo;

class ExistenceOracleTest : public ::testing::Test {
protected:
    ExistenceOracleTest() {
        spaces->spaces = {"1", "2"};
        spaces->windowsBySpace = {{"1", {windowInfo("A", 1)}}, {"2", {windowInfo("B", 2)}}};
    }

    ExistenceOracle make(std::int64_t misses = 3, platform::Duration spacing = 1s) {
        return ExistenceOracle(spaces, misses, spacing, [this] { return now; });
    }
    bool prunes(ExistenceOracle& oracle, const ItemIdentity& identity) {
        return oracle.candidatesToPrune({identity}).contains(identity);
    }
    void at(platform::Duration offset) { now = start + offset; }

    std::shared_ptr<FakeSpaceService> spaces = std::make_shared<FakeSpaceService>();
    const platform::WallInstant start = platform::WallInstant{} + 1000h;
    platform::WallInstant now = start;
    const ItemIdentity gone{"window:C:3"};
};

TEST_F(ExistenceOracleTest, ThreeSpacedMissesMakeACandidate) {
    auto oracle = make();
    const std::vector<std::pair<platform::Duration, std::int64_t>> looks = {
        {0ms, 1}, {500ms, 1}, {1000ms, 2}, {2000ms, 3}};
    for (const auto& [offset, count] : looks) {
        at(offset);
        const bool candidate = prunes(oracle, gone);
        EXPECT_EQ(oracle.missCount(gone), count) << offset.count();
        EXPECT_EQ(candidate, count == 3) << offset.count();
    }
    at(2300ms);
    EXPECT_TRUE(prunes(oracle, gone)) << "a candidate stays one while it is absent";
}

TEST_F(ExistenceOracleTest, SeenPresentAgainTheStreakStartsOver) {
    auto oracle = make();
    const ItemIdentity flicker{"window:A:9"};
    at(0ms);
    prunes(oracle, flicker);
    at(1000ms);
    prunes(oracle, flicker);
    EXPECT_EQ(oracle.missCount(flicker), 2);
    spaces->windowsBySpace["1"].push_back(windowInfo("A", 9));
    at(1500ms);
    EXPECT_FALSE(prunes(oracle, flicker));
    EXPECT_EQ(oracle.missCount(flicker), 0);
    spaces->windowsBySpace["1"].pop_back();
    at(2000ms);
    prunes(oracle, flicker);
    EXPECT_EQ(oracle.missCount(flicker), 1);
}

TEST_F(ExistenceOracleTest, AnUntrustedPictureChangesNoStreak) {
    struct Case {
        const char* name;
        std::function<void(FakeSpaceService&)> spoil;
    };
    const std::vector<Case> cases = {
        {"no current Space", [](FakeSpaceService& s) { s.current.reset(); }},
        {"no Spaces", [](FakeSpaceService& s) { s.spaces.clear(); }},
        {"no windows", [](FakeSpaceService& s) { s.windowsBySpace.clear(); }},
    };
    for (const auto& c : cases) {
        spaces = std::make_shared<FakeSpaceService>();
        spaces->spaces = {"1"};
        spaces->windowsBySpace = {{"1", {windowInfo("A", 1)}}};
        auto oracle = make(1);
        at(0ms);
        prunes(oracle, gone);
        c.spoil(*spaces);
        at(5s);
        EXPECT_TRUE(oracle.candidatesToPrune({gone, ItemIdentity{"window:D:4"}}).empty()) << c.name;
        EXPECT_EQ(oracle.missCount(gone), 1) << c.name;
        EXPECT_EQ(oracle.missCount(ItemIdentity{"window:D:4"}), 0) << c.name;
    }
}

TEST_F(ExistenceOracleTest, AnApplicationGroupIsPresentWhileAnyOfItsWindowsIs) {
    auto oracle = make(1);
    spaces->windowsBySpace.erase("2");
    spaces->fullscreen = {FullscreenWindow{windowInfo("B", 7), "9", "2"}};
    EXPECT_TRUE(oracle.existsNow(ItemIdentity{"group:app:A"}));
    EXPECT_TRUE(oracle.existsNow(ItemIdentity{"group:app:B"})) << "full screen counts";
    EXPECT_FALSE(oracle.existsNow(ItemIdentity{"group:app:C"}));
    EXPECT_TRUE(oracle.existsNow(ItemIdentity{"window:B:7"}));
    EXPECT_FALSE(prunes(oracle, ItemIdentity{"group:app:A"}));
}

TEST_F(ExistenceOracleTest, AnIdentityListedTwiceIsLookedAtTwiceAndReturnedOnce) {
    auto oracle = make(1, 1s);
    const auto result = oracle.candidatesToPrune({gone, gone});
    EXPECT_EQ(result.size(), 1u);
    EXPECT_EQ(oracle.missCount(gone), 1) << "the second look came too soon to count";
}

TEST_F(ExistenceOracleTest, ABackwardClockCountsNoMissUntilTheSpacingIsReachedAgain) {
    auto oracle = make();
    at(10s);
    prunes(oracle, gone);
    at(5s);
    prunes(oracle, gone);
    EXPECT_EQ(oracle.missCount(gone), 1);
    at(11s);
    prunes(oracle, gone);
    EXPECT_EQ(oracle.missCount(gone), 2);
}

TEST_F(ExistenceOracleTest, ExistsNowReadsNoStreakAndTrustsAnEmptyPicture) {
    auto oracle = make();
    spaces->windowsBySpace.clear();
    EXPECT_FALSE(oracle.existsNow(ItemIdentity{"window:A:1"}));
    EXPECT_FALSE(oracle.hasMissStreaks());
}

TEST_F(ExistenceOracleTest, AfterAResetTheFullStreakIsNeededAgain) {
    auto oracle = make();
    for (int second = 0; second <= 2; ++second) {
        at(std::chrono::seconds(second));
        prunes(oracle, gone);
    }
    EXPECT_EQ(oracle.missCount(gone), 3);
    oracle.resetCounters();
    EXPECT_FALSE(oracle.hasMissStreaks());
    at(3s);
    EXPECT_FALSE(prunes(oracle, gone));
    EXPECT_EQ(oracle.missCount(gone), 1);
}

} // namespace
} // namespace vorlane
