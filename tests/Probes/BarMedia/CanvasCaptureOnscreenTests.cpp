/*
 * Runs the on-screen panel readings against a scripted panel and page, with virtual time instead
 * of a real screen. A test sets the staged panel's showing times, captures and page, builds a port
 * from it, starts a reading on that port, then advances the manual executor until the task is
 * ready and checks the result, the time gone and what was done to the panel. A port's callbacks
 * read the staged panel live, so a test can change the script between or during readings. The two
 * coverage tests at the end need no executor: they check the window stacking rule directly.
 */
#include "Probes/BarMedia/OnscreenPanelCapture.h"

#include "Platform/Desktop/WindowCoverage.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Simulated/SimulatedPanelWindowSystem.h"
#include "Platform/UI/Images.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::CapturedImage;
using platform::Duration;

// Time is measured from the executor's fixed start, so a new fixture begins at 0 ms and scripts
// can name absolute moments such as 80 ms.
Duration sinceStart(const platform::ManualExecutor& executor) {
    return executor.now() - platform::ManualExecutor::kStart;
}

// Builds an opaque single-colour RGBA picture in which only red varies, so two pictures of one
// size are equal exactly when their red bytes are. Zero width or height gives an image with no
// pixel bytes.
CapturedImage flat(int width, int height, std::uint8_t red) {
    CapturedImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(std::size_t(width * height) * 4, 0);
    for (std::size_t index = 0; index < image.rgba.size(); index += 4) {
        image.rgba[index] = red;
        image.rgba[index + 3] = 255;
    }
    return image;
}

// A page whose watchdog answers a fixed frame count, whose view tells the pictures it painted
// (or nothing), and whose grid reads come from a queue.
class FramesPage final : public CanvasPage {
public:
    explicit FramesPage(platform::ManualExecutor& executor) : executor_(&executor) {}
    // Sent back as raw text, not a number, so a test can also script answers that are no usable
    // count, such as "null".
    std::string frames = "3";
    // Unset means the view cannot tell what it painted, which is a different answer from a count
    // of 0.
    std::optional<std::uint64_t> painted;
    std::deque<std::optional<std::string>> grids;

    // Tells the scripts apart by comparing the whole expression text, so the watchdog and grid
    // answers depend on the code under test sending exactly these two scripts. Anything else gets
    // a quoted "installed", as if a script had just been put in place.
    platform::Task<std::optional<std::string>> evaluate(std::string expression) override {
        if (expression == watchdogReadScript) {
            return answer(frames);
        }
        if (expression == pageGridScript()) {
            std::optional<std::string> grid;
            if (!grids.empty()) {
                grid = grids.front();
                // The last grid stays in the queue and answers every later read, so {still,
                // picture} reads still once and then picture for good. An empty queue answers with
                // no value, as an unreadable page does.
                if (grids.size() > 1) {
                    grids.pop_front();
                }
            }
            return answer(grid);
        }
        return answer(std::string("\"installed\""));
    }
    platform::Task<std::optional<std::string>> call(std::string, std::string) override {
        return answer(std::string("true"));
    }
    bool isLoading() const override { return false; }
    platform::Executor& executor() const override { return *executor_; }
    std::optional<std::uint64_t> framesPainted() const override { return painted; }

private:
    // The value is taken by copy so that it lives in the coroutine's own frame and cannot dangle
    // when the caller's local goes away.
    static platform::Task<std::optional<std::string>> answer(std::optional<std::string> value) {
        co_return value;
    }
    platform::ManualExecutor* executor_;
};

// A panel as a script stages it: whether it shows (asked with the virtual time), what each
// capture answers (each taking 50 ms), and what was done to it.
struct OnscreenStagedPanel {
    // Must stay the first member: the fixture fills it by position with staged{&executor}.
    platform::ManualExecutor* executor = nullptr;
    bool allows = true;
    std::function<bool(Duration)> showsAt = [](Duration) { return true; };
    std::deque<ScreenStripOutcome> captures;
    bool canCapture = true;
    std::shared_ptr<CanvasPage> page;
    int broughtFront = 0;
    int captured = 0;

    // Static with the outcome passed by value, so the pending capture does not depend on the
    // script queue, which may change during the 50 ms. The outcome is fixed when the capture
    // starts and delivered when it ends, which lets a test cover the panel in between.
    static platform::Task<ScreenStripOutcome> takeAfter(platform::Executor* executor,
                                                        ScreenStripOutcome outcome) {
        co_await platform::sleepFor(*executor, 50ms);
        co_return outcome;
    }
    static platform::Task<bool> answerBool(bool value) { co_return value; }

    // The callbacks hold this object's address, so the staged panel must outlive each port and
    // must not move. They see later changes to showsAt, page, captures and canCapture, but
    // allowsOnscreen is copied here, so allows has to be set before the call. Tests also call this
    // again to get a panel with no memory of an earlier covered deadline.
    PanelOnScreen port() {
        PanelOnScreen panel;
        panel.executor = executor;
        panel.allowsOnscreen = allows;
        panel.bringFront = [this] { ++broughtFront; };
        panel.shows = [this] { return showsAt(sinceStart(*executor)); };
        panel.installedPage = [this] { return page; };
        panel.captureStrip = [this] {
            ++captured;
            // With nothing scripted, each capture gives the same 2 x 2 picture, so a steady pair
            // forms at once. Otherwise the front entry is used and the last one repeats without
            // end, so a single entry stands for a picture that holds still.
            ScreenStripOutcome outcome =
                captures.empty() ? ScreenStripOutcome(flat(2, 2, 1)) : captures.front();
            if (captures.size() > 1) {
                captures.pop_front();
            }
            return takeAfter(executor, outcome);
        };
        panel.canCapture = [this] { return answerBool(canCapture); };
        return panel;
    }
};

class CanvasCaptureOnscreen : public ::testing::Test {
protected:
    void SetUp() override { platform::setMainExecutor(&executor); }
    // Unset before the fixture's members are destroyed, so the global main executor does not point
    // at a dead object between tests.
    void TearDown() override { platform::setMainExecutor(nullptr); }
    // Moves the clock on by the full 120 s even when the task is ready at once, so it suits checks
    // of a result but not of timing; finishTime serves those. A task still unfinished after that
    // throws, which fails the test instead of reading a missing result.
    template <class T> T drive(platform::Task<T> task) {
        executor.advanceBy(120s);
        if (!task.isReady()) {
            throw std::logic_error("the task did not finish");
        }
        return std::move(task.result());
    }
    // The virtual time at which the task finished, read by polling in small steps.
    template <class T> Duration finishTime(platform::Task<T>& task) {
        // A task that is ready already takes no step, so an unchanged time proves it ended without
        // waiting. Otherwise the answer is rounded up to the next 10 ms, and polling gives up
        // after 12000 steps, or 120 s. The return value is a moment since the executor's start, so
        // tests that run several readings subtract their own start.
        for (int step = 0; step < 12000 && !task.isReady(); ++step) {
            executor.advanceBy(10ms);
        }
        return sinceStart(executor);
    }

    platform::ManualExecutor executor;
    // Declared after the executor whose address it keeps, so it is destroyed first.
    OnscreenStagedPanel staged{&executor};
};

TEST_F(CanvasCaptureOnscreen, WithoutTheAllowanceEveryReadingEndsAtOnceUntouched) {
    staged.allows = false;
    // The page is present and the panel shows by default, so the missing allowance is the only
    // thing that can stop these readings.
    staged.page = std::make_shared<FramesPage>(executor);
    const auto panel = staged.port();
    auto capture = capturePanelSteadily(panel, "fill", std::nullopt, true);
    EXPECT_EQ(finishTime(capture), 0ms);
    EXPECT_EQ(capture.result().kind, PanelCaptureOutcome::Kind::unmeasured);
    EXPECT_EQ(capture.result().text,
              "no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=1 to drive it");
    EXPECT_FALSE(drive(waitForPanelOnScreen(panel)));
    EXPECT_FALSE(drive(panelCompositesFrames(panel, staged.page)));
    EXPECT_FALSE(drive(watchdogFramesOnScreen(panel, staged.page, 400ms)));
    EXPECT_FALSE(drive(canvasPaintsOnScreen(panel, staged.page)));
    EXPECT_FALSE(drive(awaitOnscreenCanvasReadbackVaries(panel, staged.page)));
    EXPECT_EQ(drive(canvasReadingUnmeasuredReason(panel, staged.page)),
              std::string(noCompositorReason));
    EXPECT_EQ(drive(unmeasuredCanvasReadingReason(panel, staged.page, staged.page)),
              std::string(noCompositorReason));
    // Refusal has to come before any side effect: the panel is neither raised nor captured.
    EXPECT_EQ(staged.broughtFront, 0);
    EXPECT_EQ(staged.captured, 0);
}

TEST_F(CanvasCaptureOnscreen, ACoveredPanelIsUnmeasuredAfterTheDeadline) {
    staged.showsAt = [](Duration) { return false; };
    for (const bool withPage : {false, true}) {
        staged.page = withPage ? std::make_shared<FramesPage>(executor) : nullptr;
        staged.captured = 0;
        const auto start = sinceStart(executor);
        // A new port for each round is essential. A reused one would remember the first round's
        // covered deadline and end the second at once, failing the 20 s lower bound.
        auto capture = capturePanelSteadily(staged.port(), "fill", std::nullopt, true);
        const auto end = finishTime(capture);
        EXPECT_EQ(capture.result().kind, PanelCaptureOutcome::Kind::unmeasured);
        EXPECT_EQ(capture.result().text, std::string(coveredPanelReason));
        EXPECT_GE(end - start, 20s);
        // The extra second leaves room for the reading's own polling and for the 10 ms steps of
        // finishTime.
        EXPECT_LE(end - start, 21s);
        EXPECT_EQ(staged.captured, 0);
    }
    EXPECT_GT(staged.broughtFront, 0);
}

TEST_F(CanvasCaptureOnscreen, AfterACoveredDeadlineTheRunsLaterReadingsEndAtOnce) {
    staged.showsAt = [](Duration) { return false; };
    auto page = std::make_shared<FramesPage>(executor);
    staged.page = page;
    const auto panel = staged.port();
    auto first = capturePanelSteadily(panel, "fill", std::nullopt, true);
    EXPECT_GE(finishTime(first), 20s);
    EXPECT_EQ(first.result().text, std::string(coveredPanelReason));

    // The legs hold copies of the run's panel; each later reading still looks once, then gives
    // the covered answer with no time gone.
    const PanelOnScreen copy = panel;
    const auto looksBefore = staged.broughtFront;
    const auto start = sinceStart(executor);
    auto withPage = capturePanelSteadily(copy, "fit", std::nullopt, true);
    EXPECT_EQ(finishTime(withPage), start);
    EXPECT_EQ(withPage.result().kind, PanelCaptureOutcome::Kind::unmeasured);
    EXPECT_EQ(withPage.result().text, std::string(coveredPanelReason));
    // Only the installed page goes away; the local pointer keeps the page object alive for the
    // readings below that take it directly.
    staged.page = nullptr;
    auto withoutPage = capturePanelSteadily(copy, "floor", std::nullopt, true);
    EXPECT_EQ(finishTime(withoutPage), start);
    EXPECT_EQ(withoutPage.result().kind, PanelCaptureOutcome::Kind::unmeasured);
    EXPECT_EQ(withoutPage.result().text, std::string(coveredPanelReason));
    auto shown = waitForPanelOnScreen(copy);
    EXPECT_EQ(finishTime(shown), start);
    EXPECT_FALSE(shown.result());
    auto composites = panelCompositesFrames(copy, page);
    EXPECT_EQ(finishTime(composites), start);
    EXPECT_FALSE(composites.result());
    auto frames = watchdogFramesOnScreen(copy, page, 400ms);
    EXPECT_EQ(finishTime(frames), start);
    EXPECT_EQ(frames.result(), std::nullopt);
    auto paintReason = canvasReadingUnmeasuredReason(copy, page);
    EXPECT_EQ(finishTime(paintReason), start);
    EXPECT_EQ(paintReason.result(), std::string(coveredPanelReason));
    auto pictureReason = unmeasuredCanvasReadingReason(copy, page, page);
    EXPECT_EQ(finishTime(pictureReason), start);
    EXPECT_EQ(pictureReason.result(), std::string(coveredPanelReason));
    // Seven readings were started since looksBefore was taken, and each raised the panel exactly
    // once. Fewer would mean a reading trusted the memory without looking; more would mean it went
    // on polling.
    EXPECT_EQ(staged.broughtFront - looksBefore, 7);
    EXPECT_EQ(staged.captured, 0);
}

TEST_F(CanvasCaptureOnscreen, AStillPageThatWasPaintedIsGivenFramesThoughItCountsNone) {
    // A still page asks for no animation frames, so only its view's painting shows it reached
    // the panel; a view that painted nothing, or cannot tell, is still no proof.
    const struct {
        std::optional<std::uint64_t> painted;
        bool shows;
        bool composites;
    } cases[] = {
        {1, true, true},
        {0, true, false},
        {std::nullopt, true, false},
        {1, false, false},
    };
    for (const auto& c : cases) {
        auto page = std::make_shared<FramesPage>(executor);
        page->frames = "0";
        page->painted = c.painted;
        // The flag is copied into the callback, which stays in the staged panel after this loop
        // variable is gone.
        staged.showsAt = [shows = c.shows](Duration) { return shows; };
        const auto start = sinceStart(executor);
        // Each case gets its own port, so the case that never shows cannot shorten the wait of
        // another.
        auto wait = panelCompositesFrames(staged.port(), page);
        const auto end = finishTime(wait);
        // An unset count is printed as 99 to tell it from 0 in a failure message.
        EXPECT_EQ(wait.result(), c.composites) << c.painted.value_or(99) << " " << c.shows;
        if (c.composites) {
            EXPECT_LT(end - start, 1s);
        }
    }
}

TEST_F(CanvasCaptureOnscreen, OnlyADeadlineWithThePanelNeverShowingShortensLaterWaits) {
    bool covered = true;
    // Reads the local flag by reference, so flipping covered changes what ports made earlier see
    // as well.
    staged.showsAt = [&covered](Duration) { return !covered; };
    auto page = std::make_shared<FramesPage>(executor);
    // Measures one failing wait on the given panel. About 20 s means the whole deadline was used;
    // 0 ms means the panel was remembered as covered. It also expects the wait to fail, so it must
    // not be called when the panel shows and the page counts frames.
    auto waitTime = [&](const PanelOnScreen& panel) {
        const auto start = sinceStart(executor);
        auto wait = panelCompositesFrames(panel, page);
        const auto end = finishTime(wait);
        EXPECT_FALSE(wait.result());
        return end - start;
    };

    // Showing but given no frames: nothing covered it, so a wait that finds it covered next
    // gets its whole deadline.
    covered = false;
    page->frames = "0";
    const auto unframed = staged.port();
    EXPECT_GE(waitTime(unframed), 20s);
    covered = true;
    EXPECT_GE(waitTime(unframed), 20s);

    // Another run's panel learnt nothing of this one's cover.
    covered = true;
    page->frames = "3";
    const auto run = staged.port();
    EXPECT_GE(waitTime(run), 20s);
    // The first wait on this port ran out with the panel never seen, so the second looks once and
    // gives up.
    EXPECT_EQ(waitTime(run), 0ms);
    EXPECT_GE(waitTime(staged.port()), 20s);

    // Seen showing again, the panel is forgotten covered: the next absence waits it out.
    covered = false;
    // One successful look is enough to clear the memory, and the port is the same one that
    // answered in 0 ms just before.
    auto sighting = waitForPanelOnScreen(run);
    executor.runUntilIdle();
    ASSERT_TRUE(sighting.isReady());
    EXPECT_TRUE(sighting.result());
    covered = true;
    EXPECT_GE(waitTime(run), 20s);
    EXPECT_EQ(waitTime(run), 0ms);

    // And a reading that found it showing but lost it after does not count as a covered deadline.
    covered = false;
    const auto start = sinceStart(executor);
    // Shows for the first 100 ms only, so the 400 ms window begins in view and ends covered. The
    // reading is dropped and the rest of the deadline passes without another sighting.
    staged.showsAt = [start](Duration at) { return at < start + 100ms; };
    const auto lost = staged.port();
    auto frames = watchdogFramesOnScreen(lost, page, 400ms);
    EXPECT_GE(finishTime(frames) - start, 20s);
    EXPECT_EQ(frames.result(), std::nullopt);
    // The panel is covered throughout this wait, yet it takes the full deadline, because the
    // reading before it had seen the panel at least once.
    EXPECT_GE(waitTime(lost), 20s);
}

TEST_F(CanvasCaptureOnscreen, APageGivenNoFramesIsCoveredEvenWhileThePanelShows) {
    auto page = std::make_shared<FramesPage>(executor);
    staged.page = page;
    // Zero, a negative count and an answer that is no number all count as no frames. The page's
    // painted count is left unset, so it offers no other proof that the panel reached the screen.
    for (const std::string frames : {"0", "-1", "null"}) {
        page->frames = frames;
        auto capture = capturePanelSteadily(staged.port(), "fill", std::nullopt, true);
        finishTime(capture);
        EXPECT_EQ(capture.result().text, std::string(coveredPanelReason)) << frames;
    }
    EXPECT_EQ(staged.captured, 0);
}

TEST_F(CanvasCaptureOnscreen, TwoEqualCapturesInARowMakeTheReading) {
    staged.page = std::make_shared<FramesPage>(executor);
    // The pairs are 10 with 20, which differ, then 20 with 20, which match, so the reading ends at
    // the third capture. Since the last entry would repeat for ever, the count of 3 also shows
    // that capturing stopped there.
    staged.captures = {flat(4, 4, 10), flat(4, 4, 20), flat(4, 4, 20)};
    auto capture = capturePanelSteadily(staged.port(), "fill", std::nullopt, true);
    finishTime(capture);
    ASSERT_EQ(capture.result().kind, PanelCaptureOutcome::Kind::captured);
    EXPECT_EQ(capture.result().image, flat(4, 4, 20));
    EXPECT_EQ(staged.captured, 3);

    // Without the pair, the first capture is the reading.
    staged.captured = 0;
    staged.captures = {flat(4, 4, 30), flat(4, 4, 40)};
    auto single = capturePanelSteadily(staged.port(), "fill", std::nullopt, false);
    finishTime(single);
    EXPECT_EQ(single.result().image, flat(4, 4, 30));
    EXPECT_EQ(staged.captured, 1);
}

TEST_F(CanvasCaptureOnscreen, APictureThatNeverRepeatsIsUnmeasured) {
    std::deque<ScreenStripOutcome> moving;
    // Neighbours alternate between 50 and 60, so no two in a row match. The queue must outlast the
    // reading, because its last entry would repeat and pair with itself; 1000 captures of 50 ms
    // cover at least 50 s.
    for (int index = 0; index < 1000; ++index) {
        moving.push_back(flat(3, 3, std::uint8_t(index % 2 == 0 ? 50 : 60)));
    }
    staged.captures = moving;
    auto capture = capturePanelSteadily(staged.port(), "video", std::nullopt, true);
    finishTime(capture);
    EXPECT_EQ(capture.result().kind, PanelCaptureOutcome::Kind::unmeasured);
    EXPECT_EQ(capture.result().text, "the panel never read the same twice running");
}

TEST_F(CanvasCaptureOnscreen, ACaptureTakenAsThePanelWasCoveredStartsThePairAgain) {
    // Shows, except for a spell around the second capture: the equal pair must be taken again
    // after it.
    staged.showsAt = [](Duration at) { return !(at >= 80ms && at < 500ms); };
    // All captures are the same picture, so only their number shows what happened: 2 if the cover
    // were ignored, 3 if the first capture were kept to pair with a later one, 4 if the pair
    // starts afresh.
    staged.captures = {flat(2, 2, 7)};
    auto capture = capturePanelSteadily(staged.port(), "fill", std::nullopt, true);
    finishTime(capture);
    ASSERT_EQ(capture.result().kind, PanelCaptureOutcome::Kind::captured);
    // First capture at 0-50 ms, second at 50-100 ms dropped (covered at its end), then a pause,
    // and two more once the panel shows again.
    EXPECT_EQ(staged.captured, 4);
}

TEST_F(CanvasCaptureOnscreen, AnAbsentCaptureFailsOnlyWhereCapturesArePossible) {
    // The absence gives the text and canCapture gives the kind: the same missing strip is a
    // failure where captures work and merely unmeasured where they do not.
    struct Case {
        ScreenStripAbsence absence;
        bool canCapture;
        PanelCaptureOutcome::Kind kind;
        std::string text;
    };
    const std::vector<Case> cases = {
        {ScreenStripAbsence::offScreen, true, PanelCaptureOutcome::Kind::failed,
         "absent: offScreen"},
        {ScreenStripAbsence::suppressed, false, PanelCaptureOutcome::Kind::unmeasured,
         "absent: suppressed"},
        {ScreenStripAbsence::noMatchingDisplay, true, PanelCaptureOutcome::Kind::failed,
         "absent: noMatchingDisplay"},
        {ScreenStripAbsence::captureFailed, false, PanelCaptureOutcome::Kind::unmeasured,
         "absent: captureFailed"},
    };
    for (const auto& item : cases) {
        staged.captures = {item.absence};
        staged.canCapture = item.canCapture;
        auto capture = capturePanelSteadily(staged.port(), "floor", std::nullopt, true);
        finishTime(capture);
        EXPECT_EQ(capture.result().kind, item.kind) << item.text;
        EXPECT_EQ(capture.result().text, item.text);
    }
}

TEST_F(CanvasCaptureOnscreen, ACapturedStripIsKeptAsEvidenceUnderItsLabel) {
    vorlane::test_support::ScratchFolder folder("vorlane-canvas-evidence");
    staged.captures = {flat(3, 2, 200)};
    auto capture = capturePanelSteadily(staged.port(), "fill-reapplied", folder.path(), true);
    finishTime(capture);
    ASSERT_EQ(capture.result().kind, PanelCaptureOutcome::Kind::captured);
    // The steady pair took two captures, yet one file is left, named after the label.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"bar-media-canvas-fill-reapplied.png"});
    const auto image = platform::Images::fromFile(
        (folder.path() / "bar-media-canvas-fill-reapplied.png").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmap().width, 3);
    // The last pixel of the 3 x 2 strip, read as alpha, red, green, blue: 200 is 0xC8, with full
    // alpha and no green or blue. This catches swapped channels as well as a wrong size.
    EXPECT_EQ(image->bitmap().pixel(2, 1), 0xFFC80000u);

    // An absent strip writes nothing.
    vorlane::test_support::ScratchFolder empty("vorlane-canvas-evidence");
    staged.captures = {ScreenStripAbsence::offScreen};
    auto absent = capturePanelSteadily(staged.port(), "floor", empty.path(), true);
    finishTime(absent);
    EXPECT_TRUE(empty.names().empty());
}

TEST_F(CanvasCaptureOnscreen, AbsenceTextsNameEveryCase) {
    // Four more of these texts are checked with their outcomes in
    // AnAbsentCaptureFailsOnlyWhereCapturesArePossible.
    EXPECT_EQ(absenceText(ScreenStripAbsence::noDisplays), "absent: noDisplays");
    EXPECT_EQ(absenceText(ScreenStripAbsence::redrawFailed), "absent: redrawFailed");
    EXPECT_EQ(panelEvidenceFileName("fill-reapplied"), "bar-media-canvas-fill-reapplied.png");
}

TEST_F(CanvasCaptureOnscreen, AReadingDuringWhichThePanelWasCoveredIsTakenAgain) {
    auto page = std::make_shared<FramesPage>(executor);
    // Covered from 200 ms to 600 ms: the first 400 ms window ends covered and is thrown away.
    staged.showsAt = [](Duration at) { return !(at >= 200ms && at < 600ms); };
    auto frames = watchdogFramesOnScreen(staged.port(), page, 400ms);
    const auto end = finishTime(frames);
    EXPECT_EQ(frames.result(), std::optional<std::int64_t>(3));
    // The earliest good window opens when the cover lifts at 600 ms and lasts 400 ms, hence 1000
    // ms. Accepting the first window would have ended near 400 ms.
    EXPECT_GE(end, 1000ms);

    // One that shows only late still gives its reading.
    const auto start = sinceStart(executor);
    staged.showsAt = [start](Duration at) { return at >= start + 5s; };
    auto late = watchdogFramesOnScreen(staged.port(), page, 400ms);
    finishTime(late);
    EXPECT_EQ(late.result(), std::optional<std::int64_t>(3));

    // And one that never shows gives none.
    staged.showsAt = [](Duration) { return false; };
    // Checks that there is no value at all, which is not the same as a count of zero frames.
    EXPECT_FALSE(drive(watchdogFramesOnScreen(staged.port(), page, 400ms)));
}

TEST_F(CanvasCaptureOnscreen, UnmeasuredReasonsFollowFramesThenPictures) {
    // Nine RGBA cells of one colour. The picture below differs only in the red of its first cell,
    // 9 instead of 1, which is enough both to make it a change and to stop it being flat.
    const std::string still = "[[1,1,1,255],[1,1,1,255],[1,1,1,255],[1,1,1,255],[1,1,1,255],"
                              "[1,1,1,255],[1,1,1,255],[1,1,1,255],[1,1,1,255]]";
    const std::string picture = "[[9,1,1,255],[1,1,1,255],[1,1,1,255],[1,1,1,255],[1,1,1,255],"
                                "[1,1,1,255],[1,1,1,255],[1,1,1,255],[1,1,1,255]]";
    // An unset reason means the reading can be used. The first case has a proper picture but no
    // frames, and still answers covered, so frames are judged before pictures.
    struct Case {
        const char* name;
        std::string frames;
        std::deque<std::optional<std::string>> grids;
        std::optional<std::string> paintReason;
        std::optional<std::string> pictureReason;
    };
    const std::vector<Case> cases = {
        {"no frames",
         "0",
         {picture},
         std::string(coveredPanelReason),
         std::string(coveredPanelReason)},
        {"frames, a still flat page",
         "2",
         {still},
         std::string(noNewFrameReason),
         std::string(noPictureReason)},
        {"frames, an unreadable page",
         "2",
         {std::nullopt},
         std::string(noNewFrameReason),
         std::string(noPictureReason)},
        {"frames, a page that changes into a picture",
         "2",
         {still, picture},
         std::nullopt,
         std::nullopt},
    };
    for (const auto& item : cases) {
        auto page = std::make_shared<FramesPage>(executor);
        page->frames = item.frames;
        page->grids = item.grids;
        EXPECT_EQ(drive(canvasReadingUnmeasuredReason(staged.port(), page)), item.paintReason)
            << item.name;
        // The queue is refilled because the reading above consumed it. In the last case only the
        // picture would be left, and the second reading would no longer start from the still page.
        page->grids = item.grids;
        EXPECT_EQ(drive(unmeasuredCanvasReadingReason(staged.port(), page, page)),
                  item.pictureReason)
            << item.name;
    }
}

TEST_F(CanvasCaptureOnscreen, StillnessOnScreenKeepsAnUnreadableWindowApart) {
    const auto baseline = parsePageGrid("[[1,2,3,4]]");
    auto page = std::make_shared<FramesPage>(executor);
    // A lone entry answers each read in the window, so the page holds this grid throughout.
    page->grids = {"[[1,2,3,4]]"};
    EXPECT_EQ(drive(pageGridHoldsStillOnScreen(staged.port(), baseline, page)),
              GridStillness::heldStill);
    // An unreadable page must not pass for one that held still, nor for one that changed.
    page->grids = {std::nullopt};
    EXPECT_EQ(drive(pageGridHoldsStillOnScreen(staged.port(), baseline, page)),
              GridStillness::unreadable);
    // A difference of 1 in the last number of the only cell already counts as a change.
    page->grids = {"[[1,2,3,5]]"};
    EXPECT_EQ(drive(pageGridChangesOnScreen(staged.port(), baseline, page)),
              std::optional<bool>(true));
    EXPECT_EQ(drive(awaitOnscreenCanvasReadbackChange(staged.port(), *baseline, page)),
              std::optional<bool>(true));
    staged.showsAt = [](Duration) { return false; };
    EXPECT_FALSE(drive(pageGridHoldsStillOnScreen(staged.port(), baseline, page)));
}

TEST_F(CanvasCaptureOnscreen, PanelGridSamplesSixthsHalvesAndFiveSixths) {
    // 6 x 6 with each pixel's red byte its column and green byte its row.
    CapturedImage image;
    image.width = 6;
    image.height = 6;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            image.rgba.insert(image.rgba.end(), {std::uint8_t(column), std::uint8_t(row), 0, 255});
        }
    }
    const auto grid = samplePanelGrid(image);
    ASSERT_EQ(grid.size(), 9u);
    // For a side of 6, one sixth, one half and five sixths fall on 1, 3 and 5. As each pixel
    // stores its own column and row, the sampled colour tells where it was read, and swapped axes
    // would show up off the diagonal.
    const int points[3] = {1, 3, 5};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            ASSERT_TRUE(grid[std::size_t(row * 3 + column)]);
            EXPECT_EQ((*grid[std::size_t(row * 3 + column)])[0], points[column]);
            EXPECT_EQ((*grid[std::size_t(row * 3 + column)])[1], points[row]);
        }
    }
    // One pixel wide: every column samples x = 0. No pixels: nine missing colours.
    const auto narrow = samplePanelGrid(flat(1, 3, 5));
    for (const auto& color : narrow) {
        EXPECT_TRUE(color);
    }
    const auto empty = samplePanelGrid(flat(0, 0, 5));
    EXPECT_EQ(empty, PanelGrid(9));
}

TEST(CanvasCaptureCoverage, AWindowStandsUncoveredOnlyWithNothingViewableAboveIt) {
    using platform::Rect;
    using platform::StackedWindow;
    // The bar covers y from 860 to 900 across the full width; the cases below place other windows
    // against that band.
    const Rect bar{{0, 860}, {1440, 40}};
    struct Case {
        const char* name;
        std::vector<StackedWindow> stacking;
        bool uncovered;
    };
    // Each list runs from the bottom window to the top one, so only entries after window 7 can
    // cover it. Touching is not covering: a window at y 800 with height 60 ends at 860, where the
    // bar begins. Window 7 itself must be listed, viewable and have an area, or it does not count
    // as uncovered.
    const std::vector<Case> cases = {
        {"alone", {{7, bar, true}}, true},
        {"a window below it", {{3, Rect{{0, 0}, {1440, 900}}, true}, {7, bar, true}}, true},
        {"an xterm over part of it",
         {{7, bar, true}, {9, Rect{{100, 850}, {400, 300}}, true}},
         false},
        {"a window above elsewhere",
         {{7, bar, true}, {9, Rect{{100, 100}, {400, 300}}, true}},
         true},
        {"a window above touching its edge only",
         {{7, bar, true}, {9, Rect{{0, 800}, {400, 60}}, true}},
         true},
        {"an unmapped window above",
         {{7, bar, true}, {9, Rect{{0, 860}, {1440, 40}}, false}},
         true},
        {"itself unmapped", {{7, bar, false}}, false},
        {"not in the list", {{3, bar, true}}, false},
        {"no area", {{7, Rect{{0, 860}, {0, 40}}, true}}, false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(platform::standsUncovered(7, item.stacking), item.uncovered) << item.name;
    }
}

TEST(CanvasCaptureCoverage, TheSimulatedWindowSystemAnswersFromItsScriptedList) {
    platform::SimulatedPanelWindowSystem system;
    // Before a stacking is scripted the answer is unknown, not false, so callers can tell the two
    // apart.
    EXPECT_EQ(system.standsUncovered(7), std::nullopt);
    const platform::Rect bar{{0, 860}, {1440, 40}};
    system.setStacking(std::vector<platform::StackedWindow>{{7, bar, true}});
    EXPECT_EQ(system.standsUncovered(7), std::optional<bool>(true));
    system.setStacking(std::vector<platform::StackedWindow>{{7, bar, true}, {8, bar, true}});
    EXPECT_EQ(system.standsUncovered(7), std::optional<bool>(false));
    // Each question is recorded, including the first one that had no answer.
    EXPECT_EQ(system.requests(),
              (std::vector<std::string>{"uncovered? 7", "uncovered? 7", "uncovered? 7"}));
}

} // namespace
} // namespace vorlane::probes
