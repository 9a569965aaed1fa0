// Live window streams: starting, the hop of each frame to the main thread, the last good frame,
// stopping, and the single frame.
#include "Hosting/Capture/LiveWindowStreamer.h"

#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <limits>
#include <optional>
#include <utility>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

// A side of the target size as a whole number of pixels: cut toward zero, at least 1.
int pixels(double side) {
    if (!(side >= 1.0)) {
        return 1;
    }
    if (side >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(side);
}

// Waits for the first frame of a single-frame stream, or the time-out, whichever answers first;
// whatever comes after is ignored. Main thread only.
class SingleFrameWaiter final : public std::enable_shared_from_this<SingleFrameWaiter> {
public:
    using Frame = LiveWindowStreamer::Frame;

    // Frames come only through the executor, after the wait has begun: the stream starts and
    // the wait begins in one turn.
    void offer(Frame frame) {
        if (finished_ || !waiting_) {
            return;
        }
        answer(std::move(frame));
    }

    // Awaited once. While it waits, the waiter is kept only by whoever feeds it (the stream's
    // frame handler): when that goes, the wait goes with it.
    class Awaiter {
    public:
        Awaiter(SingleFrameWaiter& waiter, platform::Executor& executor, platform::Duration timeout)
            : waiter_(&waiter), executor_(&executor), timeout_(timeout) {}
        bool await_ready() const noexcept { return waiter_->finished_; }
        template <class P> void await_suspend(std::coroutine_handle<P> handle) {
            waiter_->waiting_ = std::make_shared<platform::detail::Resumption>(
                handle, platform::detail::taskPromiseOf(handle));
            waiter_->timeout_ = executor_->schedule(timeout_, [weak = waiter_->weak_from_this()] {
                if (const auto waiter = weak.lock()) {
                    waiter->expire();
                }
            });
        }
        // Resumed from inside the waiter's own answer, so it is still there.
        Frame await_resume() const { return waiter_->answer_; }

    private:
        SingleFrameWaiter* waiter_;
        platform::Executor* executor_;
        platform::Duration timeout_;
    };

private:
    void expire() {
        if (finished_ || !waiting_) {
            return;
        }
        answer(nullptr);
    }

    void answer(Frame frame) {
        // The resumed wait stops the stream, which may let go of the last reference.
        const auto keep = shared_from_this();
        finished_ = true;
        answer_ = std::move(frame);
        timeout_.cancel();
        if (auto waiting = std::exchange(waiting_, nullptr)) {
            waiting->run();
        }
    }

    Frame answer_;
    bool finished_ = false;
    std::shared_ptr<platform::detail::Resumption> waiting_;
    platform::ScheduledWork timeout_;
};

} // namespace

LiveStreamHandle::LiveStreamHandle() : id_(platform::makeUuidString()) {}

std::shared_ptr<LiveWindowStreamer>
LiveWindowStreamer::create(std::shared_ptr<platform::ScreenCapture> capture,
                           platform::Executor& executor) {
    return std::shared_ptr<LiveWindowStreamer>(
        new LiveWindowStreamer(std::move(capture), executor));
}

LiveWindowStreamer::LiveWindowStreamer(std::shared_ptr<platform::ScreenCapture> capture,
                                       platform::Executor& executor)
    : capture_(std::move(capture)), executor_(executor) {}

LiveWindowStreamer::~LiveWindowStreamer() {
    for (auto& [id, stream] : streams_) {
        stream.sink->silence();
        stream.stream->requestStop();
    }
    for (const auto& stream : windingDown_) {
        stream->requestStop();
    }
    // Destroying a stream waits for its thread: once this returns no capture of ours runs.
    streams_.clear();
    windingDown_.clear();
}

std::shared_ptr<LiveStreamHandle> LiveWindowStreamer::start(std::uint32_t windowNumber,
                                                            platform::Size targetSize, int fps,
                                                            FrameHandler onFrame) {
    platform::assertMainThread("LiveWindowStreamer.start");
    reap();
    if (!capture_) {
        return nullptr;
    }
    auto handle = std::make_shared<LiveStreamHandle>();
    // The stream's thread may still take a frame once the executor is gone (the streamer can be
    // released after the main loop has ended): such a frame is dropped.
    auto sink = std::make_shared<platform::FrameSink>(
        [streamer = weak_from_this(), id = handle->id(), onFrame = std::move(onFrame),
         post = executor_.crossThreadPost()](platform::CapturedImage image) {
            // On the stream's thread: each frame crosses to the main thread on its own.
            post([streamer, id, onFrame, image = std::move(image)]() mutable {
                deliver(streamer, id, onFrame, std::move(image));
            });
        });
    const platform::WindowStreamSettings settings{pixels(targetSize.width),
                                                  pixels(targetSize.height), std::max(fps, 1)};
    auto stream = capture_->startWindowStream(windowNumber, settings, sink);
    if (!stream) {
        return nullptr;
    }
    streams_.emplace(handle->id(), ActiveStream{std::move(sink), std::move(stream), nullptr});
    return handle;
}

void LiveWindowStreamer::deliver(const std::weak_ptr<LiveWindowStreamer>& streamer,
                                 const std::string& id, const FrameHandler& onFrame,
                                 platform::CapturedImage image) {
    const auto self = streamer.lock();
    if (!self) {
        return;
    }
    const auto found = self->streams_.find(id);
    if (found == self->streams_.end()) {
        // Stopped while the frame was on its way.
        return;
    }
    Frame frame;
    if (platform::hasRealContent(image)) {
        found->second.lastGood = std::make_shared<const platform::CapturedImage>(std::move(image));
        frame = found->second.lastGood;
    } else {
        frame = found->second.lastGood;
    }
    // The handler may stop streams; nothing of the entry is touched after it.
    if (frame && onFrame) {
        onFrame(std::move(frame));
    }
}

void LiveWindowStreamer::stop(const LiveStreamHandle& handle) {
    platform::assertMainThread("LiveWindowStreamer.stop");
    const auto found = streams_.find(handle.id());
    if (found == streams_.end()) {
        return;
    }
    ActiveStream stream = std::move(found->second);
    streams_.erase(found);
    windDown(std::move(stream));
    reap();
}

void LiveWindowStreamer::stopAll() {
    platform::assertMainThread("LiveWindowStreamer.stopAll");
    auto taken = std::move(streams_);
    streams_.clear();
    for (auto& [id, stream] : taken) {
        windDown(std::move(stream));
    }
    reap();
}

void LiveWindowStreamer::windDown(ActiveStream stream) {
    stream.sink->silence();
    stream.stream->requestStop();
    windingDown_.push_back(std::move(stream.stream));
}

void LiveWindowStreamer::reap() {
    std::erase_if(windingDown_, [](const std::unique_ptr<platform::WindowStream>& stream) {
        return stream->hasEnded();
    });
}

platform::Task<LiveWindowStreamer::Frame>
LiveWindowStreamer::captureSingleFrame(std::uint32_t windowNumber, platform::Size targetSize) {
    platform::assertMainThread("LiveWindowStreamer.captureSingleFrame");
    return singleFrame(weak_from_this(), &executor_, windowNumber, targetSize);
}

platform::Task<LiveWindowStreamer::Frame>
LiveWindowStreamer::singleFrame(std::weak_ptr<LiveWindowStreamer> streamer,
                                platform::Executor* executor, std::uint32_t windowNumber,
                                platform::Size targetSize) {
    auto waiter = std::make_shared<SingleFrameWaiter>();
    std::shared_ptr<LiveStreamHandle> handle;
    if (const auto self = streamer.lock()) {
        handle = self->start(windowNumber, targetSize, 8,
                             [waiter](Frame frame) { waiter->offer(std::move(frame)); });
    }
    if (!handle) {
        co_return nullptr;
    }
    SingleFrameWaiter::Awaiter awaiting(*waiter, *executor, 2s);
    // From here the stream's frame handler alone keeps the waiter.
    waiter.reset();
    Frame frame = co_await awaiting;
    if (const auto self = streamer.lock()) {
        self->stop(*handle);
    }
    co_return frame;
}

} // namespace vorlane
