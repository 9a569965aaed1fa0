// The simulated desktop's screen pictures and window streams.
#include "Platform/Simulated/SimulatedScreenCapture.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Text/NumberText.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane::platform {

using simulated_detail::windowLabel;

// What one stream's thread reads: the window it shows and the picture handed to it for its next
// frame, set on the main thread and read on the stream's.
struct SimulatedDesktopState::StreamFeed {
    std::uint32_t window = 0;
    WindowStreamSettings settings;
    std::shared_ptr<FrameSink> sink;
    std::mutex lock;
    std::optional<CapturedImage> picture;
    // Declared last, so that it ends (and is joined) before the rest goes.
    std::unique_ptr<StreamThread> thread;

    void takeFrame() {
        std::optional<CapturedImage> taken;
        {
            const std::lock_guard<std::mutex> held(lock);
            taken = std::move(picture);
            picture.reset();
        }
        if (taken) {
            sink->offer(fittedImage(std::move(*taken), settings.width, settings.height));
        }
    }
};

namespace {

class SimulatedWindowStream final : public WindowStream {
public:
    explicit SimulatedWindowStream(std::shared_ptr<void> feed, StreamThread& thread)
        : feed_(std::move(feed)), thread_(&thread) {}

    void requestStop() override { thread_->requestStop(); }
    bool hasEnded() const override { return thread_->hasEnded(); }

private:
    std::shared_ptr<void> feed_;
    StreamThread* thread_;
};

} // namespace

SimulatedScreenCapture::SimulatedScreenCapture(SimulatedDesktopState& state) : state_(state) {}

Task<std::optional<std::vector<CaptureDisplay>>> SimulatedScreenCapture::displays() {
    co_return state_.captureDisplays_;
}

Task<std::optional<CapturedImage>> SimulatedScreenCapture::captureStrip(StripRequest request) {
    const bool leavesOut = request.excludedApplication.has_value();
    state_.stripRequests_.push_back(std::move(request));
    co_return leavesOut&& state_.beneathScripted_ ? state_.stripPictureBeneath_
                                                  : state_.stripPicture_;
}

std::unique_ptr<WindowStream>
SimulatedScreenCapture::startWindowStream(std::uint32_t windowNumber, WindowStreamSettings settings,
                                          std::shared_ptr<FrameSink> sink) {
    const bool found = state_.windows_.count(windowNumber) != 0;
    state_.record("stream", windowLabel(windowNumber),
                  std::to_string(settings.width) + "x" + std::to_string(settings.height) + " at " +
                      std::to_string(settings.framesPerSecond) + " fps",
                  found && state_.streamsAvailable_);
    if (!found || !state_.streamsAvailable_ || !sink) {
        return nullptr;
    }
    auto feed = std::make_shared<StreamFeed>();
    feed->window = windowNumber;
    feed->settings = settings;
    feed->sink = std::move(sink);
    StreamFeed* const fed = feed.get();
    feed->thread = std::make_unique<StreamThread>(std::nullopt, [fed] { fed->takeFrame(); });
    state_.streams_.push_back(feed);
    StreamThread& thread = *feed->thread;
    return std::make_unique<SimulatedWindowStream>(std::move(feed), thread);
}

void SimulatedScreenCapture::advanceStreams() {
    for (const auto& weak : state_.streams_) {
        const auto feed = weak.lock();
        if (!feed) {
            continue;
        }
        const auto found = state_.windows_.find(feed->window);
        {
            const std::lock_guard<std::mutex> held(feed->lock);
            feed->picture = found == state_.windows_.end() ? std::nullopt : found->second.picture;
        }
        feed->thread->nudge();
    }
}

bool SimulatedScreenCapture::settleStreams(Duration timeout) {
    bool settled = true;
    for (const auto& weak : state_.streams_) {
        if (const auto feed = weak.lock()) {
            settled = feed->thread->waitForTurns(timeout) && settled;
        }
    }
    return settled;
}

std::size_t SimulatedScreenCapture::runningStreamCount() {
    std::erase_if(state_.streams_,
                  [](const std::weak_ptr<StreamFeed>& weak) { return weak.expired(); });
    return state_.streams_.size();
}

} // namespace vorlane::platform
