// An application's side of the launcher-entry convention, as the bar meets it on the user's
// session bus: a connection of its own that sends "Update" signals of
// "com.canonical.Unity.LauncherEntry" for a desktop entry, stays on the bus between them, and
// leaves it when asked (or when it goes). GIO stays inside the .cpp file, away from Qt's macros.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vorlane::test_support {

class LauncherEntrySender {
public:
    // Connects to the session bus (DBUS_SESSION_BUS_ADDRESS); connected() tells whether it could.
    LauncherEntrySender();
    ~LauncherEntrySender();
    LauncherEntrySender(const LauncherEntrySender&) = delete;
    LauncherEntrySender& operator=(const LauncherEntrySender&) = delete;

    bool connected() const;
    // Sends the count and its visibility for "application://" followed by `desktopFileID`, and
    // waits until the signal has left for the bus; whether it was sent.
    bool send(const std::string& desktopFileID, std::int64_t count, bool visible);
    // Closes the connection: the bus tells everyone that its name left.
    void leave();

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

} // namespace vorlane::test_support
