// The desktop's launcher-entry convention on a session bus: applications send the signal
// "Update" of "com.canonical.Unity.LauncherEntry" with their desktop-file URI
// ("application://<desktop-file id>") and properties ("count", a number, and "count-visible", a
// boolean). The listener only listens: it makes no call a hung peer could hold, and tells when a
// sender leaves the bus.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlane::platform {

// What one update carries; a property it leaves out is absent.
struct LauncherEntryUpdate {
    std::optional<std::int64_t> count;
    std::optional<bool> countVisible;
};

// One "Update" signal's body: the application URI and what the properties carry ("count" as any
// integer type that fits 64 signed bits, "count-visible" as a boolean; other keys and types are
// passed over).
struct LauncherEntrySignal {
    std::string appURI;
    LauncherEntryUpdate update;
};
// The body read from its serialized form (D-Bus's "(sa{sv})", little-endian), as the bus hands
// it over from any client; absent for bytes that are no such body.
std::optional<LauncherEntrySignal> readLauncherEntrySignal(std::span<const std::uint8_t> body);

struct LauncherEntryHandlers {
    // The sender's unique bus name, the application URI and what the update carries.
    std::function<void(const std::string& sender, std::string_view appURI,
                       const LauncherEntryUpdate& update)>
        update;
    // A unique bus name that left the bus.
    std::function<void(const std::string& sender)> senderLeft;
};

// The connection is made without blocking, in the thread-default GLib main context of the thread
// that creates the listener (the bar's main thread, whose event loop runs that context); the
// handlers are called there too, never after the listener is gone.
class LauncherEntryListener final {
public:
    // An empty address is the user's session bus.
    LauncherEntryListener(const std::string& busAddress, LauncherEntryHandlers handlers);
    ~LauncherEntryListener();
    LauncherEntryListener(const LauncherEntryListener&) = delete;
    LauncherEntryListener& operator=(const LauncherEntryListener&) = delete;

    // Whether the listener is connected and listening.
    bool isListening() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace vorlane::platform
