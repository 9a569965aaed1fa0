// A session bus of a test's own (dbus-daemon started by the test, never the user's bus), and a
// bounded wait on a GLib context for what the bus delivers.
#pragma once

#include <gio/gio.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlane::test_support {

// A session bus of the test's own, ended with the test.
class PrivateBus {
public:
    PrivateBus() {
        gchar* argv[] = {const_cast<gchar*>("dbus-daemon"), const_cast<gchar*>("--session"),
                         const_cast<gchar*>("--nofork"), const_cast<gchar*>("--print-address=1"),
                         nullptr};
        gint out = -1;
        GError* error = nullptr;
        if (!g_spawn_async_with_pipes(
                nullptr, argv, nullptr,
                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                nullptr, &pid_, nullptr, &out, nullptr, &error)) {
            if (error != nullptr) {
                g_error_free(error);
            }
            return;
        }
        // The daemon prints its address once it listens.
        char c = 0;
        while (::read(out, &c, 1) == 1 && c != '\n') {
            address_.push_back(c);
        }
        ::close(out);
    }
    ~PrivateBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& address() const { return address_; }

private:
    GPid pid_ = 0;
    std::string address_;
};

// Runs the test's GLib context until `done` or five seconds pass (the bound of a hung peer).
inline bool runUntil(GMainContext* context, const std::function<bool()>& done) {
    const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (!done()) {
        if (g_get_monotonic_time() > deadline) {
            return false;
        }
        g_main_context_iteration(context, FALSE);
        g_usleep(1000);
    }
    return true;
}

// A bus connection of the test's own, or null.
inline GDBusConnection* connectTo(const std::string& address) {
    return g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

} // namespace vorlane::test_support
