// Turns the source signals and decoration invalidations noted since the last close into one
// flush: a pass over the signalled sources only, or, when only decorations changed, one layout
// and decoration run without polling.
#pragma once

#include "Platform/Scheduling/Task.h"

#include <memory>

namespace vorlane {

class ResolutionHost;

// Has no timer of its own: a flush happens exactly when its owner closes the window. Main thread
// only. Owned by its host, which it observes weakly.
class CoalescingWindow final {
public:
    CoalescingWindow() = default;
    CoalescingWindow(const CoalescingWindow&) = delete;
    CoalescingWindow& operator=(const CoalescingWindow&) = delete;

    // Does nothing without a host or with nothing pending. The pending sets are emptied before
    // the first poll is awaited, so an overlapping close finds only what arrived since.
    platform::Task<void> closeWindow();

private:
    friend class ResolutionHost;

    // The body of closeWindow(): holds the host, so a flush already running keeps it alive until
    // it ends, and never touches the window.
    static platform::Task<void> flush(std::shared_ptr<ResolutionHost> host);

    std::weak_ptr<ResolutionHost> host_;
};

} // namespace vorlane
