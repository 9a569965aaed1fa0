// Whether an application answers at all, asked from a worker thread: a _NET_WM_PING to one of
// its windows, on a connection of the probe's own, waiting at most the time-out for the answer.
// An application without a window that answers pings cannot be asked this way and counts as
// answering, so it is never marked as hung for want of a way to ask. The connection is opened by
// the first probe, on the thread that asks, so no start-up waits for it.
#pragma once

#include "Platform/Desktop/Accessibility.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform::x11 {

class XcbConnection;

class PingProbe final : public ResponsivenessProbe {
public:
    // Over the display named (DISPLAY when null). While it cannot be reached no application can
    // be asked and each counts as answering; every probe tries to connect again.
    static std::shared_ptr<PingProbe> connect(const char* displayName = nullptr);
    ~PingProbe() override;
    PingProbe(const PingProbe&) = delete;
    PingProbe& operator=(const PingProbe&) = delete;

    // Thread-safe; calls are served one at a time.
    ResponsivenessAnswer probe(std::int32_t pid, Duration timeout) override;
    // One read of the window list for all of them, every ping sent at once, one wait.
    std::vector<ResponsivenessAnswer> probeAll(const std::vector<std::int32_t>& pids,
                                               Duration timeout) override;

private:
    explicit PingProbe(std::optional<std::string> displayName);
    // The connection, opened now when it is not yet; null when the display cannot be reached.
    // Called with the mutex held.
    XcbConnection* connection();

    std::mutex mutex_;
    const std::optional<std::string> displayName_;
    std::unique_ptr<XcbConnection> connection_;
    std::uint32_t nextToken_ = 1;
};

} // namespace vorlane::platform::x11
