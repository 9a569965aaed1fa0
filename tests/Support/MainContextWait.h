// Turning GLib's main context in a test until something holds, driven by the events it waits
// for, never by sleeping; it gives up after a bounded time rather than hang.
#pragma once

#include <glib.h>

namespace vorlane::test_support {

template <class Done> bool waitForMainContext(Done done, guint seconds = 5) {
    bool timedOut = false;
    const guint guard = g_timeout_add_seconds(
        seconds,
        [](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    while (!done() && !timedOut) {
        g_main_context_iteration(nullptr, TRUE);
    }
    if (!timedOut) {
        g_source_remove(guard);
    }
    return done();
}

// Handles what is ready in the main context now, without waiting.
inline void drainMainContext() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

} // namespace vorlane::test_support
