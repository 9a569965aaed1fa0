// Live pictures of a tower's windows: which children stream and within what budget, what each
// frame repaints and keeps, and how the streams end with the opening they belong to. The
// simulated desktop's streams carry its pictures; scripted streams answer their starts late.
#include "Engine/Contributions/ItemDecoration.h"
#include "Vorlane/Towers/TowerPictures.h"
#include "tests/Vorlane/Towers/TowerCoordinatorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using namespace tower_test;

// Starts that answer after `startDelay` of the executor's time, each with a handle of its own
// (none when refusing); the frame handlers are kept so a test hands frames in by hand.
class ScriptedStreams final : public TowerLiveStreams {
public:
    struct Started {
        std::uint32_t window = 0;
        platform::Size target;
        int fps = 0;
        LiveWindowStreamer::FrameHandler onFrame;
        std::shared_ptr<LiveStreamHandle> handle;
    };

    platform::Task<std::shared_ptr<LiveStreamHandle>>
    start(std::uint32_t windowNumber, platform::Size targetSize, int fps,
          LiveWindowStreamer::FrameHandler onFrame) override {
        auto handle = refuse ? nullptr : std::make_shared<LiveStreamHandle>();
        started.push_back(Started{windowNumber, targetSize, fps, std::move(onFrame), handle});
        return answer(handle, startDelay);
    }
    void stop(const LiveStreamHandle& handle) override { stopped.push_back(handle.id()); }
    void stopAll() override { ++stopAllCalls; }

    // Hands the picture as a frame to every stream started so far.
    void deliver(const platform::CapturedImage& picture) {
        const auto frame = std::make_shared<const platform::CapturedImage>(picture);
        const auto streams = started;
        for (const auto& stream : streams) {
            stream.onFrame(frame);
        }
    }

    platform::Duration startDelay{};
    bool refuse = false;
    std::vector<Started> started;
    std::vector<std::string> stopped;
    int stopAllCalls = 0;

private:
    static platform::Task<std::shared_ptr<LiveStreamHandle>>
    answer(std::shared_ptr<LiveStreamHandle> handle, platform::Duration delay) {
        if (delay > platform::Duration::zero()) {
            co_await platform::sleepFor(platform::mainExecutor(), delay);
        }
        co_return handle;
    }
};

// Gives the item with the identity a look naming an image of its own.
class ReshapingDecoration final : public ItemDecoration {
public:
    explicit ReshapingDecoration(std::string token) : token_(std::move(token)) {}
    std::string id() const override { return "test.reshape"; }
    ItemFilter filter() const override {
        ItemFilter filter;
        filter.identityTokens = TextSet{token_};
        return filter;
    }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        RenderAttributes changed = attributes;
        changed.image = ImageRef::asset("reshaped-art");
        return changed;
    }

private:
    std::string token_;
};

using test_support::hasLine;

int countLines(const test_support::CapturedDebugLog& log, const std::string& text) {
    return int(std::count_if(log.lines.begin(), log.lines.end(), [&text](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

// Over the simulated desktop's streams, with the "live" key.
class TowerStreamsTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        desktop->setStreamsAvailable(true);
        host->previewKey = "live";
        // On the panel, which stays open while the pointer rests there.
        pointer = {100, 100};
    }

    // Every stream takes one frame of its window's picture and the frames reach the main thread.
    void provokeFrames() {
        desktop->advanceStreams();
        ASSERT_TRUE(desktop->settleStreams(10s));
        executor.runUntilIdle();
    }

    std::vector<std::string> streamRequests() const {
        std::vector<std::string> requests;
        for (const auto& action : desktop->actions()) {
            if (action.verb == "stream") {
                requests.push_back(action.detail);
            }
        }
        return requests;
    }
};

TEST_F(TowerStreamsTest, SixWindowsAllStreamAndSevenStreamOnlyWithTheKeepLiveOverride) {
    struct Case {
        int windows;
        bool keepLive;
        std::size_t streams;
        std::string budgetLine;
    };
    const std::vector<Case> cases{
        {1, false, 1, ""},
        {6, false, 6, ""},
        {7, false, 0,
         "live stream budget: 7 streamable children exceed the budget of 6 and the keep-live "
         "override is off, degrading this open to the snapshot path"},
        {7, true, 7,
         "live stream budget: 7 streamable children exceed the budget of 6, keep-live override "
         "is on, streaming all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windows) + (c.keepLive ? " kept live" : ""));
        host->keepLive = c.keepLive;
        const SourceItem app = terminalWithWindows(c.windows);
        desktop->clearActions();
        realizer->realized = 0;
        test_support::CapturedDebugLog log;
        openFor(app);
        ASSERT_EQ(panel->rendered.size(), std::size_t(c.windows));
        EXPECT_EQ(streamer->streamCount(), c.streams);
        EXPECT_EQ(tower->liveStreamCount(), c.streams);
        const auto requests = streamRequests();
        EXPECT_EQ(requests.size(), c.streams);
        for (const auto& request : requests) {
            EXPECT_TRUE(request.ends_with(" at 12 fps")) << request;
        }
        if (c.budgetLine.empty()) {
            EXPECT_FALSE(hasLine(log, "live stream budget"));
        } else {
            EXPECT_TRUE(hasLine(log, c.budgetLine));
        }
        EXPECT_EQ(hasLine(log, "starting live preview streams for " + std::to_string(c.windows) +
                                   " visible child(ren)"),
                  c.streams > 0);
        // Streaming or not, every window still gets its still picture first.
        EXPECT_EQ(realizer->realized, c.windows);
        tower->dismissTower();
        executor.runUntilIdle();
        EXPECT_EQ(streamer->streamCount(), 0u);
        EXPECT_EQ(tower->liveStreamCount(), 0u);
    }
}

TEST_F(TowerStreamsTest, EachStreamAsksForItsCellsPixelsAndItsFramesRepaintTheCell) {
    const SourceItem app = terminalWithWindows(2);
    test_support::CapturedDebugLog log;
    openFor(app);
    ASSERT_EQ(streamer->streamCount(), 2u);
    // Each stream asks for its cell's target, the one its line names.
    const auto requests = streamRequests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        const std::string target = request.substr(0, request.find(' '));
        EXPECT_EQ(request, target + " at 12 fps");
        EXPECT_TRUE(hasLine(log, " at target " + target)) << request;
    }
    for (const auto& identity : panel->rendered) {
        EXPECT_TRUE(hasLine(log, "live stream started for " + identity.token + " at target "))
            << identity.token;
    }

    panel->updates.clear();
    const platform::CapturedImage green = solidPicture(80, 60, 0, 200, 0);
    for (const auto& identity : panel->rendered) {
        desktop->setPicture(*WindowIdentity::captureNumber(identity.token), green);
    }
    provokeFrames();
    ASSERT_EQ(panel->updates.size(), 2u);
    for (const auto& [token, image] : panel->updates) {
        EXPECT_EQ(*tower_pictures::capture(image), green) << token;
        EXPECT_TRUE(tower->towerLiveFramePainted().contains(ItemIdentity{token}));
        ASSERT_NE(cache->lastGoodPixels(ItemIdentity{token}), nullptr);
        EXPECT_EQ(*cache->lastGoodPixels(ItemIdentity{token}), green);
    }
}

TEST_F(TowerStreamsTest, AReshapedChildIsNeverStreamedAndLeavesTheBudgetToTheOthers) {
    const SourceItem app = terminalWithWindows(7);
    openFor(app);
    const std::string reshaped = panel->rendered.front().token;
    tower->dismissTower();
    executor.runUntilIdle();
    const auto registration = resolution->decorations().registerDecoration(
        std::make_shared<ReshapingDecoration>(reshaped));
    test_support::CapturedDebugLog log;
    openFor(app);
    EXPECT_TRUE(tower->towerReshapedImageIdentities().contains(ItemIdentity{reshaped}));
    EXPECT_EQ(streamer->streamCount(), 6u);
    EXPECT_FALSE(hasLine(log, "live stream budget"));
    EXPECT_FALSE(hasLine(log, "live stream started for " + reshaped + " "));
    EXPECT_TRUE(hasLine(log, "starting live preview streams for 6 visible child(ren)"));
    registration->dispose();
}

TEST_F(TowerStreamsTest, AChildWithoutAThumbnailOrAWindowTokenIsNotStreamed) {
    std::vector<SourceItem> members;
    for (int i = 1; i <= 2; ++i) {
        const std::uint32_t number = desktop->addWindow(
            platform::SimulatedWindowDescription{.pid = 10, .title = "Shown " + std::to_string(i)});
        desktop->setPicture(number, solidPicture(80, 60, 90, 0, 0));
        members.push_back(windowItem("org.term", number, "Shown " + std::to_string(i)));
    }
    // A window the desktop does not know has no bounds, so no thumbnail; a document no token.
    members.push_back(windowItem("org.term", 4242, "Gone"));
    SourceItem document;
    document.id = "doc";
    document.identity = ItemIdentity{"file:///tmp/notes.txt"};
    document.placement = Placement{"primary", ItemPlacement::end()};
    document.capabilities = CapabilitySet(TextSet{"activate"});
    members.push_back(document);
    const SourceItem app = expandableItem("group:app:org.term", members, {"app:org.term"});
    host->items[app.identity.token] = app;
    test_support::CapturedDebugLog log;
    openFor(app);
    ASSERT_EQ(panel->rendered.size(), 4u);
    EXPECT_EQ(streamer->streamCount(), 2u);
    EXPECT_TRUE(hasLine(log, "starting live preview streams for 2 visible child(ren)"));
    EXPECT_FALSE(hasLine(log, "live stream started for " + members[2].identity.token));
}

TEST_F(TowerStreamsTest, TheCachedAndIconKeysStartNothingAndSayNothing) {
    for (const std::string& key : {std::string("cached"), std::string("icon")}) {
        SCOPED_TRACE(key);
        host->previewKey = key;
        const SourceItem app = terminalWithWindows(3);
        test_support::CapturedDebugLog log;
        openFor(app);
        ASSERT_EQ(panel->rendered.size(), 3u);
        EXPECT_EQ(streamer->streamCount(), 0u);
        EXPECT_TRUE(streamRequests().empty());
        EXPECT_FALSE(hasLine(log, "live ")) << "no line of the live streams";
        tower->dismissTower();
        executor.runUntilIdle();
        EXPECT_FALSE(hasLine(log, "stopping ")) << "nothing streamed, nothing to stop";
    }
}

TEST_F(TowerStreamsTest, WithoutTheScreenCaptureGrantNoStreamStarts) {
    grants->screenCapture = false;
    const SourceItem app = terminalWithWindows(2);
    test_support::CapturedDebugLog log;
    openFor(app);
    EXPECT_EQ(streamer->streamCount(), 0u);
    EXPECT_TRUE(
        hasLine(log, "live previews on but .screenCapture not granted, no streams started"));
    EXPECT_FALSE(hasLine(log, "starting live preview streams"));
}

TEST_F(TowerStreamsTest, DismissingStopsEveryStreamAndTheirLateFramesPaintNothing) {
    const SourceItem app = terminalWithWindows(3);
    openFor(app);
    ASSERT_EQ(streamer->streamCount(), 3u);
    test_support::CapturedDebugLog log;
    tower->dismissTower();
    executor.runUntilIdle();
    EXPECT_EQ(countLines(log, "stopping 3 live preview stream(s)"), 1);
    EXPECT_EQ(streamer->streamCount(), 0u);
    EXPECT_EQ(tower->liveStreamCount(), 0u);
    panel->updates.clear();
    desktop->advanceStreams();
    (void)desktop->settleStreams(10s);
    executor.runUntilIdle();
    EXPECT_TRUE(panel->updates.empty());

    // A second dismissal has nothing left to stop and says nothing of it.
    tower->dismissTower();
    executor.runUntilIdle();
    EXPECT_EQ(countLines(log, "stopping "), 1);
}

TEST_F(TowerStreamsTest, ReopeningStopsTheOldStreamsAndStartsTheNewOnes) {
    const SourceItem app = terminalWithWindows(2);
    openFor(app);
    ASSERT_EQ(streamer->streamCount(), 2u);
    test_support::CapturedDebugLog log;
    openFor(app);
    EXPECT_TRUE(hasLine(log, "stopping 2 live preview stream(s)"));
    EXPECT_EQ(streamer->streamCount(), 2u);
    EXPECT_EQ(tower->liveStreamCount(), 2u);
    EXPECT_EQ(countLines(log, "live stream started for "), 2);
}

// Over scripted streams whose starts answer when the test lets time pass.
class ScriptedTowerStreamsTest : public TowerStreamsTest {
protected:
    void adjustDependencies(TowerCoordinator::Dependencies& d) override { d.liveStreams = streams; }

    std::shared_ptr<ScriptedStreams> streams = std::make_shared<ScriptedStreams>();
};

TEST_F(ScriptedTowerStreamsTest, AStreamWhoseStartReturnsAfterAReopeningIsStoppedAtOnce) {
    const SourceItem app = terminalWithWindows(2);
    streams->startDelay = 100ms;
    openFor(app);
    ASSERT_EQ(streams->started.size(), 2u);
    EXPECT_EQ(tower->liveStreamCount(), 0u) << "the starts have not answered yet";

    // The tower opens again while both starts are on their way; its own starts answer later.
    streams->startDelay = 300ms;
    openFor(app);
    ASSERT_EQ(streams->started.size(), 4u);
    executor.advanceBy(100ms);
    ASSERT_EQ(streams->stopped.size(), 2u);
    EXPECT_EQ(streams->stopped[0], streams->started[0].handle->id());
    EXPECT_EQ(streams->stopped[1], streams->started[1].handle->id());
    EXPECT_EQ(tower->liveStreamCount(), 0u);

    executor.advanceBy(300ms);
    EXPECT_EQ(tower->liveStreamCount(), 2u);
    EXPECT_EQ(streams->stopped.size(), 2u);

    // A dismissal during a start stops that stream too when it answers.
    streams->startDelay = 100ms;
    openFor(app);
    tower->dismissTower();
    executor.runUntilIdle();
    const std::size_t before = streams->stopped.size();
    executor.advanceBy(100ms);
    EXPECT_EQ(streams->stopped.size(), before + 2);
    EXPECT_EQ(tower->liveStreamCount(), 0u);
}

TEST_F(ScriptedTowerStreamsTest, AStartThatGivesNoStreamKeepsTheStillPicture) {
    streams->refuse = true;
    const SourceItem app = terminalWithWindows(1);
    test_support::CapturedDebugLog log;
    openFor(app);
    EXPECT_EQ(tower->liveStreamCount(), 0u);
    EXPECT_TRUE(hasLine(log, "live stream start returned nil for " + panel->rendered.front().token +
                                 ", keeping static frame"));
    tower->dismissTower();
    executor.runUntilIdle();
    EXPECT_FALSE(hasLine(log, "stopping ")) << "no stream was kept, so none is stopped";
    EXPECT_EQ(streams->stopAllCalls, 0);
}

TEST_F(ScriptedTowerStreamsTest, AFrameRefreshesTheCacheAtMostOnceEveryFiveSecondsPerChild) {
    const SourceItem app = terminalWithWindows(1);
    openFor(app);
    ASSERT_EQ(streams->started.size(), 1u);
    EXPECT_EQ(streams->started[0].fps, 12);
    const ItemIdentity child = panel->rendered.front();
    panel->updates.clear();

    const platform::CapturedImage red = solidPicture(40, 30, 200, 0, 0);
    const platform::CapturedImage green = solidPicture(40, 30, 0, 200, 0);
    const platform::CapturedImage blue = solidPicture(40, 30, 0, 0, 200);
    streams->deliver(red);
    EXPECT_EQ(*cache->lastGoodPixels(child), red);
    executor.advanceBy(4900ms);
    streams->deliver(green);
    EXPECT_EQ(*cache->lastGoodPixels(child), red) << "within five seconds the cache keeps red";
    executor.advanceBy(100ms);
    streams->deliver(blue);
    EXPECT_EQ(*cache->lastGoodPixels(child), blue);

    // Every frame repainted the cell, whatever the cache kept.
    ASSERT_EQ(panel->updates.size(), 3u);
    EXPECT_EQ(tower->liveFramesPainted(), 3u);
    EXPECT_EQ(*tower_pictures::capture(panel->updates[1].second), green);
    EXPECT_EQ(*tower_pictures::capture(panel->updates[2].second), blue);
}

TEST_F(ScriptedTowerStreamsTest, ALiveFrameIsNotOverwrittenByADeferredCaptureThatComesLater) {
    desktop->setCaptureDelay(200ms);
    const SourceItem app = terminalWithWindows(1);
    openFor(app);
    panel->updates.clear();
    const platform::CapturedImage live = solidPicture(40, 30, 0, 0, 200);
    streams->deliver(live);
    executor.advanceBy(200ms);
    ASSERT_EQ(panel->updates.size(), 1u);
    EXPECT_EQ(*tower_pictures::capture(panel->updates[0].second), live);
}

TEST_F(ScriptedTowerStreamsTest, FramesOfAnEarlierOpeningAreIgnored) {
    const SourceItem app = terminalWithWindows(1);
    openFor(app);
    openFor(app);
    ASSERT_EQ(streams->started.size(), 2u);
    panel->updates.clear();
    const auto frame = std::make_shared<const platform::CapturedImage>(solidPicture(4, 4, 9, 9, 9));
    streams->started[0].onFrame(frame);
    EXPECT_TRUE(panel->updates.empty());
    EXPECT_TRUE(tower->towerLiveFramePainted().empty());
    streams->started[1].onFrame(frame);
    EXPECT_EQ(panel->updates.size(), 1u);
}

} // namespace
} // namespace vorlane
