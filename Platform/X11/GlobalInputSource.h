// Input anywhere on the desktop, as the UI kit's global monitors need it: raw key, button and
// motion events of the whole X server (XInput 2), read on a connection and a thread of their
// own and handed to the main thread. Events bound for this process's own windows are left out:
// the local monitors see those, so nothing reaches a handler twice.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/X11/ReaderWake.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vorlane::platform {
class Executor;
}

namespace vorlane::platform::x11 {

class XcbConnection;
class XcbRawInput;

struct GlobalInputEvent {
    enum class Kind { keyDown, keyUp, buttonDown, buttonUp, motion };
    Kind kind = Kind::keyDown;
    // The X key code or button number; 0 for motion.
    std::uint32_t detail = 0;
    // Server time in milliseconds.
    std::uint32_t time = 0;
    // The pointer in window-server coordinates (origin top left) for button and motion events.
    std::optional<Point> location;
    // The window the event went to: the focus for keys, the deepest window under the pointer
    // otherwise; 0 when unknown.
    std::uint32_t window = 0;

    bool operator==(const GlobalInputEvent&) const = default;
};

// What a global monitor subscribes to; main thread only.
class GlobalInputSource {
public:
    virtual ~GlobalInputSource() = default;
    // Calls `handler` on the main thread for every event until the token is disposed.
    virtual std::shared_ptr<Disposable>
    subscribe(std::function<void(const GlobalInputEvent&)> handler) = 0;
};

class X11GlobalInputSource final : public GlobalInputSource,
                                   public std::enable_shared_from_this<X11GlobalInputSource> {
public:
    // Over a connection of its own (DISPLAY when null), opened by the first subscription, which
    // starts the reader too: no start-up waits for either, and a program that never subscribes
    // opens neither. Where the display cannot be reached then or has no XInput 2 no event comes,
    // and the debug log says why. Events are posted to `executor`.
    static std::shared_ptr<X11GlobalInputSource> start(Executor& executor,
                                                       const char* displayName = nullptr);
    // Stops the reader and waits for it (at most one read interval).
    ~X11GlobalInputSource() override;
    X11GlobalInputSource(const X11GlobalInputSource&) = delete;
    X11GlobalInputSource& operator=(const X11GlobalInputSource&) = delete;

    std::shared_ptr<Disposable>
    subscribe(std::function<void(const GlobalInputEvent&)> handler) override;

private:
    X11GlobalInputSource(Executor& executor, std::optional<std::string> displayName);
    // Opens the connection and starts the reader, the first time it is called.
    void open();
    void read(std::weak_ptr<X11GlobalInputSource> self);
    void dispatch(const GlobalInputEvent& event);

    Executor* executor_;
    const std::optional<std::string> displayName_;
    // Main thread only.
    bool openTried_ = false;
    // Used by the reader thread only, once started.
    std::unique_ptr<XcbConnection> connection_;
    // Its raw events and questions, over connection_.
    std::unique_ptr<XcbRawInput> rawInput_;
    std::int32_t ownPid_ = 0;
    std::atomic<bool> stopping_{false};
    ReaderWake wake_;
    std::thread reader_;
    // Main thread only.
    std::map<std::uint64_t, std::function<void(const GlobalInputEvent&)>> handlers_;
    std::uint64_t nextHandler_ = 1;
};

} // namespace vorlane::platform::x11
