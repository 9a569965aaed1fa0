// What the window-capture probes build on: the collector that keeps the first frame of one of
// our capture streams, the one-line sum of a captured picture, and the windows a capture never
// takes as a candidate (the desktop's own furniture, by window type, and our own program).
#pragma once

#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Desktop/WindowCapture.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace vorlane::probes {

// Holds the first usable frame a stream offers; later frames are dropped. The stream's thread
// offers, the probe reads from the main thread.
class FrameCollector final : public std::enable_shared_from_this<FrameCollector> {
public:
    static std::shared_ptr<FrameCollector> make();

    // A sink to start a stream with; it holds the collector weakly, so a frame offered after
    // the collector went is dropped.
    std::shared_ptr<platform::FrameSink> sink();

    // Any thread. A frame with no pixels, or whose bytes do not match its size, is no frame:
    // the collector goes on waiting. Once one is held, each further offer costs one atomic
    // read; two frames racing past it are settled under the lock, the first one stored wins.
    void offer(platform::CapturedImage frame);

    // Any thread: the frame held, read under the lock.
    std::optional<platform::CapturedImage> image() const;
    bool holdsFrame() const { return held_.load(std::memory_order_acquire); }

private:
    FrameCollector() = default;

    std::atomic<bool> held_{false};
    mutable std::mutex lock_;
    std::optional<platform::CapturedImage> image_;
};

// One line summing up a captured picture.
struct CaptureMeasure {
    std::int64_t width = 0;  // pixels
    std::int64_t height = 0; // pixels
    double alpha = 0;
    double variance = 0;
    std::int64_t distinct = 0;

    // "<width>x<height> alpha=<3 decimals> variance=<1 decimal> distinct=<count>", without
    // locale.
    std::string text() const;

    bool operator==(const CaptureMeasure&) const = default;
};

// The window types (EWMH's names, lower case: "dock", "desktop", "notification", "splash",
// "toolbar", "menu", "dropdown_menu", "popup_menu") and the owner name ("Vorlane") whose windows
// a capture probe never takes as its candidate. Built once; safe from any thread.
const std::set<std::string>& systemWindowOwners();

} // namespace vorlane::probes
