#include "Engine/Resolution/CoalescingWindow.h"

#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Scheduling/MainThread.h"

#include <optional>
#include <utility>

namespace vorlane {

platform::Task<void> CoalescingWindow::closeWindow() {
    platform::assertMainThread("CoalescingWindow.closeWindow");
    const auto host = host_.lock();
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
