// Live pictures of single windows for hover towers: each stream's frames are taken and shrunk
// off the main thread (on the desktop's own stream thread) and handed to the main thread, where a
// frame without content is replaced by the stream's last one that had some, so a preview never
// turns empty once it has shown something. Also one still frame taken through a short stream.
#pragma once

#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Names one started stream; it stays harmless to use after its stream was stopped.
class LiveStreamHandle final {
public:
    LiveStreamHandle();
    const std::string& id() const { return id_; }

private:
    const std::string id_;
};

// Main thread only. Made through create(): a stream's frames reach it only while it lives.
class LiveWindowStreamer final : public std::enable_shared_from_this<LiveWindowStreamer> {
public:
    using Frame = std::shared_ptr<const platform::CapturedImage>;
    using FrameHandler = std::function<void(Frame)>;

    // Frames cross to `executor`, which must outlive the streamer.
    static std::shared_ptr<LiveWindowStreamer>
    create(std::shared_ptr<platform::ScreenCapture> capture, platform::Executor& executor);
    // Stops every stream and waits for their threads: no capture runs on, and no frame reaches
    // a handler afterwards.
    ~LiveWindowStreamer();
    LiveWindowStreamer(const LiveWindowStreamer&) = delete;
    LiveWindowStreamer& operator=(const LiveWindowStreamer&) = delete;

    // Streams the window at most `targetSize` pixels large (each side cut to a whole number,
    // at least 1) and `fps` frames a second (at least 1), calling `onFrame` on the main thread
    // with each frame that has content, or the last such frame again for one without. Null
    // when the window is not found or the stream cannot start.
    std::shared_ptr<LiveStreamHandle> start(std::uint32_t windowNumber, platform::Size targetSize,
                                            int fps, FrameHandler onFrame);
    // Silences the stream at once (a frame already on its way is dropped) and ends its capture
    // shortly after, without waiting. A handle not started here, or already stopped, does
    // nothing.
    void stop(const LiveStreamHandle& handle);
    // stop() for every stream.
    void stopAll();

    // The first frame with content of a short stream at 8 frames a second, waited for at most
    // 2 seconds of the executor's time; null when none came or the stream could not start. The
    // stream is stopped either way.
    platform::Task<Frame> captureSingleFrame(std::uint32_t windowNumber, platform::Size targetSize);

    // Streams started and not stopped.
    std::size_t streamCount() const { return streams_.size(); }
    // Streams stopped whose thread has not been seen to end yet.
    std::size_t windingDownCount() const { return windingDown_.size(); }

private:
    struct ActiveStream {
        std::shared_ptr<platform::FrameSink> sink;
        std::unique_ptr<platform::WindowStream> stream;
        Frame lastGood;
    };

    LiveWindowStreamer(std::shared_ptr<platform::ScreenCapture> capture,
                       platform::Executor& executor);

    static void deliver(const std::weak_ptr<LiveWindowStreamer>& streamer, const std::string& id,
                        const FrameHandler& onFrame, platform::CapturedImage image);
    static platform::Task<Frame> singleFrame(std::weak_ptr<LiveWindowStreamer> streamer,
                                             platform::Executor* executor,
                                             std::uint32_t windowNumber, platform::Size targetSize);
    void windDown(ActiveStream stream);
    // Lets go of the stopped streams whose thread has ended.
    void reap();

    std::shared_ptr<platform::ScreenCapture> capture_;
    platform::Executor& executor_;
    std::map<std::string, ActiveStream> streams_;
    std::vector<std::unique_ptr<platform::WindowStream>> windingDown_;
};

} // namespace vorlane
