// When the engine's idle memory is handed back: the code its start-up ran a while after a canvas
// is shown, and everything idle once no canvas has been shown for the quiet time; never while a
// canvas is shown, never before the quiet time is up. On the executor's virtual time.
#include "Hosting/Canvas/CanvasEngineRest.h"

#include "Platform/Scheduling/ManualExecutor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

class CanvasEngineRestTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setMainExecutor(&executor); }
    void TearDown() override { platform::setMainExecutor(nullptr); }

    platform::ManualExecutor executor;
    int pageOuts = 0;
    int releases = 0;
    std::shared_ptr<CanvasEngineRest> rest = CanvasEngineRest::make(
        executor,
        {.handBackIdlePages = [this] { ++pageOuts; }, .releaseIdleMemory = [this] { ++releases; }},
        {.settled = 10s, .quiet = 60s});
};

TEST_F(CanvasEngineRestTest, ReleasesOnceTheQuietTimeAfterTheLastCanvasWentAndNotBefore) {
    auto first = rest->canvasShown();
    auto second = rest->canvasShown();
    executor.advanceBy(5s);
    first.reset();
    executor.advanceBy(120s);
    EXPECT_EQ(releases, 0) << "released while a canvas was still shown";

    second.reset();
    executor.advanceBy(60s - 1ms);
    EXPECT_EQ(releases, 0) << "released before the quiet time was up";
    executor.advanceBy(1ms);
    EXPECT_EQ(releases, 1);
    executor.advanceBy(10min);
    EXPECT_EQ(releases, 1) << "a quiet bar is released once";
    EXPECT_FALSE(executor.nextDueTime().has_value()) << "a released bar keeps a timer";
}

TEST_F(CanvasEngineRestTest, ACanvasShownDuringTheQuietTimePutsTheReleaseOffUntilItHasGone) {
    auto canvas = rest->canvasShown();
    canvas.reset();
    executor.advanceBy(40s);
    canvas = rest->canvasShown();
    executor.advanceBy(5min);
    EXPECT_EQ(releases, 0);

    canvas.reset();
    executor.advanceBy(59s);
    EXPECT_EQ(releases, 0) << "the quiet time counts from the second canvas's end";
    executor.advanceBy(1s);
    EXPECT_EQ(releases, 1);
}

TEST_F(CanvasEngineRestTest, TheStartUpCodeIsPagedOutOnceTheNewestCanvasHasSettled) {
    auto first = rest->canvasShown();
    executor.advanceBy(6s);
    auto second = rest->canvasShown();
    executor.advanceBy(9s);
    EXPECT_EQ(pageOuts, 0) << "paged out before the newest canvas settled";
    executor.advanceBy(1s);
    EXPECT_EQ(pageOuts, 1);
    executor.advanceBy(10min);
    EXPECT_EQ(pageOuts, 1) << "a settled canvas is paged out once";
    EXPECT_EQ(releases, 0);
}

// Paints once a second for `seconds` seconds.
void paintFor(CanvasEngineRest& rest, platform::ManualExecutor& executor, int seconds) {
    for (int second = 0; second < seconds; ++second) {
        rest.canvasPainted();
        executor.advanceBy(1s);
    }
}

TEST_F(CanvasEngineRestTest, APageThatPaintsAgainAfterTheHandBackIsHandedBackOnceItHasStopped) {
    auto canvas = rest->canvasShown();
    // A page painting from the start (a video's first seconds) does not put the first off.
    paintFor(*rest, executor, 10);
    EXPECT_EQ(pageOuts, 1);
    executor.advanceBy(5min);
    EXPECT_EQ(pageOuts, 1) << "a still page was handed back again";

    // It paints again for twenty seconds (its bar grew), the last paint a second ago.
    paintFor(*rest, executor, 20);
    EXPECT_EQ(pageOuts, 1) << "handed back while the page painted";
    executor.advanceBy(9s - 1ms);
    EXPECT_EQ(pageOuts, 1) << "handed back before the settled time after the last paint";
    executor.advanceBy(1ms);
    EXPECT_EQ(pageOuts, 2);
    executor.advanceBy(5min);
    EXPECT_EQ(pageOuts, 2);
    EXPECT_FALSE(executor.nextDueTime().has_value()) << "a still page keeps a timer";

    // Gone, its paints count for nothing; the release follows.
    canvas.reset();
    rest->canvasPainted();
    executor.advanceBy(10min);
    EXPECT_EQ(pageOuts, 2);
    EXPECT_EQ(releases, 1);
}

TEST_F(CanvasEngineRestTest, ACanvasGoneBeforeItSettledLeavesTheCodeToTheRelease) {
    auto canvas = rest->canvasShown();
    executor.advanceBy(3s);
    canvas.reset();
    executor.advanceBy(60s);
    EXPECT_EQ(pageOuts, 0);
    EXPECT_EQ(releases, 1);
}

TEST_F(CanvasEngineRestTest, ACanvasThatOutlivesTheRestDoesNothing) {
    auto canvas = rest->canvasShown();
    rest.reset();
    canvas.reset();
    executor.advanceBy(10min);
    EXPECT_EQ(pageOuts + releases, 0);
}

} // namespace
} // namespace vorlane
