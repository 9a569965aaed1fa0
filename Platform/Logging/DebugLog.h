// Diagnostic lines for developers: written to the system log only when VORLANE_DEBUG is present
// in the environment, so a normal run stays silent.
#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vorlane::platform {

// Receives one finished line, prefix included ("[vorlane] ..."). An empty sink means the system
// log: syslog(3) at LOG_DEBUG under the ident "vorlane".
using DebugLogSink = std::function<void(std::string_view line)>;

// True when VORLANE_DEBUG is present (any value, the empty one included). The environment is
// read once, on first use, and the answer kept for the life of the process.
bool debugLogEnabled();

// True when VORLANE_SETTLE_TRACE is present (any value); read once like debugLogEnabled.
bool settleTraceEnabled();

// Writes "[vorlane] " followed by the message to the sink when debug logging is enabled, and
// does nothing otherwise. Safe from any thread; the sink is called outside any lock.
void debugLog(std::string_view message);

// Writes "[vorlane][settle] " followed by the message to the same sink when settle tracing is
// enabled, and does nothing otherwise.
void settleTraceLog(std::string_view message);

// A message that costs something to put together is handed over as a function that builds it:
// it is called only when the switch is on, so a normal run never assembles the text.
template <typename Build>
requires std::is_invocable_v<Build&>
void debugLog(Build&& build) {
    if (debugLogEnabled()) {
        const auto message = build();
        debugLog(std::string_view(message));
    }
}

template <typename Build>
requires std::is_invocable_v<Build&>
void settleTraceLog(Build&& build) {
    if (settleTraceEnabled()) {
        const auto message = build();
        settleTraceLog(std::string_view(message));
    }
}

// Replaces the sink and returns the previous one (empty when it was the system log). Tests use
// this to see the lines; passing an empty sink restores the system log.
DebugLogSink setDebugLogSink(DebugLogSink sink);

// Forgets the answers read from the environment so the next question reads it again. Only tests
// change the environment of a running process.
void rereadLoggingEnvironment();

} // namespace vorlane::platform
