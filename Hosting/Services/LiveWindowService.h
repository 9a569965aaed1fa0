// The window service over the live desktop: the windows of the current Space as the world model
// knows them (those of the Space being switched to while a switch runs), the focused window,
// capture tokens for previews, and minimize, close and raise on other applications' windows.
// Raise is the only verb that crosses Spaces: it asks the Space service to switch first.
#pragma once

#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Services/MinimizedWindowLedger.h"
#include "Hosting/Services/WindowControl.h"
#include "Hosting/World/WorldModel.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The window records of model windows, in their order: the model's title, else the element's
// "AXTitle"; with `requireTitle` (the desktop reports names) a window still untitled is left
// out. Never full screen; minimized as the ledger says (not minimized without a ledger).
std::vector<WindowInfo> windowInfos(const std::vector<WindowEntity>& entities, bool requireTitle,
                                    const LiveDesktop& live, const MinimizedWindowLedger* ledger);

// Main thread only; nothing fails: without the Accessibility grant the lists are empty and the
// verbs do nothing. Made through create(): its verbs keep it alive while they run.
class LiveWindowService final : public WindowService,
                                public std::enable_shared_from_this<LiveWindowService> {
public:
    // `spaces` may be null (no Space switching); `ledger` may be null (nothing minimized).
    static std::shared_ptr<LiveWindowService>
    create(std::shared_ptr<const GrantPreflightReading> grants, std::shared_ptr<WorldModel> model,
           std::shared_ptr<SpaceService> spaces, LiveDesktop live,
           std::shared_ptr<MinimizedWindowLedger> ledger);

    std::vector<WindowInfo> currentWindows() const override;
    std::vector<ItemIdentity> focusOrder() const override;
    platform::Task<std::optional<std::string>> captureToken(ItemIdentity window) override;
    platform::Task<void> minimize(ItemIdentity window) override;
    platform::Task<void> close(ItemIdentity window) override;
    platform::Task<void> raise(ItemIdentity window) override;
    // The window server's answer for a window the model holds; true where it cannot tell.
    bool takesFocus(const ItemIdentity& window) const override;
    // These six change nothing on this desktop.
    platform::Task<void> hide(ItemIdentity window) override;
    platform::Task<void> reveal(ItemIdentity window) override;
    platform::Task<void> move(ItemIdentity window, platform::Point origin) override;
    platform::Task<void> resize(ItemIdentity window, platform::Size size) override;
    platform::Task<void> arrange(ItemIdentity window, platform::Rect frame) override;
    platform::Task<void> newWindow(ItemIdentity window) override;

private:
    LiveWindowService(std::shared_ptr<const GrantPreflightReading> grants,
                      std::shared_ptr<WorldModel> model, std::shared_ptr<SpaceService> spaces,
                      LiveDesktop live, std::shared_ptr<MinimizedWindowLedger> ledger);

    bool granted(GrantKind kind) const { return grants_->isGranted(kind); }
    // The Space a switch is heading to, when the Space service reports one that differs from
    // the physical Space's home.
    std::optional<std::string> switchingTo(const std::optional<std::string>& physical) const;
    // The number of the window a token names, when the model holds a window of that number
    // under that owner; none otherwise.
    std::optional<std::uint32_t> knownWindow(std::string_view token) const;
    enum class WindowVerb { minimize, close };
    // Neither suspends, so the coroutines that call it need not hold the service.
    void act(const ItemIdentity& window, WindowVerb verb);

    static platform::Task<std::optional<std::string>>
    capture(std::shared_ptr<LiveWindowService> self, ItemIdentity window);

    std::shared_ptr<const GrantPreflightReading> grants_;
    std::shared_ptr<WorldModel> model_;
    std::shared_ptr<SpaceService> spaces_;
    LiveDesktop live_;
    std::shared_ptr<MinimizedWindowLedger> ledger_;
    WindowControl control_;
};

} // namespace vorlane
