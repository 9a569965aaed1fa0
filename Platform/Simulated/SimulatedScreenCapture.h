// The simulated desktop's screen pictures and window streams.
#pragma once

#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Simulated/SimulatedDesktopState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class SimulatedScreenCapture : public ScreenCapture {
public:
    explicit SimulatedScreenCapture(SimulatedDesktopState& state);

    // Every running stream takes one frame now: the picture its window has at this moment,
    // shrunk to fit the stream's size on the stream's own thread, and offered to its sink.
    // A stream whose window has no picture, or is gone, offers nothing.
    void advanceStreams();
    // Waits at most `timeout` until every running stream has taken the frames asked of it so
    // far; whether they all did. Tests wait for a frame with this instead of sleeping.
    bool settleStreams(Duration timeout);
    // Streams started and not yet destroyed.
    std::size_t runningStreamCount();
    // A desktop whose streams cannot start (the start is still recorded).
    void setStreamsAvailable(bool available) { state_.streamsAvailable_ = available; }
    // The displays screen capture lists; absent when it cannot tell. None at first.
    void setCaptureDisplays(std::optional<std::vector<CaptureDisplay>> displays) {
        state_.captureDisplays_ = std::move(displays);
    }
    // The picture every strip capture gives, whatever it asks; absent makes them fail.
    void setStripPicture(std::optional<CapturedImage> picture) {
        state_.stripPicture_ = std::move(picture);
    }
    // The picture a strip capture that leaves an application out gives, once set (absent makes
    // those fail); until then they give the picture above.
    void setStripPictureBeneath(std::optional<CapturedImage> picture) {
        state_.stripPictureBeneath_ = std::move(picture);
        state_.beneathScripted_ = true;
    }
    // Every strip asked for, in order.
    const std::vector<StripRequest>& stripRequests() const { return state_.stripRequests_; }
    void setDisplaysAsleep(bool asleep) { state_.displaysAsleep_ = asleep; }
    bool displaysAsleep() const { return state_.displaysAsleep_; }
    Task<std::optional<std::vector<CaptureDisplay>>> displays() override;
    Task<std::optional<CapturedImage>> captureStrip(StripRequest request) override;
    // Runs the stream on a thread of its own that takes a frame each time advanceStreams()
    // asks for one (never on its own).
    std::unique_ptr<WindowStream> startWindowStream(std::uint32_t windowNumber,
                                                    WindowStreamSettings settings,
                                                    std::shared_ptr<FrameSink> sink) override;

private:
    using StreamFeed = SimulatedDesktopState::StreamFeed;

    SimulatedDesktopState& state_;
};

} // namespace vorlane::platform
