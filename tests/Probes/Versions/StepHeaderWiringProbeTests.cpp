// The step header wiring check: its recorder, its judgement of a dimmed drawing, and whole runs
// over the real header, with and without a folder for its picture.
#include "Probes/Versions/StepHeaderWiringProbe.h"

#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using Recorder = HistoryStepHeaderWiringRecorder;
using probes::test_support::RecordedOutput;
using HeaderDrawing = driving::StepHeaderDrawing;
using driving::PixelFrame;
using vorlane::test_support::ScratchFolder;

TEST(StepHeaderWiringRecorder, EachActionCountsItsOwnCallAndNoOther) {
    using Action = std::function<void(driving::StepHeaderReach&)>;
    const struct {
        const char* name;
        Action call;
        int Recorder::*counter;
    } cases[] = {
        {"stepBack", [](driving::StepHeaderReach& a) { a.stepBack(); },
         &Recorder::sessionBackCalls},
        {"stepForward", [](driving::StepHeaderReach& a) { a.stepForward(); },
         &Recorder::sessionForwardCalls},
        {"stepHistoryBack", [](driving::StepHeaderReach& a) { a.stepHistoryBack(); },
         &Recorder::historyBackCalls},
        {"stepHistoryForward", [](driving::StepHeaderReach& a) { a.stepHistoryForward(); },
         &Recorder::historyForwardCalls},
        {"applyHistoryStep", [](driving::StepHeaderReach& a) { a.applyHistoryStep(); },
         &Recorder::applyCalls},
        {"cancelHistoryStep", [](driving::StepHeaderReach& a) { a.cancelHistoryStep(); },
         &Recorder::cancelCalls},
    };
    const int Recorder::*counters[] = {&Recorder::sessionBackCalls, &Recorder::sessionForwardCalls,
                                       &Recorder::historyBackCalls, &Recorder::historyForwardCalls,
                                       &Recorder::applyCalls,       &Recorder::cancelCalls};
    for (const auto& entry : cases) {
        const auto recorder = std::make_shared<Recorder>();
        auto actions = Recorder::stepActions(recorder);
        entry.call(actions);
        for (const auto counter : counters) {
            EXPECT_EQ((*recorder).*counter, counter == entry.counter ? 1 : 0) << entry.name;
        }
    }
}

TEST(StepHeaderWiringRecorder, TheReadsFollowTheFlagsAndAGoneRecorderOffersNothing) {
    auto recorder = std::make_shared<Recorder>();
    const auto actions = Recorder::stepActions(recorder);
    // The start values: only the retained versions can step, and only back.
    EXPECT_EQ(actions.historyStatusRead(), (HistoryStepPresentation{true, false, false}));
    EXPECT_FALSE(actions.presentationRead().canStepBack);

    recorder->sessionCanStepBack = true;
    recorder->sessionCanStepForward = true;
    recorder->historyCanStepBack = false;
    recorder->historyCanStepForward = true;
    recorder->historyIsActive = true;
    const auto presentation = actions.presentationRead();
    EXPECT_TRUE(presentation.canStepBack);
    EXPECT_TRUE(presentation.canStepForward);
    EXPECT_FALSE(presentation.stepBackName);
    EXPECT_EQ(actions.historyStatusRead(), (HistoryStepPresentation{false, true, true}));

    recorder.reset();
    EXPECT_EQ(actions.historyStatusRead(), HistoryStepPresentation::unavailable());
    EXPECT_FALSE(actions.presentationRead().canStepBack);
    EXPECT_FALSE(actions.presentationRead().canStepForward);
    actions.stepBack();
    actions.applyHistoryStep();
}

// A 20 x 10 picture on a mid-grey ground, each half a button whose inner 4 x 4 square is drawn
// in `back` and `forward`.
HeaderDrawing drawing(std::uint32_t back, std::uint32_t forward) {
    constexpr std::uint32_t ground = 0xFF808080;
    HeaderDrawing result;
    result.background = ground;
    result.bitmap = platform::Bitmap::blank(20, 10, 1.0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inner = y >= 3 && y < 7 && (x % 10) >= 3 && (x % 10) < 7;
            result.bitmap.setPixel(x, y, !inner ? ground : x < 10 ? back : forward);
        }
    }
    result.stepBack = {0, 0, 10, 10};
    result.stepForward = {10, 0, 10, 10};
    return result;
}

TEST(StepHeaderWiringDimming, BothButtonsMustStandCloserToTheGroundWhenDisabled) {
    constexpr std::uint32_t black = 0xFF000000;
    constexpr std::uint32_t faint = 0xFF707070;
    constexpr std::uint32_t ground = 0xFF808080;
    const struct {
        const char* name;
        HeaderDrawing available;
        HeaderDrawing unavailable;
        bool dimmed;
    } cases[] = {
        {"both faded", drawing(black, black), drawing(faint, faint), true},
        {"drawn the same", drawing(black, black), drawing(black, black), false},
        {"only back faded", drawing(black, black), drawing(faint, black), false},
        {"only forward faded", drawing(black, black), drawing(black, faint), false},
        {"nothing drawn when enabled", drawing(ground, ground), drawing(ground, ground), false},
        {"disabled stands out more", drawing(faint, faint), drawing(black, black), false},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(judgeDimmed(entry.available, entry.unavailable).dimmed, entry.dimmed)
            << entry.name;
    }
    // 16 of 100 pixels stand 128 luma levels from the ground when black, 16 when faint.
    EXPECT_EQ(judgeDimmed(drawing(black, black), drawing(faint, faint)).detail,
              "backEnabled=20.5 backDisabled=2.6 forwardEnabled=20.5 forwardDisabled=2.6");
}

TEST(StepHeaderWiringDimming, AFrameOutsideThePictureMeasuresNothing) {
    const auto picture = drawing(0xFF000000, 0xFF000000);
    const PixelFrame frames[] = {{15, 0, 10, 10}, {-1, 0, 5, 5}, {0, 0, 0, 10}, {0, 5, 10, 6}};
    for (const auto& frame : frames) {
        EXPECT_EQ(lumaContrast(picture.bitmap, frame, picture.background), 0.0)
            << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
    }
}

class StepHeaderWiringRun : public vorlane::test_support::GuiTestSuite {};

TEST_F(StepHeaderWiringRun, TheRealHeaderPassesEveryCriterionAndLeavesItsPicture) {
    ScratchFolder evidence{"vorlane-step-wiring"};
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    runStepHeaderWiring(report, evidence.path(), {});
    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    const fs::path picture = evidence.path() / historyStepWiringPicture;
    EXPECT_EQ(lines.back(), "OK HISTORY-STEP-WIRING session-undo first, the second reach once "
                            "exhausted, the commit pair visible only while open, and the "
                            "unavailable state drawn dimmed; image=" +
                                picture.string());
    EXPECT_EQ(recorded.exits, std::vector<int>{0});
    const char* criteria[] = {"wiring-back-enabled-at-rest",
                              "wiring-forward-disabled-at-rest",
                              "wiring-commit-pair-hidden-at-rest",
                              "wiring-click-back-routes-to-history",
                              "wiring-commit-pair-visible-once-open",
                              "wiring-forward-enabled-once-open",
                              "wiring-click-forward-routes-to-history",
                              "wiring-apply-routes",
                              "wiring-commit-pair-hidden-after-apply",
                              "wiring-session-undo-wins-when-available",
                              "wiring-cancel-routes",
                              "wiring-both-disabled-when-nothing-retained",
                              "wiring-capture-written",
                              "wiring-unavailable-drawn-dimmed"};
    ASSERT_EQ(lines.size(), std::size(criteria) + 1);
    for (std::size_t index = 0; index < std::size(criteria); ++index) {
        EXPECT_TRUE(lines[index].starts_with(std::string("PROBE ") + criteria[index] + ": OK"))
            << lines[index];
    }
    EXPECT_EQ(lines[9], "PROBE wiring-session-undo-wins-when-available: OK (session=1 history=1)");
    EXPECT_EQ(lines[12], "PROBE wiring-capture-written: OK (" + picture.string() + ")");
    const QImage image(QString::fromStdString(picture.string()), "PNG");
    EXPECT_EQ(image.width(), historyStepWiringPictureWidth);
    EXPECT_EQ(image.height(), historyStepWiringPictureHeight);
}

TEST_F(StepHeaderWiringRun, WithoutAFolderOnlyThePictureFails) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    runStepHeaderWiring(report, std::nullopt, "no evidence folder could be made");
    const auto lines = recorded.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "FAIL HISTORY-STEP-WIRING failed: wiring-capture-written");
    EXPECT_EQ(lines[12],
              "PROBE wiring-capture-written: FAIL (error=no evidence folder: no evidence "
              "folder could be made)");
    EXPECT_EQ(recorded.exits, std::vector<int>{1});
}

} // namespace
} // namespace vorlane::probes
