// What the web canvas tests share: the engine readied before the one application object, waits
// for the engine bounded by a time limit, and a loopback listener that counts who reached it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace vorlane::platform {
class WebCanvasView;
}

namespace vorlane::platform::testing {

// Runs the event loop until `condition` holds or `limit` has passed; whether it held.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// Where the media canvas's framed video is in its clip, in seconds; none while it cannot be
// read within 5 s.
std::optional<double> playheadOf(WebCanvasView& view);

// A TCP listener on 127.0.0.1 at a port of the system's choosing, counting the connections
// that reached it.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }
    // Takes every connection waiting and answers how many were taken so far.
    int connections();

private:
    int socket_ = -1;
    int port_ = 0;
    int accepted_ = 0;
};

} // namespace vorlane::platform::testing
