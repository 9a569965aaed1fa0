// The live streams of X11 windows: one thread with one connection of its own serves every stream
// of the desktop. Each turn it reads the composite pictures of the windows whose frame interval
// has passed, shrinks each to its stream's size and offers it to the stream's sink. The main
// connection is never touched from that thread. The thread and its connection exist only while
// some stream runs, so a desktop streaming nothing holds neither, and a tower of hundreds of
// windows costs the X server one client and the bar one thread however many it streams.
#pragma once

#include "Platform/Desktop/ScreenCapture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::platform::x11 {

class DoubtedWindows;

// Main thread only (its streams may be stopped and destroyed on any thread).
class X11StreamHub final {
public:
    // The connection opens on the hub's thread: a display that cannot be reached gives streams
    // without frames. The desktop's connection redirects the windows; while `doubted` holds a
    // frame, its picture may hold other windows' pixels, and its stream gives no frame of it.
    X11StreamHub(std::optional<std::string> displayName,
                 std::shared_ptr<const DoubtedWindows> doubted);
    // Ends the thread, once the turn it is taking is done; streams still held give no frames.
    ~X11StreamHub();
    X11StreamHub(const X11StreamHub&) = delete;
    X11StreamHub& operator=(const X11StreamHub&) = delete;

    // `frame` is the top-level window the window manager put `window` in (the window itself
    // when it was not reparented); frames show the window's own area. The first frame is taken
    // at once.
    std::unique_ptr<WindowStream> start(std::uint32_t frame, std::uint32_t window,
                                        WindowStreamSettings settings,
                                        std::shared_ptr<FrameSink> sink);

    // Streams that run (started and not stopped).
    std::size_t streamCount() const;
    // Whether the thread (and with it the connection) is there.
    bool threadRuns() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace vorlane::platform::x11
