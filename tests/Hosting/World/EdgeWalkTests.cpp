// The edge walk and the capture passes over the simulated desktop on virtual time: grading,
// which windows are captured and in what order, the verdicts, cancellation by a new edge, and
// the residual verification the probes run.
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::CapturedImage;
using platform::SimulatedDesktop;
using platform::SimulatedWindowDescription;

constexpr std::int32_t editorPID = 10;
constexpr std::int32_t ghostPID = 20;
const std::string editor = "org.example.Editor";
const std::string ghost = "org.example.Ghost";

CapturedImage transparentPicture() {
    return SimulatedDesktop::solidPicture(32, 32, 0, 0, 0, 0);
}

// A 32 x 32 picture, each pixel one sample: the first `opaque` pixels opaque, alternating
// between two greys `spread` apart, the rest transparent.
CapturedImage sparsePicture(int opaque, int spread) {
    // Starts fully transparent, so the pixels the loop leaves alone stay so. The count must not
    // exceed 32 x 32 = 1024.
    CapturedImage image = SimulatedDesktop::solidPicture(32, 32, 0, 0, 0, 0);
    for (int index = 0; index < opaque; ++index) {
        // Even pixels are 100 and odd ones 100 + spread. With a spread of 18 the values 100 and
        // 118 lie 9 to either side of their middle, a variance of about 81; with 0 the opaque part
        // is flat. The spread must stay at or below 155 to fit a byte.
        const auto grey = static_cast<std::uint8_t>(100 + (index % 2 == 0 ? 0 : spread));
        const auto at = static_cast<std::size_t>(index) * 4;
        image.rgba[at] = grey;
        image.rgba[at + 1] = grey;
        image.rgba[at + 2] = grey;
        image.rgba[at + 3] = 255;
    }
    return image;
}

// Connects the refresher to a simulated desktop and a model the tests can read. A test adds
// windows, calls tick() to bring them into the model, then edge() to grade them and start a
// capture pass, and lastly drives the executor so that the pass can run.
class EdgeWalkTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        desktop->addDesktopSpace();
        desktop->addApplication(editorPID, editor);
        // Its element tree cannot be read, so its windows stay ungraded and go to capture.
        desktop->addApplication(ghostPID, ghost);
        desktop->setAccessibilityReadable(ghostPID, false);
        const auto services = desktop->services();
        refresher = WorldRefresh::create(
            model,
            WorldRefreshServices{services, std::make_shared<WindowEnumeration>(services),
                                 std::make_shared<SpaceEnumeration>(services.spaces)},
            executor);
        // Both callbacks just count. They capture the fixture, so the refresher is released in
        // TearDown() before the fixture goes away.
        refresher->onCaptureRosterChanged = [this] { ++captureChanges; };
        refresher->onRosterChanged = [this] { ++rosterChanges; };
    }
    void TearDown() override {
        // Released before the base class tears down, as the refresher was created with the base's
        // executor.
        refresher.reset();
        ExecutorFixture::TearDown();
    }

    void addWindow(std::int32_t pid, std::uint32_t number,
                   std::optional<std::string> subrole = std::string("AXStandardWindow")) {
        SimulatedWindowDescription description;
        description.pid = pid;
        description.number = number;
        description.title = "Window " + std::to_string(number);
        description.subrole = std::move(subrole);
        desktop->addWindow(description);
    }

    // The windows captured so far, in order.
    std::vector<std::string> captured() const {
        // Built from the desktop's action log. A capture is in it from the moment it starts, so
        // captures that are unfinished, failed or cancelled are listed too.
        std::vector<std::string> targets;
        for (const auto& action : desktop->actions()) {
            if (action.verb == "capture") {
                targets.push_back(action.target);
            }
        }
        return targets;
    }

    const WindowEntity& entity(const std::string& bundle, std::uint32_t number) const {
        // Throws when the window is not in the model, so tick() has to run after addWindow() and
        // before this.
        return model->windows.at(WindowIdentityKey{bundle, number});
    }

    void tick() { refresher->refreshTick(executor.wallNow()); }
    void edge() { refresher->noteEdge(executor.wallNow()); }

    std::shared_ptr<SimulatedDesktop> desktop = SimulatedDesktop::create();
    // Shared with the refresher and held here as well, so it can still be read once the refresher
    // is gone.
    std::shared_ptr<WorldModel> model = std::make_shared<WorldModel>();
    std::shared_ptr<WorldRefresh> refresher;
    int captureChanges = 0;
    int rosterChanges = 0;
};

TEST_F(EdgeWalkTest, GradesTheWindowsOnScreenThroughTheirOwnersTrees) {
    addWindow(editorPID, 1);
    addWindow(editorPID, 2, std::nullopt);
    addWindow(ghostPID, 3);
    tick();
    // Five seconds ahead of the clock, so the learned time checked below can come from the edge's
    // argument alone and not from the clock or the earlier tick.
    const auto at = executor.wallNow() + 5s;
    refresher->noteEdge(at);

    EXPECT_EQ(entity(editor, 1).quality, WindowQuality::standard);
    EXPECT_EQ(entity(editor, 1).qualityLearnedAt, at);
    // The tree was read but the window has no subrole. That is a grade, unlike the unreadable
    // window below, which stays unverified without a learned time.
    EXPECT_EQ(entity(editor, 2).quality, WindowQuality::nonStandard);
    EXPECT_EQ(entity(ghost, 3).quality, WindowQuality::unverified);
    EXPECT_EQ(entity(ghost, 3).qualityLearnedAt, std::nullopt);
    // Only the window left ungraded goes to capture.
    executor.runUntilIdle();
    EXPECT_EQ(captured(), (std::vector<std::string>{"window 3"}));
    EXPECT_TRUE(entity(ghost, 3).captureVerified);
}

TEST_F(EdgeWalkTest, AnEdgeWithNothingUngradedStartsNoPassAndLeavesARunningOneAlone) {
    addWindow(editorPID, 1);
    tick();
    edge();
    executor.runUntilIdle();
    EXPECT_FALSE(refresher->isCapturePassRunning());
    EXPECT_TRUE(captured().empty());

    // The delay keeps a pass in flight: runUntilIdle() runs what is ready but does not move
    // virtual time, so the capture ends when advanceBy() covers its 10 ms.
    desktop->setCaptureDelay(10ms);
    addWindow(ghostPID, 2);
    tick();
    edge();
    executor.runUntilIdle();
    ASSERT_TRUE(refresher->isCapturePassRunning());
    // With the tree readable, the next edge grades window 2 itself and finds nothing left to
    // capture. Such an edge must not cancel the pass already under way.
    desktop->setAccessibilityReadable(ghostPID, true);
    edge();
    EXPECT_EQ(entity(ghost, 2).quality, WindowQuality::standard);
    EXPECT_TRUE(refresher->isCapturePassRunning());

    executor.advanceBy(10ms);
    EXPECT_FALSE(refresher->isCapturePassRunning());
    // One entry shows that the pass was neither restarted nor followed by another.
    EXPECT_EQ(captured(), (std::vector<std::string>{"window 2"}));
    EXPECT_TRUE(entity(ghost, 2).captureVerified) << "the first pass ran to its end and folded";
}

TEST_F(EdgeWalkTest, ANewEdgeCancelsTheRunningPassWhichAppliesNothing) {
    desktop->setCaptureDelay(10ms);
    addWindow(ghostPID, 1);
    addWindow(ghostPID, 2);
    desktop->setPicture(1, transparentPicture());
    desktop->setPicture(2, transparentPicture());
    tick();
    edge();
    executor.runUntilIdle();
    // The first pass holds a verdict for window 1 and waits for window 2.
    executor.advanceBy(15ms);
    EXPECT_EQ(captured(), (std::vector<std::string>{"window 1", "window 2"}));

    edge();
    // Reaches 20 ms, when the first pass would have ended and applied both verdicts.
    executor.advanceBy(5ms);
    EXPECT_FALSE(entity(ghost, 1).captureVerified) << "the cancelled pass folded its verdict";
    EXPECT_EQ(captureChanges, 0);

    // Now 25 ms have gone by since the second edge, enough for its two captures of 10 ms each.
    executor.advanceBy(20ms);
    // Window 1 is captured again, because the verdict the cancelled pass had for it was dropped.
    EXPECT_EQ(captured(),
              (std::vector<std::string>{"window 1", "window 2", "window 1", "window 2"}));
    EXPECT_TRUE(entity(ghost, 1).captureBlank);
    EXPECT_TRUE(entity(ghost, 2).captureBlank);
    // Two windows turned blank in the same pass, yet the callback fires once, for the pass and not
    // per window.
    EXPECT_EQ(captureChanges, 1);
    EXPECT_FALSE(refresher->isCapturePassRunning());
}

TEST_F(EdgeWalkTest, AFailedCaptureLeavesTheWindowACandidateForTheNextPass) {
    addWindow(ghostPID, 1);
    // No picture makes the capture fail. A failure must not count as blank, or a window would
    // vanish from the bar over a passing error.
    desktop->setPicture(1, std::nullopt);
    tick();
    edge();
    executor.runUntilIdle();
    EXPECT_FALSE(entity(ghost, 1).captureVerified);
    EXPECT_EQ(captureChanges, 0);

    edge();
    executor.runUntilIdle();
    // The window was left unverified, so the second edge tries it again.
    EXPECT_EQ(captured(), (std::vector<std::string>{"window 1", "window 1"}));

    // A picture too small to measure is no verdict either.
    desktop->setPicture(1, SimulatedDesktop::solidPicture(1, 40, 0, 0, 0, 0));
    edge();
    executor.runUntilIdle();
    EXPECT_FALSE(entity(ghost, 1).captureVerified);
}

// Each picture has 1024 samples in the sparse cases, so 103 opaque ones are just over a tenth and
// 205 just over a fifth. At a tenth the variance decides: varied is drawn, flat is blank. At a
// fifth even a flat picture counts as drawn.
TEST_F(EdgeWalkTest, VerdictsFollowTheOpaqueShareAndTheLumaVariance) {
    struct Case {
        const char* name;
        CapturedImage picture;
        bool blank;
    };
    const std::vector<Case> cases = {
        {"fully transparent", transparentPicture(), true},
        {"a tenth opaque and varied", sparsePicture(103, 18), false},
        {"a tenth opaque and flat", sparsePicture(103, 0), true},
        {"a fifth opaque and flat", sparsePicture(205, 0), false},
        {"drawn", SimulatedDesktop::drawnPicture(64, 48), false},
    };
    // Windows are numbered from 1 in the order of the cases, so the case at an index belongs to
    // window index + 1 below.
    std::uint32_t number = 1;
    for (const auto& each : cases) {
        addWindow(ghostPID, number);
        desktop->setPicture(number, each.picture);
        ++number;
    }
    tick();
    edge();
    executor.runUntilIdle();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const auto& window = entity(ghost, static_cast<std::uint32_t>(index + 1));
        EXPECT_TRUE(window.captureVerified) << cases[index].name;
        EXPECT_EQ(window.captureBlank, cases[index].blank) << cases[index].name;
    }
    // Two of the five pictures are blank, and both verdicts are applied in one step.
    EXPECT_EQ(captureChanges, 1);
}

TEST_F(EdgeWalkTest, APhantomLeavesTheAdmittedSetAndTheCallbackFiresOnce) {
    addWindow(ghostPID, 1);
    addWindow(ghostPID, 2);
    desktop->setPicture(2, transparentPicture());
    tick();
    // Both windows are admitted before any capture. An unverified window is shown, and it takes a
    // blank verdict to remove it.
    ASSERT_EQ(model->admittedIdentities().size(), 2u);
    edge();
    executor.runUntilIdle();
    EXPECT_EQ(captureChanges, 1);
    EXPECT_EQ(model->admittedIdentities(),
              (std::unordered_set<WindowIdentityKey>{WindowIdentityKey{ghost, 1}}));

    // Verified windows are not captured again.
    edge();
    executor.runUntilIdle();
    EXPECT_EQ(captured().size(), 2u);
    EXPECT_EQ(captureChanges, 1);
    // The count of onRosterChanged is kept apart from the capture callback's. Over both ticks and
    // both edges it comes to one.
    tick();
    EXPECT_EQ(rosterChanges, 1);
}

TEST_F(EdgeWalkTest, APassThatChangesNoAdmissionFiresNothing) {
    addWindow(ghostPID, 1);
    addWindow(ghostPID, 2);
    tick();
    edge();
    executor.runUntilIdle();
    EXPECT_EQ(captured().size(), 2u);
    EXPECT_TRUE(entity(ghost, 1).captureVerified);
    // Both pictures are drawn, so the admitted set is as before. The verdicts are stored all the
    // same, but there is nothing to announce.
    EXPECT_EQ(captureChanges, 0);
}

TEST_F(EdgeWalkTest, APassTakesAtMost32CandidatesOneAtATimeSmallestNumbersFirst) {
    desktop->setCaptureDelay(1ms);
    // Added from 150 down to 101, against the expected order, so captures in rising order cannot
    // come from the order of adding.
    for (std::uint32_t number = 150; number > 100; --number) {
        addWindow(ghostPID, number);
    }
    tick();
    edge();
    executor.runUntilIdle();
    EXPECT_EQ(captured(), (std::vector<std::string>{"window 101"})) << "one capture at a time";

    // Far more than the 32 ms that 32 captures of 1 ms need, so it is the limit that ends the pass
    // at window 132 and not the time.
    executor.advanceBy(100ms);
    std::vector<std::string> expected;
    for (std::uint32_t number = 101; number <= 132; ++number) {
        expected.push_back("window " + std::to_string(number));
    }
    EXPECT_EQ(captured(), expected);
    // The rest waits for another edge; a finished pass does not start the next one by itself.
    EXPECT_FALSE(entity(ghost, 133).captureVerified);

    edge();
    executor.advanceBy(100ms);
    // The second pass takes the 18 windows left over: 32 + 18 = 50.
    EXPECT_EQ(captured().size(), 50u);
    EXPECT_EQ(captured().back(), "window 150");
}

TEST_F(EdgeWalkTest, StoppingOrReleasingTheRefresherCancelsThePass) {
    desktop->setCaptureDelay(10ms);
    addWindow(ghostPID, 1);
    desktop->setPicture(1, transparentPicture());
    tick();
    edge();
    executor.runUntilIdle();
    refresher->stop();
    // Twice the capture delay, so a pass that was still alive would have applied its verdict by
    // now.
    executor.advanceBy(20ms);
    EXPECT_FALSE(entity(ghost, 1).captureVerified);

    edge();
    executor.runUntilIdle();
    // Drops the fixture's reference while a capture is pending. The pending work must neither keep
    // the pass going nor write to the model, which outlives the refresher.
    refresher.reset();
    executor.advanceBy(20ms);
    EXPECT_FALSE(model->windows.at(WindowIdentityKey{ghost, 1}).captureVerified);
    EXPECT_EQ(captureChanges, 0);
}

TEST_F(EdgeWalkTest, ResidualVerificationRunsInTheCallersTaskAndFiresNoCallback) {
    // With no candidates there is nothing to verify, and the result is false.
    EXPECT_FALSE(finish(refresher->verifyResidualNow()));
    EXPECT_TRUE(captured().empty());

    addWindow(ghostPID, 1);
    desktop->setPicture(1, transparentPicture());
    tick();
    EXPECT_TRUE(finish(refresher->verifyResidualNow()));
    EXPECT_TRUE(entity(ghost, 1).captureBlank);
    // The window turned blank and left the admitted set, yet no callback fires: the caller learns
    // of the change from the result.
    EXPECT_EQ(captureChanges, 0);
    EXPECT_FALSE(refresher->isCapturePassRunning());

    addWindow(ghostPID, 2);
    desktop->setPicture(2, std::nullopt);
    tick();
    // Window 1 is already verified, so window 2 is the one left, and its capture fails. Without a
    // verdict the result is false again.
    EXPECT_FALSE(finish(refresher->verifyResidualNow()));
}

TEST_F(EdgeWalkTest, WritesItsDebugLinesOnlyWhenDebugLoggingIsOn) {
    addWindow(ghostPID, 7);
    desktop->setPicture(7, transparentPicture());
    // Runs before the log is opened, so lines from the tick are not among those counted below.
    tick();
    {
        test_support::CapturedDebugLog log;
        edge();
        executor.runUntilIdle();
        // In order of writing. The edge's own lines come first as a pair, so grading has ended
        // before the pass is scheduled. The texts stop at "at " because a time that varies
        // follows.
        const std::vector<std::string> starts = {
            "[vorlane] [148] noteEdge start at ",
            "[vorlane] [148] noteEdge end at ",
            "[vorlane] [148b] scheduleCaptureVerify invoked at ",
            "[vorlane] [148b] capture start for org.example.Ghost:7 at ",
            "[vorlane] [148b] capture end for org.example.Ghost:7 at ",
            "[vorlane] [148b] captureVerdicts pass finished at ",
            "[vorlane] [148b] applyCaptureVerdicts folded at ",
            "[vorlane] [148b] firing onCaptureRosterChanged at ",
        };
        // Also guards the loop and the fixed indices below, which would read past the end if lines
        // were missing.
        ASSERT_EQ(log.lines.size(), starts.size());
        for (std::size_t index = 0; index < starts.size(); ++index) {
            // Searching backwards from position 0 can match at the very start alone, so this is a
            // test for a prefix.
            EXPECT_EQ(log.lines[index].rfind(starts[index], 0), 0u) << log.lines[index];
        }
        // Indices 2, 4 and 6 are the scheduling line, the end of the capture and the fold. They
        // carry the details: which windows, what verdict, and whether admission changed.
        EXPECT_NE(log.lines[2].find(" for 1 window(s): org.example.Ghost:7"), std::string::npos);
        EXPECT_NE(log.lines[4].find("verdict=phantom"), std::string::npos);
        EXPECT_NE(log.lines[6].find("admittedSetChanged=true"), std::string::npos);
    }
}

} // namespace
} // namespace vorlane
