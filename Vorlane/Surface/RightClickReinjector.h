// Hands every right-button press this program receives to a handler, and can turn right-button
// presses sent to other programs into a press on the bar panel inside this program.
#pragma once

#include "Platform/Lifetime/Disposable.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vorlane {

// Main thread only. Holds the panel weakly; releasing it removes the local monitor, then the
// global one.
class RightClickReinjector final : public std::enable_shared_from_this<RightClickReinjector> {
public:
    using Handler = std::function<void(const platform::Event&)>;

    // A local monitor gives every right-button press to the handler and passes it on. With
    // `automationReinjection`, a global monitor also reposts each press another program gets
    // as a press on the panel, at the front of this program's queue; the local monitor then
    // sees it like any other (the global monitor never sees our own queue, so nothing is
    // reposted twice).
    static std::shared_ptr<RightClickReinjector> make(std::weak_ptr<platform::Panel> panel,
                                                      bool automationReinjection, Handler handler);
    ~RightClickReinjector();
    RightClickReinjector(const RightClickReinjector&) = delete;
    RightClickReinjector& operator=(const RightClickReinjector&) = delete;

    bool reinjectsGlobalPresses() const { return globalMonitor_ != nullptr; }

    // Builds a press as another program would have got it (window 0, these flags), runs the
    // repost step on it as the global monitor would, and returns it.
    std::optional<platform::Event> simulateGlobalRightClick(std::uint64_t modifierFlags);

private:
    RightClickReinjector(std::weak_ptr<platform::Panel> panel, Handler handler)
        : panel_(std::move(panel)), handler_(std::move(handler)) {}
    void repost(const platform::Event& observed);

    std::weak_ptr<platform::Panel> panel_;
    Handler handler_;
    std::shared_ptr<platform::Disposable> localMonitor_;
    std::shared_ptr<platform::Disposable> globalMonitor_;
};

} // namespace vorlane
