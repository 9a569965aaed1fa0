// The judgements of the quit flush checks over what they read from disk: when a leg counts as
// raced or survived, how the final lines read, and how a stored corner roundness is read back.
#include "Probes/Versions/QuitFlushProbes.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/Stores/FlagshipPresets.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane::probes {
namespace {

struct RaceCase {
    std::string name;
    std::optional<double> unawaited;
    std::optional<double> awaited;
    bool passed = false;
    std::string line;
};

class QuitFlushRaceJudgement : public testing::TestWithParam<RaceCase> {};

TEST_P(QuitFlushRaceJudgement, NeedsAStoredMissAndAnExactKeep) {
    const auto& param = GetParam();
    const auto verdict = judgeQuitFlushRace({param.unawaited, param.awaited});
    EXPECT_EQ(verdict.passed, param.passed);
    EXPECT_EQ(verdict.line, param.line);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, QuitFlushRaceJudgement,
    testing::Values(
        RaceCase{"BothSidesShow", 1.0, 0.6, true,
                 "OK QUIT-FLUSH-RACE unawaited flush: target=0.3 got=Optional(1.0) (raced=true); "
                 "awaited flush: target=0.6 got=Optional(0.6) (survived=true)"},
        // An apply that ran at once leaves no race to show.
        RaceCase{"TheUnawaitedWriteKeptTheValue", 0.3, 0.6, false,
                 "FAIL QUIT-FLUSH-RACE unawaited flush: target=0.3 got=Optional(0.3) "
                 "(raced=false); awaited flush: target=0.6 got=Optional(0.6) (survived=true)"},
        // A file that was never written, or does not decode, shows nothing about the race.
        RaceCase{"NoUnawaitedFile", std::nullopt, 0.6, false,
                 "FAIL QUIT-FLUSH-RACE unawaited flush: target=0.3 got=nil (raced=false); "
                 "awaited flush: target=0.6 got=Optional(0.6) (survived=true)"},
        RaceCase{"NoAwaitedFile", 1.0, std::nullopt, false,
                 "FAIL QUIT-FLUSH-RACE unawaited flush: target=0.3 got=Optional(1.0) "
                 "(raced=true); awaited flush: target=0.6 got=nil (survived=false)"},
        // The awaited write carried the first leg's value forward: the flush missed again.
        RaceCase{"TheAwaitedWriteMissedToo", 1.0, 1.0, false,
                 "FAIL QUIT-FLUSH-RACE unawaited flush: target=0.3 got=Optional(1.0) "
                 "(raced=true); awaited flush: target=0.6 got=Optional(1.0) (survived=false)"},
        RaceCase{"CloseIsNotExact", 1.0, 0.6000000000000001, false,
                 "FAIL QUIT-FLUSH-RACE unawaited flush: target=0.3 got=Optional(1.0) "
                 "(raced=true); awaited flush: target=0.6 got=Optional(0.6000000000000001) "
                 "(survived=false)"}),
    [](const testing::TestParamInfo<RaceCase>& info) { return info.param.name; });

TEST(QuitTerminateLaterJudgement, SurvivesOnlyWithTheAppliedValueStored) {
    const auto kept = judgeTerminateLater(0.25, 0.45);
    EXPECT_TRUE(kept.passed);
    EXPECT_EQ(kept.line, "OK QUIT-TERMINATE-LATER quit completed in 0.25s; targed=0.45 "
                         "got=Optional(0.45) (survived=true)");
    const auto missed = judgeTerminateLater(2.0, 1.0);
    EXPECT_FALSE(missed.passed);
    EXPECT_EQ(missed.line, "FAIL QUIT-TERMINATE-LATER quit completed in 2.0s; targed=0.45 "
                           "got=Optional(1.0) (survived=false)");
    const auto unreadable = judgeTerminateLater(0.5, std::nullopt);
    EXPECT_FALSE(unreadable.passed);
    EXPECT_EQ(unreadable.line, "FAIL QUIT-TERMINATE-LATER quit completed in 0.5s; targed=0.45 "
                               "got=nil (survived=false)");
    EXPECT_EQ(terminateLaterTimeoutLine(),
              "FAIL QUIT-TERMINATE-LATER the deferred quit did not complete within 10.0s");
}

TEST(StoredCornerRoundness, ReadsTheChromeOfAnExportAndNothingElse) {
    auto preset = FlagshipPresets::berth();
    preset.config.chrome.cornerRoundness = 0.3;
    const auto bytes = PresetEnvelopeIO::exportPreset(preset.config, preset.lockfile, preset.meta);
    EXPECT_EQ(storedCornerRoundness(bytes), 0.3);
    EXPECT_EQ(storedCornerRoundness(std::nullopt), std::nullopt);
    const std::string torn = "{\"formatVersion\": 7, \"config\": ";
    EXPECT_EQ(storedCornerRoundness(std::vector<std::uint8_t>(torn.begin(), torn.end())),
              std::nullopt);
}

} // namespace
} // namespace vorlane::probes
