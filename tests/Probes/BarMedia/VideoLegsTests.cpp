// The canvas capture probe's video legs over a bench of the tests' own, on virtual time: what
// each records, in which order, what it prints as unmeasured instead, where it stops, and that
// it always puts the panel's surface back and removes its folder.
#include "Probes/BarMedia/CanvasCaptureVideoLegs.h"

#include "Hosting/Stores/AssetStore.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/BarMedia/ProbeVideoFixture.h"
#include "tests/Probes/BarMedia/VideoLegFakeBench.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using testing::criterionNamed;
using testing::FakeCanvasLegBench;
using testing::finishOnVirtualTime;
using testing::namesOf;

const std::string noCompositor =
    "no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=1 to drive it";
const std::string covered = "another window covers this panel, so its page is composited no frames";

platform::CapturedImage solidImage(std::uint8_t red) {
    platform::CapturedImage image;
    image.width = 4;
    image.height = 2;
    for (int i = 0; i < 8; ++i) {
        image.rgba.insert(image.rgba.end(), {red, 10, 20, 255});
    }
    return image;
}

PanelCaptureOutcome captured(std::uint8_t red) {
    return PanelCaptureOutcome::captured(solidImage(red));
}

class VideoLegs : public vorlane::test_support::ExecutorFixture {
protected:
    std::shared_ptr<FakeCanvasLegBench> bench = std::make_shared<FakeCanvasLegBench>(executor);

    LegCriterionList autoplay() {
        return finishOnVirtualTime(executor, videoAutoplayLeg(bench, std::nullopt));
    }
    LegCriterionList speed() { return finishOnVirtualTime(executor, videoSpeedLeg(bench)); }
    LegCriterionList realSpeed() { return finishOnVirtualTime(executor, realVideoSpeedLeg(bench)); }
    LegCriterionList owners(std::optional<std::string> file) {
        return finishOnVirtualTime(executor, ownersFileLeg(bench, std::move(file)));
    }
    // The leg's surface went back and its one folder was removed.
    void expectCleanedUp(int restored = 1) {
        EXPECT_EQ(bench->surfacesRestored, restored);
        EXPECT_EQ(bench->foldersRemoved, bench->foldersMade);
    }
};

TEST(VideoLegText, PageAnswersReadAsFlagsAndNumbersTheWayTheLegsCountThem) {
    const struct {
        std::optional<std::string> answer;
        bool flag;
        std::optional<double> number;
    } cases[] = {
        {"true", true, std::nullopt},
        {"false", false, std::nullopt},
        {"1", true, 1.0},
        {"0", false, 0.0},
        {"0.25", true, 0.25},
        {"\"true\"", false, std::nullopt},
        {"null", false, std::nullopt},
        {std::nullopt, false, std::nullopt},
        {"not json", false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pageAnswerFlag(c.answer), c.flag) << c.answer.value_or("none");
        EXPECT_EQ(pageAnswerNumber(c.answer), c.number) << c.answer.value_or("none");
    }
}

TEST(VideoLegText, AGridIsWrittenAsItsBracketedSamples) {
    EXPECT_EQ(pageGridText({{1, 2, 3, 255}, {0, 0, 0, 0}}), "[[1, 2, 3, 255], [0, 0, 0, 0]]");
    EXPECT_EQ(pageGridText({}), "[]");
}

// ---- Leg e ----

TEST_F(VideoLegs, OffScreenEveryCaptureIsUnmeasuredWhileTheMutedChecksAreStillRecorded) {
    const auto list = autoplay();
    EXPECT_EQ(namesOf(list),
              (std::vector<std::string>{
                  "leg-e-the-video-started-playing-with-no-gesture-anywhere-on-this-path",
                  "leg-e-ac6-the-element-is-muted-after-play-resolves",
                  "leg-e-ac7-loop-autoplay-and-playsinline-are-all-set",
                  "leg-e-ac6-still-muted-after-choosing-fill",
                  "leg-e-ac6-still-muted-after-choosing-fit",
                  "leg-e-ac6-still-muted-after-choosing-stretch",
                  "leg-e-ac6-still-muted-after-choosing-tile",
              }));
    for (const auto& criterion : list) {
        EXPECT_TRUE(criterion.passed) << criterion.name;
    }
    EXPECT_EQ(list[2].detail, "loop=true autoplay=true playsInline=true");
    EXPECT_EQ(bench->unmeasuredLines,
              (std::vector<std::string>{
                  "PROBE leg-e-fill-mode-was-captured-off-a-real-screen: unmeasured (" +
                      noCompositor + ")",
                  "PROBE leg-e-fit-mode-was-captured-off-a-real-screen: unmeasured (" +
                      noCompositor + ")",
                  "PROBE leg-e-stretch-mode-was-captured-off-a-real-screen: unmeasured (" +
                      noCompositor + ")",
                  "PROBE leg-e-tile-mode-was-captured-off-a-real-screen: unmeasured (" +
                      noCompositor + ")",
              }));
    EXPECT_EQ(bench->captureNames,
              (std::vector<std::string>{"video-fill", "video-fit", "video-stretch", "video-tile"}));
    // The probe video alone is served, from the leg's own page.
    ASSERT_EQ(bench->canvasesInstalled.size(), 1u);
    EXPECT_EQ(bench->canvasesInstalled[0],
              (std::set<std::string>{"hash-" + std::to_string(probeVideoFixtureBytes().size())}));
    EXPECT_EQ(bench->baseURLs[0], "vorlane-asset://bar-media-canvas-video-leg/");
    EXPECT_EQ(bench->pushedFills,
              (std::vector<std::string>{"fill", "fill", "fit", "stretch", "tile"}));
    expectCleanedUp();
}

TEST_F(VideoLegs, OnlyModesCapturedBothWaysAreComparedAndIdenticalCapturesFail) {
    const struct {
        std::map<std::string, PanelCaptureOutcome> captures;
        std::vector<std::pair<std::string, bool>> comparisons;
    } cases[] = {
        // Fit and stretch unmeasured: fill against tile alone.
        {{{"video-fill", captured(200)}, {"video-tile", captured(90)}},
         {{"leg-e-fill-and-tile-draw-differently", true}}},
        {{{"video-fill", captured(200)}, {"video-tile", captured(200)}},
         {{"leg-e-fill-and-tile-draw-differently", false}}},
        // One mode alone makes no pair.
        {{{"video-fit", captured(1)}}, {}},
        {{{"video-fill", captured(1)},
          {"video-fit", captured(2)},
          {"video-stretch", captured(2)},
          {"video-tile", captured(3)}},
         {{"leg-e-fill-and-fit-draw-differently", true},
          {"leg-e-fill-and-stretch-draw-differently", true},
          {"leg-e-fill-and-tile-draw-differently", true},
          {"leg-e-fit-and-stretch-draw-differently", false},
          {"leg-e-fit-and-tile-draw-differently", true},
          {"leg-e-stretch-and-tile-draw-differently", true}}},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->captures = c.captures;
        const auto list = autoplay();
        std::vector<std::pair<std::string, bool>> comparisons;
        for (const auto& criterion : list) {
            if (criterion.name.ends_with("-draw-differently")) {
                comparisons.emplace_back(criterion.name, criterion.passed);
                EXPECT_EQ(criterion.detail,
                          "a full pixel scan over each capture must not read identical");
            }
        }
        EXPECT_EQ(comparisons, c.comparisons);
        // Every captured mode has its passed record, every other its unmeasured line.
        EXPECT_EQ(bench->unmeasuredLines.size(), 4u - c.captures.size());
    }
}

TEST_F(VideoLegs, AFailedCaptureIsAFailedRecordWithItsDetailAndNoImage) {
    bench->captures["video-fill"] = PanelCaptureOutcome::failed("absent: offScreen");
    bench->captures["video-fit"] = captured(5);
    const auto list = autoplay();
    const auto* fill = criterionNamed(list, "leg-e-fill-mode-was-captured-off-a-real-screen");
    ASSERT_NE(fill, nullptr);
    EXPECT_FALSE(fill->passed);
    EXPECT_EQ(fill->detail, "absent: offScreen");
    EXPECT_TRUE(criterionNamed(list, "leg-e-fit-mode-was-captured-off-a-real-screen")->passed);
    EXPECT_EQ(criterionNamed(list, "leg-e-fill-and-fit-draw-differently"), nullptr);
}

TEST_F(VideoLegs, AVideoThatNeverStartsFailsAfterFiveSecondsAndTheLegGoesOn) {
    bench->videoNeverStarts = true;
    const auto start = executor.now();
    const auto list = autoplay();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_FALSE(list[0].passed);
    EXPECT_GE(executor.now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(list[1].passed);
    EXPECT_EQ(bench->unmeasuredLines.size(), 4u);
}

TEST_F(VideoLegs, AMissingOrFalseFlagFailsItsCriterionWithEveryFlagNamed) {
    const struct {
        std::string property;
        std::optional<std::string> value;
        std::string failing;
        std::string detail;
    } cases[] = {
        {"muted", "false", "leg-e-ac6-the-element-is-muted-after-play-resolves", ""},
        {"muted", std::nullopt, "leg-e-ac6-the-element-is-muted-after-play-resolves", ""},
        {"loop", "false", "leg-e-ac7-loop-autoplay-and-playsinline-are-all-set",
         "loop=false autoplay=true playsInline=true"},
        {"playsInline", std::nullopt, "leg-e-ac7-loop-autoplay-and-playsinline-are-all-set",
         "loop=true autoplay=true playsInline=false"},
        {"autoplay", "\"yes\"", "leg-e-ac7-loop-autoplay-and-playsinline-are-all-set",
         "loop=true autoplay=false playsInline=true"},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        if (c.value) {
            bench->properties[c.property] = *c.value;
        } else {
            bench->properties.erase(c.property);
        }
        const auto list = autoplay();
        const auto* failing = criterionNamed(list, c.failing);
        ASSERT_NE(failing, nullptr);
        EXPECT_FALSE(failing->passed) << c.property;
        EXPECT_EQ(failing->detail, c.detail);
        const auto failed = std::count_if(list.begin(), list.end(),
                                          [](const LegCriterion& k) { return !k.passed; });
        // A video that is not muted is not muted after any choice either.
        EXPECT_EQ(failed, c.property == "muted" ? 5 : 1) << c.property;
    }
}

TEST_F(VideoLegs, EachStagingFailureIsTheLegsOneRecordAndLeavesNothingBehind) {
    const struct {
        bool storeRefuses;
        bool pageLoads;
        std::string name;
        int restored;
    } cases[] = {
        {true, true, "leg-e-the-video-fixture-could-not-be-staged-in-the-asset-store", 0},
        {false, false, "leg-e-the-canvas-page-finished-loading", 1},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->storeRefuses = c.storeRefuses;
        bench->pageLoads = c.pageLoads;
        const auto list = autoplay();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0], (LegCriterion{c.name, false, {}}));
        EXPECT_EQ(bench->canvasesInstalled.size(), std::size_t(c.restored));
        expectCleanedUp(c.restored);
        EXPECT_TRUE(bench->pushedURLs.empty());
    }
}

// ---- Leg j ----

TEST_F(VideoLegs, TheSpeedLegOffScreenRecordsEveryPairAndPrintsTheWatchdogAsUnmeasured) {
    bench->advanceAt = {{0.0, 0.0}, {50.0, 0.45}, {100.0, 0.9}};
    const auto list = speed();
    EXPECT_EQ(namesOf(list),
              (std::vector<std::string>{
                  "leg-j-the-video-started-at-its-shipped-natural-speed-with-no-speed-push-yet",
                  "leg-j-a-0-percent-readback-pair-was-taken-no-display-needed",
                  "leg-j-0-percent-holds-the-video-still-the-two-readbacks-match",
                  "leg-j-a-50-percent-readback-pair-was-taken-no-display-needed",
                  "leg-j-above-0-percent-the-two-readbacks-differ-50-percent-advances",
                  "leg-j-a-100-percent-readback-pair-was-taken-no-display-needed",
                  "leg-j-above-0-percent-the-two-readbacks-differ-100-percent-advances",
                  "leg-j-a-higher-speed-advances-further-in-the-same-wall-clock-window",
                  "leg-j-a-reveal-at-0-percent-readback-pair-was-taken-no-display-needed",
                  "leg-j-a-reveal-returns-to-the-chosen-0-percent-speed-never-to-natural-speed",
              }));
    for (const auto& criterion : list) {
        EXPECT_TRUE(criterion.passed) << criterion.name << " " << criterion.detail;
    }
    EXPECT_EQ(list[1].detail, "delta=0.0");
    EXPECT_EQ(list[3].detail, "delta=0.45");
    EXPECT_EQ(list[7].detail, "delta-at-50-percent=0.45 delta-at-100-percent=0.9");
    EXPECT_EQ(bench->unmeasuredLines,
              (std::vector<std::string>{"PROBE leg-j-the-watchdogs-own-frame-counter-rests-"
                                        "while-the-video-is-held-at-0-percent: "
                                        "unmeasured (" +
                                        noCompositor + ")"}));
    EXPECT_EQ(bench->baseURLs[0], "vorlane-asset://bar-media-canvas-speed-leg/");
    EXPECT_TRUE(bench->pushedURLs[0].starts_with("vorlane-asset://bar-media-canvas-speed-leg/"));
    expectCleanedUp();
}

TEST_F(VideoLegs, ThePageModelsSpeedsAreWhatTheLegJudgesWhenNothingIsScripted) {
    // Measured on the fake page's own clock: 0 % holds, 50 % and 100 % advance, a reveal at 0 %
    // keeps the clock where the concealed choice left it.
    const auto list = speed();
    for (const auto& criterion : list) {
        EXPECT_TRUE(criterion.passed) << criterion.name << " " << criterion.detail;
    }
    EXPECT_EQ(list.size(), 10u);
}

TEST_F(VideoLegs, OnlyAnAdvanceOfExactlyZeroHoldsTheVideoStill) {
    const struct {
        double advance;
        bool holds;
    } cases[] = {{0.0, true}, {0.001, false}, {-0.5, false}, {0.9, false}};
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->advanceAt[0.0] = c.advance;
        const auto list = speed();
        const auto* pair =
            criterionNamed(list, "leg-j-a-0-percent-readback-pair-was-taken-no-display-needed");
        const auto* holds =
            criterionNamed(list, "leg-j-0-percent-holds-the-video-still-the-two-readbacks-match");
        ASSERT_NE(holds, nullptr);
        EXPECT_TRUE(pair->passed);
        EXPECT_EQ(holds->passed, c.holds) << c.advance;
        EXPECT_EQ(holds->detail, pair->detail);
    }
}

TEST_F(VideoLegs, EqualAdvancesAt50And100FailOnlyTheHigherSpeedCriterion) {
    bench->advanceAt = {{0.0, 0.0}, {50.0, 0.9}, {100.0, 0.9}};
    const auto list = speed();
    EXPECT_TRUE(
        criterionNamed(list, "leg-j-above-0-percent-the-two-readbacks-differ-50-percent-advances")
            ->passed);
    EXPECT_TRUE(
        criterionNamed(list, "leg-j-above-0-percent-the-two-readbacks-differ-100-percent-advances")
            ->passed);
    const auto* further =
        criterionNamed(list, "leg-j-a-higher-speed-advances-further-in-the-same-wall-clock-window");
    EXPECT_FALSE(further->passed);
    EXPECT_EQ(further->detail, "delta-at-50-percent=0.9 delta-at-100-percent=0.9");
}

TEST_F(VideoLegs, AnUnreadablePairEndsTheSpeedLegWithThatPairsFailedRecordLast) {
    const struct {
        double percent;
        std::string last;
        std::size_t size;
    } cases[] = {
        {0.0, "leg-j-a-0-percent-readback-pair-was-taken-no-display-needed", 2},
        {50.0, "leg-j-a-50-percent-readback-pair-was-taken-no-display-needed", 4},
        {100.0, "leg-j-a-100-percent-readback-pair-was-taken-no-display-needed", 6},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->advanceAt[c.percent] = std::nullopt;
        const auto list = speed();
        ASSERT_EQ(list.size(), c.size) << c.percent;
        EXPECT_EQ(list.back(), (LegCriterion{c.last, false, "unmeasured=video not readable"}));
        expectCleanedUp();
    }
}

TEST_F(VideoLegs, AMovingRevealFailsItsCriterionWhileItsPairHolds) {
    // Reads: the start, then (the advances scripted) t1 and t2 of the reveal.
    bench->advanceAt = {{0.0, 0.0}, {50.0, 0.45}, {100.0, 0.9}};
    bench->scriptedTimes = {1.0, 2.5, 2.75};
    const auto list = speed();
    const auto* pair = criterionNamed(
        list, "leg-j-a-reveal-at-0-percent-readback-pair-was-taken-no-display-needed");
    const auto* reveal = criterionNamed(
        list, "leg-j-a-reveal-returns-to-the-chosen-0-percent-speed-never-to-natural-speed");
    ASSERT_NE(reveal, nullptr);
    EXPECT_TRUE(pair->passed);
    EXPECT_FALSE(reveal->passed);
    EXPECT_EQ(reveal->detail, "t1=2.5 t2=2.75");
}

TEST_F(VideoLegs, TheWatchdogIsCountedOnlyOnAComposedPanel) {
    const struct {
        bool onscreen;
        bool composites;
        std::optional<std::int64_t> frames;
        std::optional<LegCriterion> record;
        std::string unmeasuredReason;
    } cases[] = {
        {true, true, 12,
         LegCriterion{"leg-j-the-watchdogs-own-frame-counter-rests-while-the-video-is-held-at-"
                      "0-percent",
                      false, "frames-in-this-window=12"},
         ""},
        {true, true, -1,
         LegCriterion{"leg-j-the-watchdogs-own-frame-counter-rests-while-the-video-is-held-at-"
                      "0-percent",
                      false, "frames-in-this-window=-1"},
         ""},
        {true, true, 0,
         LegCriterion{"leg-j-the-watchdogs-own-frame-counter-rests-while-the-video-is-held-at-"
                      "0-percent",
                      true, "frames-in-this-window=0"},
         ""},
        {true, true, std::nullopt, std::nullopt, covered},
        {true, false, 12, std::nullopt, covered},
        {false, false, 12, std::nullopt, noCompositor},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->onscreen = c.onscreen;
        bench->composites = c.composites;
        bench->watchdogFrames = c.frames;
        const auto list = speed();
        const auto* record = criterionNamed(
            list, "leg-j-the-watchdogs-own-frame-counter-rests-while-the-video-is-held-at-"
                  "0-percent");
        if (c.record) {
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(*record, *c.record);
            EXPECT_TRUE(bench->unmeasuredLines.empty());
        } else {
            EXPECT_EQ(record, nullptr);
            ASSERT_EQ(bench->unmeasuredLines.size(), 1u);
            EXPECT_TRUE(bench->unmeasuredLines[0].ends_with("(" + c.unmeasuredReason + ")"));
        }
    }
}

// ---- Leg k ----

TEST_F(VideoLegs, OffScreenTheRealVideoLegRecordsBothReadbacksAndPrintsBothSpeedsUnmeasured) {
    bench->readingReason = noCompositor;
    const auto list = realSpeed();
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{
                                 "leg-k-the-real-video-was-adopted-through-the-real-pick-path",
                                 "leg-k-a-0-percent-readback-was-taken-no-display-needed",
                                 "leg-k-a-100-percent-readback-was-taken-no-display-needed",
                             }));
    for (const auto& criterion : list) {
        EXPECT_TRUE(criterion.passed);
    }
    EXPECT_EQ(list[1].detail, pageGridText(*bench->videoGrid));
    EXPECT_EQ(bench->unmeasuredLines,
              (std::vector<std::string>{
                  "PROBE leg-k-0-percent-through-the-real-config-key-holds-the-frame-still: "
                  "unmeasured (" +
                      noCompositor + ")",
                  "PROBE leg-k-100-percent-through-the-real-config-key-advances-the-frame: "
                  "unmeasured (" +
                      noCompositor + ")",
              }));
    // The probe video, copied into the leg's folder and picked there, then the two speeds
    // through the materials settings.
    ASSERT_EQ(bench->picks.size(), 1u);
    EXPECT_TRUE(bench->picks[0].starts_with(bench->foldersMade[0] + "/"));
    const auto& copy = bench->files.at(bench->picks[0]);
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), probeVideoFixtureBytes().begin(),
                           probeVideoFixtureBytes().end()));
    EXPECT_TRUE(bench->foldersMade[0].starts_with("/scratch/vorlane-probe-bar-media-canvas-"
                                                  "speed-real-"));
    EXPECT_EQ(bench->settingsWritten, (std::vector<std::pair<std::string, std::string>>{
                                          {"playbackSpeed", "0"}, {"playbackSpeed", "100"}}));
    EXPECT_EQ(bench->foldersRemoved, bench->foldersMade);
}

TEST_F(VideoLegs, TheRealVideoLegStopsAtTheFirstStepThatDoesNotLand) {
    const struct {
        BarMediaPickOutcome outcome;
        bool installsCanvas;
        bool pageLoads;
        LegCriterion last;
        std::size_t size;
    } cases[] = {
        {BarMediaPickOutcome::undrawable(),
         true,
         true,
         {"leg-k-the-real-video-was-adopted-through-the-real-pick-path", false,
          "reported undrawable"},
         1},
        {BarMediaPickOutcome::adopted("h", false),
         false,
         true,
         {"leg-k-the-pick-installed-a-canvas-surface", false, {}},
         2},
        {BarMediaPickOutcome::adopted("h", true),
         true,
         false,
         {"leg-k-the-canvas-page-finished-loading", false, {}},
         2},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->pickOutcome = c.outcome;
        bench->installsCanvas = c.installsCanvas;
        bench->pageLoads = c.pageLoads;
        const auto list = realSpeed();
        ASSERT_EQ(list.size(), c.size);
        EXPECT_EQ(list.back(), c.last);
        EXPECT_TRUE(bench->settingsWritten.empty());
        EXPECT_EQ(bench->foldersRemoved, bench->foldersMade);
    }
}

TEST_F(VideoLegs, OnScreenTheHoldStillCriterionNeedsEveryReadReadable) {
    const std::string holds = "leg-k-0-percent-through-the-real-config-key-holds-the-frame-still";
    const struct {
        std::optional<GridStillness> stillness;
        std::optional<bool> recorded;
        std::string unmeasuredReason;
    } cases[] = {
        {GridStillness::heldStill, true, ""},
        {GridStillness::changed, false, ""},
        // An unreadable read is no evidence of holding still.
        {GridStillness::unreadable, std::nullopt,
         "the canvas page gave no readable grid to compare against"},
        {std::nullopt, std::nullopt, covered},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->onscreen = true;
        bench->composites = true;
        bench->gridChanges = true;
        bench->stillness = c.stillness;
        const auto list = realSpeed();
        const auto* record = criterionNamed(list, holds);
        if (c.recorded) {
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->passed, *c.recorded);
            EXPECT_EQ(record->detail,
                      "every readback across 3s read " + pageGridText(*bench->videoGrid));
        } else {
            EXPECT_EQ(record, nullptr);
            EXPECT_EQ(bench->unmeasuredLines,
                      (std::vector<std::string>{"PROBE " + holds + ": unmeasured (" +
                                                c.unmeasuredReason + ")"}));
        }
        // The advance is judged on its own.
        EXPECT_TRUE(criterionNamed(list,
                                   "leg-k-100-percent-through-the-real-config-key-advances-the-"
                                   "frame")
                        ->passed);
    }
}

TEST_F(VideoLegs, TheAdvanceCriterionIsJudgedOnlyOnAComposedPanelThatStayedOnScreen) {
    const std::string advances = "leg-k-100-percent-through-the-real-config-key-advances-the-frame";
    const struct {
        bool composites;
        std::optional<bool> changes;
        std::optional<bool> recorded;
    } cases[] = {{true, true, true},
                 {true, false, false},
                 {true, std::nullopt, std::nullopt},
                 {false, true, std::nullopt}};
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->onscreen = true;
        bench->composites = c.composites;
        bench->gridChanges = c.changes;
        bench->stillness = GridStillness::heldStill;
        const auto list = realSpeed();
        const auto* record = criterionNamed(list, advances);
        if (c.recorded) {
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->passed, *c.recorded);
            EXPECT_EQ(record->detail, "polled for 3s from " + pageGridText(*bench->videoGrid));
        } else {
            EXPECT_EQ(record, nullptr);
            EXPECT_EQ(bench->unmeasuredLines.back(),
                      "PROBE " + advances + ": unmeasured (" + covered + ")");
        }
    }
}

TEST_F(VideoLegs, AnUnreadableGridEndsTheRealVideoLegWithItsFailedReadback) {
    bench->videoGrid = std::nullopt;
    const auto list = realSpeed();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back(), (LegCriterion{"leg-k-a-0-percent-readback-was-taken-no-display-needed",
                                         false, "unmeasured=canvas not readable"}));
    EXPECT_EQ(bench->settingsWritten.size(), 1u);
    EXPECT_EQ(bench->foldersRemoved, bench->foldersMade);
}

// ---- Leg i ----

std::vector<std::uint8_t> isoFile(std::string_view brand) {
    // An "ftyp" box with the given major brand, a zero minor version and one compatible brand.
    const std::string text = std::string("\0\0\0\x14"
                                         "ftyp",
                                         8) +
                             std::string(brand) + std::string("\0\0\0\0isom", 8);
    return {text.begin(), text.end()};
}

TEST_F(VideoLegs, WithoutAnOwnersFileLegIPrintsItsUnmeasuredLineAndRecordsNothing) {
    const struct {
        std::optional<std::string> variable;
        std::string reason;
    } cases[] = {
        {std::nullopt, "absent at <VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE_OWNERS_FILE not set>"},
        {"", "absent at <VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE_OWNERS_FILE not set>"},
        {"/home/someone/Downloads/missing.mp4", "absent at /home/someone/Downloads/missing.mp4"},
        // Read only where it is named in full.
        {"relative.mp4", "absent at relative.mp4"},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->files["relative.mp4"] = isoFile("iso5");
        const auto list = owners(c.variable);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(bench->unmeasuredLines,
                  (std::vector<std::string>{"PROBE leg-i-the-owners-reported-file: unmeasured (" +
                                            c.reason + ")"}));
        EXPECT_TRUE(bench->picks.empty());
    }
}

TEST_F(VideoLegs, TheOwnersFilesByteCriteriaAreIndependentAndItIsPickedAllTheSame) {
    const std::string file = "/owner/Downloads/clip.mp4";
    const auto probeVideo =
        std::vector<std::uint8_t>(probeVideoFixtureBytes().begin(), probeVideoFixtureBytes().end());
    const struct {
        std::vector<std::uint8_t> bytes;
        LegCriterion brand;
        LegCriterion type;
        LegCriterion kind;
    } cases[] = {
        {isoFile("iso5"),
         {"leg-i-the-owners-file-carries-the-reported-iso5-brand", true, "brand=iso5"},
         {"leg-i-the-byte-door-types-the-owners-file-as-video", true, "type=video/mp4"},
         {"leg-i-mediakind-agrees-the-owners-file-is-video-never-image", true, "kind=video"}},
        {isoFile("mp42"),
         {"leg-i-the-owners-file-carries-the-reported-iso5-brand", false, "brand=mp42"},
         {"leg-i-the-byte-door-types-the-owners-file-as-video", true, "type=video/mp4"},
         {"leg-i-mediakind-agrees-the-owners-file-is-video-never-image", true, "kind=video"}},
        // Shorter than twelve bytes: whatever bytes 8 onward it has.
        {{0, 0, 0, 20, 'f', 't', 'y', 'p', 'i', 's'},
         {"leg-i-the-owners-file-carries-the-reported-iso5-brand", false, "brand=is"},
         {"leg-i-the-byte-door-types-the-owners-file-as-video", false,
          "type=application/octet-stream"},
         {"leg-i-mediakind-agrees-the-owners-file-is-video-never-image", false, "kind=image"}},
        // The probe video: no ISO brand, bytes that are no text.
        {probeVideo,
         {"leg-i-the-owners-file-carries-the-reported-iso5-brand", false, "brand=?"},
         {"leg-i-the-byte-door-types-the-owners-file-as-video", true, "type=video/webm"},
         {"leg-i-mediakind-agrees-the-owners-file-is-video-never-image", true, "kind=video"}},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->files[file] = c.bytes;
        bench->pickOutcome = BarMediaPickOutcome::adopted(AssetStore::hash(c.bytes), false);
        bench->gridChanges = true;
        const auto list = owners(file);
        ASSERT_GE(list.size(), 3u);
        EXPECT_EQ(list[0], c.brand);
        EXPECT_EQ(list[1], c.type);
        EXPECT_EQ(list[2], c.kind);
        EXPECT_EQ(bench->picks, (std::vector<std::string>{file}));
        EXPECT_TRUE(
            criterionNamed(list, "leg-i-the-owners-file-was-adopted-through-the-real-pick-path")
                ->passed);
    }
}

TEST_F(VideoLegs, AnAdoptionUnderAnotherHashFailsAndEndsLegI) {
    const std::string file = "/owner/Downloads/clip.mp4";
    bench->files[file] = isoFile("iso5");
    bench->pickOutcome = BarMediaPickOutcome::adopted("0000", false);
    const auto list = owners(file);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.back(),
              (LegCriterion{"leg-i-the-owners-file-was-adopted-through-the-real-pick-path", false,
                            "reported adopted(hash: 0000, wasAlreadyHeld: false)"}));
}

TEST_F(VideoLegs, TheOwnersFileAdvanceIsJudgedOnlyWhenItsPictureCanBeCompared) {
    const std::string file = "/owner/Downloads/clip.mp4";
    const std::string plays = "leg-i-the-readback-advances-proving-the-owners-file-actually-plays";
    const struct {
        std::optional<std::string> reason;
        std::optional<bool> changes;
        std::optional<bool> recorded;
        std::string unmeasured;
    } cases[] = {
        {std::nullopt, true, true, ""},
        {std::nullopt, false, false, ""},
        {std::nullopt, std::nullopt, std::nullopt, noCompositor},
        {"the canvas never carried a picture for this reading to compare", true, std::nullopt,
         "the canvas never carried a picture for this reading to compare"},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->files[file] = isoFile("iso5");
        bench->pickOutcome = BarMediaPickOutcome::adopted(AssetStore::hash(isoFile("iso5")), false);
        bench->pictureReason = c.reason;
        bench->gridChanges = c.changes;
        const auto list = owners(file);
        ASSERT_EQ(list[4],
                  heldPrecondition("leg-i-a-first-in-page-readback-was-taken-no-display-needed",
                                   pageGridText(*bench->videoGrid)));
        const auto* record = criterionNamed(list, plays);
        if (c.recorded) {
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->passed, *c.recorded);
            EXPECT_EQ(record->detail, "polled for 3s from " + pageGridText(*bench->videoGrid));
        } else {
            EXPECT_EQ(record, nullptr);
            EXPECT_EQ(bench->unmeasuredLines,
                      (std::vector<std::string>{"PROBE " + plays + ": unmeasured (" + c.unmeasured +
                                                ")"}));
        }
    }
}

} // namespace
} // namespace vorlane::probes
