// Pictures of the screen beyond one still of one window: the displays there are, a strip of a
// display with one application's windows left out, and live streams of a window, whose frames
// are taken and converted off the main thread and handed on through a sink, the one thing that
// thread shares with the main thread.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Task.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::platform {

// Where a stream's converted frames go. The delivery is read under the lock and called after it
// is released, so a frame read just before silence() may still be handed on: whoever receives
// it checks on its own side that the stream still runs.
class FrameSink {
public:
    using Delivery = std::function<void(CapturedImage)>;

    explicit FrameSink(Delivery deliver);

    // On the stream's thread: hands the frame on, or drops it once the sink was silenced.
    void offer(CapturedImage frame);
    // From now on every frame offered is dropped. Any thread.
    void silence();

private:
    std::mutex lock_;
    std::shared_ptr<const Delivery> deliver_;
};

struct WindowStreamSettings {
    // The largest frame in pixels; a larger window is shrunk to fit, its proportions kept.
    int width = 1;
    int height = 1;
    // Frames are taken at most this often.
    int framesPerSecond = 1;

    bool operator==(const WindowStreamSettings&) const = default;
};

// A running stream of one window. Destroying it stops the capture and waits for its thread.
class WindowStream {
public:
    virtual ~WindowStream() = default;

    // Asks the thread to end after the frame it is taking, if any; returns at once.
    virtual void requestStop() = 0;
    // Whether the thread has ended, so that destroying the stream costs no wait.
    virtual bool hasEnded() const = 0;
};

struct CaptureDisplay {
    // The backend's number of the display, unique while it is attached.
    std::uint32_t number = 0;
    // In points.
    int width = 0;
    int height = 0;

    bool operator==(const CaptureDisplay&) const = default;
};

struct StripRequest {
    std::uint32_t display = 0;
    // In the display's own points, origin at its top left, y growing downwards; on the display.
    Rect area;
    // The size of the picture wanted, in pixels.
    int pixelWidth = 1;
    int pixelHeight = 1;
    // The application (by bundle identifier) whose windows are left out, except the windows
    // named in `keptWindows`. Without one, or when no running application has it, nothing is
    // left out.
    std::optional<std::string> excludedApplication;
    std::vector<std::uint32_t> keptWindows;

    bool operator==(const StripRequest&) const = default;
};

// Main thread only; nothing throws.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    // The displays that can be captured; absent when the desktop cannot tell.
    virtual Task<std::optional<std::vector<CaptureDisplay>>> displays() = 0;
    // The strip's picture at the asked pixel size; absent when the capture failed.
    virtual Task<std::optional<CapturedImage>> captureStrip(StripRequest request) = 0;

    // Starts taking frames of the window, found whether it is on screen or not, and offering
    // them to `sink` from a thread other than the main one (which may serve other streams too).
    // Null when the window is not found or the stream cannot start. A stream whose window goes away
    // just stops producing frames.
    virtual std::unique_ptr<WindowStream> startWindowStream(std::uint32_t windowNumber,
                                                            WindowStreamSettings settings,
                                                            std::shared_ptr<FrameSink> sink) = 0;
};

// A stream's thread: it runs `turn` once per turn until asked to stop. A turn comes once
// `interval` has passed since the last one began, or at once when nudged; without an interval
// only nudges bring turns.
class StreamThread final : public WindowStream {
public:
    StreamThread(std::optional<Duration> interval, std::function<void()> turn);
    ~StreamThread() override;
    StreamThread(const StreamThread&) = delete;
    StreamThread& operator=(const StreamThread&) = delete;

    void requestStop() override;
    bool hasEnded() const override;

    // Asks for one more turn now.
    void nudge();
    // Waits at most `timeout` until every turn nudged so far has run, or the thread ended;
    // whether that happened.
    bool waitForTurns(Duration timeout);

private:
    void run();

    std::optional<Duration> interval_;
    std::function<void()> turn_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::uint64_t nudged_ = 0;
    std::uint64_t served_ = 0;
    bool stopping_ = false;
    bool ended_ = false;
    std::thread thread_;
};

} // namespace vorlane::platform
