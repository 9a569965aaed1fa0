// Debug log switches read once from the environment, and the replaceable sink behind debugLog.
#include "Platform/Logging/DebugLog.h"
#include "Platform/Logging/NoticeLog.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <syslog.h>
#include <utility>

namespace vorlane::platform {

namespace {

// Each switch is unknown until first asked, then on or off until rereadLoggingEnvironment.
enum : int { unknown = 0, off = 1, on = 2 };

std::atomic<int> debugSwitch{unknown};
std::atomic<int> settleSwitch{unknown};

bool readSwitch(std::atomic<int>& cached, const char* variable) {
    int state = cached.load(std::memory_order_acquire);
    if (state == unknown) {
        state = std::getenv(variable) != nullptr ? on : off;
        cached.store(state, std::memory_order_release);
    }
    return state == on;
}

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugLogSink& currentSink() {
    static DebugLogSink sink;
    return sink;
}

void writeToSystemLog(std::string_view line) {
    static std::once_flag opened;
    std::call_once(opened, [] { openlog("vorlane", LOG_PID, LOG_USER); });
    const std::string text(line);
    syslog(LOG_DEBUG, "%s", text.c_str());
}

// The finished line to the sink, else the system log; the sink is called outside the lock.
void writeLine(std::string_view prefix, std::string_view message) {
    std::string line(prefix);
    line.append(message);
    DebugLogSink sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(line);
    } else {
        writeToSystemLog(line);
    }
}

} // namespace

bool debugLogEnabled() {
    return readSwitch(debugSwitch, "VORLANE_DEBUG");
}

bool settleTraceEnabled() {
    return readSwitch(settleSwitch, "VORLANE_SETTLE_TRACE");
}

void debugLog(std::string_view message) {
    if (debugLogEnabled()) {
        writeLine("[vorlane] ", message);
    }
}

void noticeLog(std::string_view message) {
    writeLine("[vorlane] ", message);
}

void settleTraceLog(std::string_view message) {
    if (settleTraceEnabled()) {
        writeLine("[vorlane][settle] ", message);
    }
}

DebugLogSink setDebugLogSink(DebugLogSink sink) {
    std::lock_guard lock(sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}

void rereadLoggingEnvironment() {
    debugSwitch.store(unknown, std::memory_order_release);
    settleSwitch.store(unknown, std::memory_order_release);
}

} // namespace vorlane::platform
