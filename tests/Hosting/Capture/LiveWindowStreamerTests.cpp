// Live window streams over the simulated desktop, whose streams run on threads of their own:
// frames cross to the main executor, a frame without content is replaced by the last good one,
// stopping silences at once, and releasing the streamer ends every stream.
#include "Hosting/Capture/LiveWindowStreamer.h"

#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::CapturedImage;
using platform::SimulatedDesktop;
using Frame = LiveWindowStreamer::Frame;

// Each test runs a LiveWindowStreamer over a simulated desktop with one window, pid 7, showing an
// 800 x 600 picture. Frames move in two steps: provokeFrames makes the stream threads take and
// post them, then running the executor delivers them to the handlers on the test's thread. Several
// tests act in the gap between the two, stopping a stream or releasing the streamer while a frame
// is posted but undelivered. Received collects delivered frames, and the streamer's own stream
// count is checked beside the desktop's count of running streams.
class LiveWindowStreamerTest : public test_support::ExecutorFixture {
protected:
    // The base comes first, since the streamer is handed the executor at the end. The application
    // is added before the window that names its pid, and the picture is set before any stream can
    // ask for it.
    void SetUp() override {
        ExecutorFixture::SetUp();
        desktop = SimulatedDesktop::create();
        desktop->addApplication(7, "org.example.seven");
        window = desktop->addWindow({.pid = 7});
        desktop->setPicture(window, SimulatedDesktop::drawnPicture(800, 600));
        streamer = LiveWindowStreamer::create(desktop, executor);
    }
    void TearDown() override {
        // The streamer goes before the base is torn down, so its streams end while the desktop and
        // the executor are still there. Tests that already released it lose nothing: resetting an
        // empty pointer has no effect.
        streamer.reset();
        ExecutorFixture::TearDown();
    }

    // Every stream takes one frame of its window's picture; the frames are then on their way
    // to the main executor, which has not run them yet.
    void provokeFrames() {
        // The frames are taken on other threads, so the wait is needed before a test may say what
        // was posted. It gives up after 10 s and fails instead of hanging. ASSERT_TRUE needs a
        // function returning void, so this helper cannot be made to return a value.
        desktop->advanceStreams();
        ASSERT_TRUE(desktop->settleStreams(10s));
    }

    // Picks the stream starts out of everything the desktop recorded, in the order recorded. The
    // details read like "300x200 at 12 fps", so a test can compare size and rate as one string.
    std::vector<std::string> streamRequests() const {
        std::vector<std::string> requests;
        for (const auto& action : desktop->actions()) {
            if (action.verb == "stream") {
                requests.push_back(action.detail);
            }
        }
        return requests;
    }

    std::shared_ptr<SimulatedDesktop> desktop;
    std::uint32_t window = 0;
    // Shared so that a test can release it early with reset() and watch what its streams do.
    // Declared after the desktop, it would also be destroyed before it.
    std::shared_ptr<LiveWindowStreamer> streamer;
};

// A handler that keeps what it was given and the thread it was called on.
struct Received {
    std::vector<Frame> frames;
    std::vector<std::thread::id> threads;

    // The function holds a pointer to this object, so the object must stay in place for as long as
    // the executor can still deliver to it. The vectors have no lock: the handler relies on being
    // called on the thread that reads them, which the kept thread ids let a test confirm.
    LiveWindowStreamer::FrameHandler handler() {
        return [this](Frame frame) {
            frames.push_back(std::move(frame));
            threads.push_back(std::this_thread::get_id());
        };
    }
};

TEST_F(LiveWindowStreamerTest, TheStreamAsksForTheCellsWholePixelsAndAtLeastOneFrameASecond) {
    struct Case {
        platform::Size size;
        int fps;
        std::string asked;
    };
    // Fractions are cut off, not rounded: 300.9 becomes 300. Afterwards each side is raised to at
    // least 1, so 0.6 is cut to 0 and asked as 1. Rates of 0 and -5 both become 1.
    const std::vector<Case> cases{
        {{300.9, 200.2}, 12, "300x200 at 12 fps"},
        {{0.0, 0.0}, 8, "1x1 at 8 fps"},
        {{0.6, 40.0}, 0, "1x40 at 1 fps"},
        {{64.0, 48.0}, -5, "64x48 at 1 fps"},
    };
    for (const Case& c : cases) {
        // Without this the requests of earlier rows would still be listed, and the comparison with
        // a single string would fail from the second row on.
        desktop->clearActions();
        const auto handle = streamer->start(window, c.size, c.fps, [](Frame) {});
        ASSERT_NE(handle, nullptr) << c.asked;
        EXPECT_EQ(streamRequests(), std::vector<std::string>{c.asked});
        streamer->stop(*handle);
    }
}

TEST_F(LiveWindowStreamerTest, NoStreamStartsForAnUnknownWindowOrWhenStreamsCannotStart) {
    EXPECT_EQ(streamer->start(window + 100, {200, 200}, 12, [](Frame) {}), nullptr);
    desktop->setStreamsAvailable(false);
    EXPECT_EQ(streamer->start(window, {200, 200}, 12, [](Frame) {}), nullptr);
    // A refused start must leave nothing behind on either side, neither an entry in the streamer
    // nor a stream running on the desktop.
    EXPECT_EQ(streamer->streamCount(), 0u);
    EXPECT_EQ(desktop->runningStreamCount(), 0u);

    // A window off screen is still found.
    desktop->setStreamsAvailable(true);
    desktop->setMinimized(window, true);
    EXPECT_NE(streamer->start(window, {200, 200}, 12, [](Frame) {}), nullptr);
}

TEST_F(LiveWindowStreamerTest, FramesArriveOnTheMainThreadShrunkToFitTheCell) {
    Received received;
    const auto handle = streamer->start(window, {200, 200}, 12, received.handler());
    ASSERT_NE(handle, nullptr);
    provokeFrames();
    EXPECT_TRUE(received.frames.empty()) << "frames wait for the main executor";
    executor.runUntilIdle();
    ASSERT_EQ(received.frames.size(), 1u);
    // The test runs the executor itself, so its own thread id is the expected one; a handler
    // called straight from a stream's thread would show another.
    EXPECT_EQ(received.threads[0], std::this_thread::get_id());
    // The picture keeps its proportions: 800 x 600 into 200 x 200 is scaled by the smaller of
    // 200/800 and 200/600, which is 0.25, giving 200 x 150.
    EXPECT_EQ(received.frames[0]->width, 200);
    EXPECT_EQ(received.frames[0]->height, 150);
    EXPECT_TRUE(platform::hasRealContent(*received.frames[0]));

    // A window smaller than the cell comes at its own size.
    desktop->setPicture(window, SimulatedDesktop::drawnPicture(120, 90));
    provokeFrames();
    executor.runUntilIdle();
    ASSERT_EQ(received.frames.size(), 2u);
    // At 120 x 90 the picture already fits, so it is neither enlarged nor resampled and the pixels
    // compare equal.
    EXPECT_EQ(*received.frames[1], SimulatedDesktop::drawnPicture(120, 90));
}

TEST_F(LiveWindowStreamerTest, AFrameWithoutContentIsReplacedByTheLastGoodOne) {
    Received received;
    const auto transparent = SimulatedDesktop::solidPicture(400, 300, 0, 0, 0, 0);
    desktop->setPicture(window, transparent);
    // The cell is larger than every picture used here, so none is shrunk and the delivered pixels
    // can be compared directly with the pictures set.
    const auto handle = streamer->start(window, {800, 600}, 12, received.handler());
    ASSERT_NE(handle, nullptr);
    provokeFrames();
    executor.runUntilIdle();
    // With no good frame to fall back on, the handler is not called at all, rather than called
    // with an empty frame.
    EXPECT_TRUE(received.frames.empty()) << "nothing good to show yet";

    desktop->setPicture(window, SimulatedDesktop::drawnPicture(160, 120));
    provokeFrames();
    executor.runUntilIdle();
    ASSERT_EQ(received.frames.size(), 1u);
    // A Frame is a pointer, so the comparisons below ask for the same object again, not for an
    // equal copy.
    const Frame good = received.frames[0];

    desktop->setPicture(window, transparent);
    // Each blank frame still causes one call with the remembered frame: one good delivery and
    // three repeats make the four expected.
    for (int frame = 0; frame < 3; ++frame) {
        provokeFrames();
        executor.runUntilIdle();
    }
    ASSERT_EQ(received.frames.size(), 4u);
    for (const Frame& shown : received.frames) {
        EXPECT_EQ(shown, good) << "the very frame that had content, again";
    }

    // A fresh good frame takes its place.
    desktop->setPicture(window, SimulatedDesktop::solidPicture(50, 50, 90, 90, 90, 255));
    provokeFrames();
    executor.runUntilIdle();
    ASSERT_EQ(received.frames.size(), 5u);
    // One flat grey counts as content because it is opaque; a picture need not vary to be good.
    EXPECT_EQ(*received.frames[4], SimulatedDesktop::solidPicture(50, 50, 90, 90, 90, 255));
}

TEST_F(LiveWindowStreamerTest, StoppingSilencesAFrameAlreadyOnItsWay) {
    Received stopped;
    Received running;
    const auto first = streamer->start(window, {200, 200}, 12, stopped.handler());
    // Two streams of one window have separate handles and handlers, so stopping must go by handle
    // and not by window.
    const auto second = streamer->start(window, {200, 200}, 12, running.handler());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    provokeFrames();
    // Both frames wait in the executor; one stream stops before they are delivered.
    streamer->stop(*first);
    executor.runUntilIdle();
    EXPECT_TRUE(stopped.frames.empty());
    EXPECT_EQ(running.frames.size(), 1u) << "the other stream of the same window runs on";
    EXPECT_EQ(streamer->streamCount(), 1u);

    // Stopping again, or a handle of another streamer, does nothing.
    streamer->stop(*first);
    const auto other = LiveWindowStreamer::create(desktop, executor);
    // This handle is valid, but in another streamer sharing the desktop and the executor. Stopping
    // it through the wrong streamer must end neither that stream nor one of this streamer's own,
    // so both counts stay at 1.
    const auto foreign = other->start(window, {10, 10}, 8, [](Frame) {});
    ASSERT_NE(foreign, nullptr);
    streamer->stop(*foreign);
    EXPECT_EQ(streamer->streamCount(), 1u);
    EXPECT_EQ(other->streamCount(), 1u);
    provokeFrames();
    executor.runUntilIdle();
    // The second round shows that the surviving stream was untouched by the two stops without
    // effect: it has one more frame, and the stopped handler still has none.
    EXPECT_EQ(running.frames.size(), 2u);
    EXPECT_TRUE(stopped.frames.empty());
}

TEST_F(LiveWindowStreamerTest, StoppingEverythingSilencesEveryStream) {
    // Called with no stream running, this has nothing to end, and it must not keep the streams
    // below from starting.
    streamer->stopAll();
    Received one;
    Received two;
    ASSERT_NE(streamer->start(window, {200, 200}, 12, one.handler()), nullptr);
    const auto otherWindow = desktop->addWindow({.pid = 7});
    desktop->setPicture(otherWindow, SimulatedDesktop::drawnPicture(300, 300));
    ASSERT_NE(streamer->start(otherWindow, {200, 200}, 12, two.handler()), nullptr);
    provokeFrames();
    streamer->stopAll();
    EXPECT_EQ(streamer->streamCount(), 0u);
    // One round was posted before the stop and another is provoked after it, so both waiting
    // frames and later ones are shown to reach nobody.
    provokeFrames();
    executor.runUntilIdle();
    EXPECT_TRUE(one.frames.empty());
    EXPECT_TRUE(two.frames.empty());
}

TEST_F(LiveWindowStreamerTest, ReleasingTheStreamerEndsEveryStreamAndItsFramesReachNobody) {
    // The count of deliveries is also a probe for leaks: every handler holds a reference to it, so
    // use_count tells whether a handler is still alive somewhere.
    auto handled = std::make_shared<int>(0);
    // Makes a fresh handler per stream. The maker keeps a reference of its own, which is why the
    // count ends at 2 and not at 1.
    const auto counting = [handled] {
        return LiveWindowStreamer::FrameHandler([handled](Frame) { ++*handled; });
    };
    const auto kept = streamer->start(window, {200, 200}, 12, counting());
    const auto stopped = streamer->start(window, {200, 200}, 12, counting());
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(stopped, nullptr);
    streamer->stop(*stopped);
    provokeFrames();
    // At least one, not exactly one: the stopped stream runs on its own thread, and the test does
    // not depend on when that thread ends.
    EXPECT_GE(desktop->runningStreamCount(), 1u);

    streamer.reset();
    // Every stream's thread has ended and its state is gone, the stopped one's too.
    EXPECT_EQ(desktop->runningStreamCount(), 0u);
    // The frame already posted finds no streamer.
    executor.runUntilIdle();
    EXPECT_EQ(*handled, 0);
    // The two left are the local variable and the copy inside the maker. A third would mean that a
    // stream or a posted frame still keeps a handler.
    EXPECT_EQ(handled.use_count(), 2) << "only the maker of handlers holds it any more";
}

// The bar can be released after its main loop has ended, with its streams still running: a
// frame taken once the executor is gone goes nowhere.
TEST(LiveWindowStreamerAfterTheLoop, AFrameTakenOnceTheExecutorIsGoneIsDropped) {
    const auto desktop = SimulatedDesktop::create();
    desktop->addApplication(7, "org.example.seven");
    const auto window = desktop->addWindow({.pid = 7});
    desktop->setPicture(window, SimulatedDesktop::drawnPicture(800, 600));
    // Owned by pointer, unlike the fixture's executor, so that the test can destroy it in the
    // middle of the streamer's life.
    auto executor = std::make_unique<platform::ManualExecutor>();
    auto streamer = LiveWindowStreamer::create(desktop, *executor);
    const auto handled = std::make_shared<int>(0);
    const auto handle = streamer->start(window, {200, 200}, 12, [handled](Frame) { ++*handled; });
    ASSERT_NE(handle, nullptr);

    // The order is what is tested: the executor goes first, then a running stream takes a frame
    // that it would normally post there, and only then is the streamer released.
    executor.reset();
    desktop->advanceStreams();
    ASSERT_TRUE(desktop->settleStreams(10s));
    streamer.reset();
    EXPECT_EQ(desktop->runningStreamCount(), 0u);
    EXPECT_EQ(*handled, 0);
    EXPECT_EQ(handled.use_count(), 1) << "a dropped frame still holds the handler";
}

TEST_F(LiveWindowStreamerTest, TheSingleFrameIsTheFirstWithContentOfAnEightFrameStream) {
    desktop->setPicture(window, SimulatedDesktop::solidPicture(400, 300, 0, 0, 0, 0));
    auto task = streamer->captureSingleFrame(window, {200, 200});
    // The request is already recorded before the executor has run, so the stream starts within the
    // call itself.
    EXPECT_EQ(streamRequests(), std::vector<std::string>{"200x200 at 8 fps"});
    EXPECT_EQ(streamer->streamCount(), 1u);
    provokeFrames();
    executor.runUntilIdle();
    EXPECT_FALSE(task.isReady()) << "a frame without content does not answer";

    // This stays just short of the two seconds after which the wait gives up. The good frame
    // therefore comes late but in time, and the blank one before it has not used up the wait.
    executor.advanceBy(1900ms);
    desktop->setPicture(window, SimulatedDesktop::drawnPicture(400, 300));
    provokeFrames();
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    const Frame frame = task.result();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 200);
    EXPECT_EQ(frame->height, 150);
    EXPECT_EQ(streamer->streamCount(), 0u) << "the stream is stopped once answered";
    // The time-out that follows changes nothing.
    executor.advanceBy(5s);
    EXPECT_EQ(task.result(), frame);
}

TEST_F(LiveWindowStreamerTest, NoSingleFrameWithinTwoSecondsAnswersNothing) {
    desktop->setPicture(window, SimulatedDesktop::solidPicture(400, 300, 0, 0, 0, 0));
    auto task = streamer->captureSingleFrame(window, {200, 200});
    provokeFrames();
    // The limit is tested from both sides: at 1999 ms the task is still open, and the next
    // millisecond completes it with a null frame and stops the stream.
    executor.advanceBy(1999ms);
    EXPECT_FALSE(task.isReady());
    executor.advanceBy(1ms);
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), nullptr);
    EXPECT_EQ(streamer->streamCount(), 0u);

    // No stream can start here, so the null answer comes without a wait: the clock still shows the
    // 1999 + 1 ms spent above.
    EXPECT_EQ(finish(streamer->captureSingleFrame(window + 100, {200, 200})), nullptr);
    EXPECT_EQ(executor.now(), platform::ManualExecutor::kStart + 2s)
        << "an unknown window answers at once";
}

TEST_F(LiveWindowStreamerTest, ReleasingTheStreamerDuringASingleFrameTakesTheWaitWithIt) {
    auto task = streamer->captureSingleFrame(window, {200, 200});
    streamer.reset();
    EXPECT_EQ(desktop->runningStreamCount(), 0u);
    executor.advanceBy(3s);
    // The task is left unanswered for good, even past the two-second limit, because the time-out
    // went with the streamer. Code waiting on such a task is not resumed with a null frame.
    EXPECT_FALSE(task.isReady());
}

} // namespace
} // namespace vorlane
