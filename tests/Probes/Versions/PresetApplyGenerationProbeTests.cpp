// The apply race probe's own logic: the winner's values are required exactly, live and on disk,
// unless the stored file held them before the dispatch (then only the live half can show
// anything), the verdict detail as the probe prints it, and the discard read from the apply
// tasks' counts over the run.
#include "Probes/Versions/PresetApplyGenerationProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(PresetApplyGenerationProbe, OnlyTheWinnersExactValuesConverge) {
    const struct {
        const char* name;
        RaceChrome live;
        std::optional<RaceChrome> stored;
        bool measured;
        bool converged;
    } cases[] = {
        {"winner live and stored", raceWinner, raceWinner, true, true},
        {"loser live", raceLoser, raceWinner, true, false},
        {"loser stored", raceWinner, raceLoser, true, false},
        {"winner's size with the loser's auto-hide", RaceChrome{60.0, false}, raceWinner, true,
         false},
        {"almost the winner's size", RaceChrome{59.9999, true}, raceWinner, true, false},
        {"nothing stored", raceWinner, std::nullopt, true, false},
        {"stored half unmeasurable, winner live", raceWinner, raceLoser, false, true},
        {"stored half unmeasurable, loser live", raceLoser, raceWinner, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(raceConverged(c.live, c.stored, c.measured), c.converged);
    }
}

TEST(PresetApplyGenerationProbe, AFileHoldingTheWinnerBeforeTheDispatchCannotShowThePersist) {
    EXPECT_FALSE(persistenceMeasurable(raceWinner));
    EXPECT_TRUE(persistenceMeasurable(raceLoser));
    EXPECT_TRUE(persistenceMeasurable(RaceChrome{60.0, false}));
    EXPECT_TRUE(persistenceMeasurable(RaceChrome{44.0, true}));
    EXPECT_TRUE(persistenceMeasurable(std::nullopt));
}

TEST(PresetApplyGenerationProbe, TheDetailPrintsDoublesWithTheirFractionAndAMissingFileAsNil) {
    EXPECT_EQ(raceDetail(raceWinner, raceWinner),
              "liveItemSize=60.0 liveAutoHide=true persistedItemSize=60.0 persistedAutoHide=true "
              "(convergence sanity only -- see header comment for the log-based discard check)");
    EXPECT_EQ(raceDetail(RaceChrome{59.9999, false}, std::nullopt),
              "liveItemSize=59.9999 liveAutoHide=false persistedItemSize=nil "
              "persistedAutoHide=nil "
              "(convergence sanity only -- see header comment for the log-based discard check)");
}

TEST(PresetApplyGenerationProbe, TheLoserIsDiscardedWhenOneTaskAppliedAndOneStoppedAsStale) {
    const FollowUpCounts before{3, 2};
    const struct {
        const char* name;
        FollowUpCounts after;
        bool discarded;
        std::string detail;
    } cases[] = {
        {"one applied, one stale", {4, 3}, true, "applied=1 skippedAsStale=1"},
        {"no guard: both applied", {5, 2}, false, "applied=2 skippedAsStale=0"},
        {"both stale", {3, 4}, false, "applied=0 skippedAsStale=2"},
        {"nothing ran", {3, 2}, false, "applied=0 skippedAsStale=0"},
        {"a third apply crept in", {4, 4}, false, "applied=1 skippedAsStale=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reading = loserDiscarded(before, c.after);
        EXPECT_EQ(reading.discarded, c.discarded);
        EXPECT_EQ(reading.detail, c.detail);
    }
}

} // namespace
} // namespace vorlane::probes
