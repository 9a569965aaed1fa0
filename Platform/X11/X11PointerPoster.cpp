// Pointer events posted through XTEST.
#include "Platform/X11/X11PointerPoster.h"

#include "Platform/Crypto/Sha256.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/DescriptorWatch.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/X11/AccessibilityBus.h"
#include "Platform/X11/WindowPropertyDecoding.h"
#include "Platform/X11/X11MenuBarAccess.h"
#include "Platform/X11/X11Monitors.h"
#include "Platform/X11/X11WindowStream.h"
#include "Platform/X11/XSettings.h"
#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbPointer.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

namespace vorlane::platform::x11 {

namespace {

// Posts one event through XTEST on `connection`: a button event lands where the pointer is, so it
// is taken there first. False for a point that is not finite or beyond X's 16-bit coordinates.
bool postThrough(XcbConnection& connection, PostedPointerEvent event, Point at) {
    // Rounding comes before the range test, so 32767.4 becomes 32767 and passes, while 32767.5
    // becomes 32768 and is refused. The finite test has to come first: NaN compares false with
    // both limits and would reach the cast, which is undefined for a value the type cannot hold.
    const auto coordinate = [](double value) -> std::optional<std::int16_t> {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        const double whole = std::round(value);
        if (whole < std::numeric_limits<std::int16_t>::min() ||
            whole > std::numeric_limits<std::int16_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int16_t>(whole);
    };
    const auto x = coordinate(at.x);
    const auto y = coordinate(at.y);
    XcbPointer pointer(connection);
    // Both coordinates are tested before they are dereferenced, and a failed motion returns here,
    // so a button is not pressed wherever the pointer happened to be.
    if (!x || !y || !pointer.fakePointerMotion(*x, *y)) {
        return false;
    }
    if (event == PostedPointerEvent::moved) {
        return true;
    }
    const bool left = event == PostedPointerEvent::leftDown || event == PostedPointerEvent::leftUp;
    const bool press =
        event == PostedPointerEvent::leftDown || event == PostedPointerEvent::rightDown;
    // X numbers the left button 1 and the right one 3. An event that is neither a left one nor
    // rightDown ends here as a release of button 3, so a new kind of event needs its own branch
    // above.
    return pointer.fakePointerButton(left ? 1 : 3, press);
}

// Holds the lock for the whole of postThrough, so another thread's motion through this object
// cannot slip between the motion and the button of one event. It has its own connection because
// the cache's is used without a lock, on the main thread.
class X11ThreadedPointerPoster final : public ThreadedPointerEventPoster {
public:
    // The connection must not be null, as the methods dereference it unchecked; threadedPoster()
    // constructs this only after a successful open.
    explicit X11ThreadedPointerPoster(std::unique_ptr<XcbConnection> connection)
        : connection_(std::move(connection)) {}

    bool post(PostedPointerEvent event, Point at) override {
        const std::lock_guard lock(mutex_);
        return postThrough(*connection_, event, at);
    }

    std::optional<Point> pointerLocation() override {
        const std::lock_guard lock(mutex_);
        return XcbPointer(*connection_).pointerLocation();
    }

private:
    std::mutex mutex_;
    std::unique_ptr<XcbConnection> connection_;
};

} // namespace

X11PointerPoster::X11PointerPoster(X11DesktopCache& cache) : cache_(cache) {}

bool X11PointerPoster::post(PostedPointerEvent event, Point at) {
    assertMainThread("X11Desktop.post");
    return postThrough(*cache_.connection_, event, at);
}

std::shared_ptr<ThreadedPointerEventPoster> X11PointerPoster::threadedPoster() {
    assertMainThread("X11Desktop.threadedPoster");
    // A failed open leaves the member null, so the next call tries again; after a success every
    // caller shares the one poster and its lock.
    if (!threadedPoster_) {
        if (auto connection =
                XcbConnection::open(cache_.displayName_ ? cache_.displayName_->c_str() : nullptr)) {
            threadedPoster_ = std::make_shared<X11ThreadedPointerPoster>(std::move(connection));
        }
    }
    return threadedPoster_;
}

bool X11PointerPoster::pointerButtonHeld() const {
    return XcbPointer(*cache_.connection_).pointerButtonHeld();
}

} // namespace vorlane::platform::x11
