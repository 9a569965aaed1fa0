// The live window streams as the hover tower starts and stops them. A start may answer on a
// later turn, so a tower reopened or dismissed meanwhile lets go of a stream it no longer shows.
#pragma once

#include "Hosting/Capture/LiveWindowStreamer.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <memory>

namespace vorlane {

// Main thread only.
class TowerLiveStreams {
public:
    virtual ~TowerLiveStreams() = default;

    // A stream of the window at most `targetSize` pixels large and `fps` frames a second whose
    // frames go to `onFrame` on the main thread; null when the window cannot be streamed.
    virtual platform::Task<std::shared_ptr<LiveStreamHandle>>
    start(std::uint32_t windowNumber, platform::Size targetSize, int fps,
          LiveWindowStreamer::FrameHandler onFrame) = 0;
    virtual void stop(const LiveStreamHandle& handle) = 0;
    virtual void stopAll() = 0;
};

// The streamer's own streams, started at once; never null.
std::shared_ptr<TowerLiveStreams> towerLiveStreams(std::shared_ptr<LiveWindowStreamer> streamer);

} // namespace vorlane
