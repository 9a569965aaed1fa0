// The StatusNotifierItem watcher ("org.kde.StatusNotifierWatcher" at "/StatusNotifierWatcher") kept
// on a session bus whose desktop runs none, as a plain window manager's session does: without one
// an application has nobody to register its items with, and the status items stay empty. It takes
// the name only while nobody holds it and lets a desktop's own watcher take it over; it keeps the
// items registered with it in registration order, drops those of an application that leaves the
// bus, and announces both with the watcher's signals. It also says a host is registered, since
// whoever keeps it reads the items.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vorlane::platform {

// The connection is made without blocking, in the thread-default GLib main context of the thread
// that creates the watcher (the bar's main thread, whose event loop runs that context), and every
// request is answered there: a reader of the items on that same thread must not block on the bus
// waiting for the answer.
class FallbackStatusNotifierWatcher final {
public:
    static constexpr const char* kName = "org.kde.StatusNotifierWatcher";

    // An empty address is the user's session bus.
    explicit FallbackStatusNotifierWatcher(const std::string& busAddress);
    ~FallbackStatusNotifierWatcher();
    FallbackStatusNotifierWatcher(const FallbackStatusNotifierWatcher&) = delete;
    FallbackStatusNotifierWatcher& operator=(const FallbackStatusNotifierWatcher&) = delete;

    // Whether it holds the watcher's name now.
    bool ownsName() const;
    // The items registered with it, as it lists them on the bus ("<bus name><object path>").
    std::vector<std::string> registeredItems() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace vorlane::platform
