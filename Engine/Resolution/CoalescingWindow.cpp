#include "Engine/Resolution/CoalescingWindow.h"

#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Scheduling/MainThread.h"

#include <optional>
#include <utility>

namespace vorlane {

platform::Task<void> CoalescingWindow::closeWindow() {
    platform::assertMainThread("CoalescingWindow.closeWindow");
    return flush(host_.lock());
}

platform::Task<void> CoalescingWindow::flush(std::shared_ptr<ResolutionHost> held) {
    // Held by a local, which goes when the body ends; a parameter would live as long as the task
    // object, which its caller may keep well past the flush.
    const std::shared_ptr<ResolutionHost> host = std::move(held);
    if (!host) {
        co_return;
    }
    auto [signals, decorations] = host->takePending();
    if (signals.empty() && decorations.empty()) {
        co_return;
    }
    // Which decorations changed does not matter: finishing recomputes every decorated look.
    if (!signals.empty()) {
        co_await host->poll(std::move(signals));
    }
    (void)host->finish();
}

} // namespace vorlane
