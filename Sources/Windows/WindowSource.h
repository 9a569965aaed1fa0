// The item source of the current Space's windows: one item per window the window service lists,
// then one per full-screen window whose home is the current Space.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Engine/Surface/InputBinding.h"
#include "Sources/Common/SourceRegistrationSlot.h"
#include "Sources/Windows/AppService.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only. Made through create() because its Space-change handler observes it weakly.
class WindowSource final : public ItemSource, public std::enable_shared_from_this<WindowSource> {
public:
    static constexpr std::string_view closeVerb = "app.vorlane.window.close";
    static constexpr std::string_view minimizeVerb = "app.vorlane.window.minimize";

    // Stores the four values; no subscription and no registration yet.
    static std::shared_ptr<WindowSource> create(std::string id,
                                                std::shared_ptr<WindowService> windows,
                                                std::shared_ptr<SpaceService> spaces,
                                                std::shared_ptr<AppService> apps);
    // Disposes the Space-change subscription and the registration it holds.
    ~WindowSource() override = default;
    WindowSource(const WindowSource&) = delete;
    WindowSource& operator=(const WindowSource&) = delete;

    std::string id() const override { return id_; }
    // The items of the current Space's windows, then of the full-screen windows whose home is the
    // current Space and which live on a Space of their own; without a current Space only the
    // former. Windows whose owner has no application identifier are left out. The order is
    // ignored.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;

    // Registers with the registry (its error propagates, nothing else changes), then replaces the
    // Space-change subscription by one that signals the registry with this source's identifier,
    // and the registration token by the new one, disposing the old ones.
    void registerIn(std::shared_ptr<SourceRegistration> registry);

    const std::shared_ptr<WindowService>& windows() const { return windows_; }
    const std::shared_ptr<SpaceService>& spaces() const { return spaces_; }
    const std::shared_ptr<AppService>& apps() const { return apps_; }
    bool hasSpaceChangeSubscription() const { return registration_.hasSubscription(); }
    bool hasRegistration() const { return registration_.hasRegistration(); }

    // A middle click, and an Option-click, on an item offering "activate" close its window.
    static std::vector<InputBinding> inputBindings();
    // "app:" and the bundle identifier.
    static std::string appTrait(std::string_view bundleID);
    // The text after "app:" of the first trait, in the set's order, that begins with it.
    static std::optional<std::string> bundleID(const TextSet& traits);

private:
    WindowSource(std::string id, std::shared_ptr<WindowService> windows,
                 std::shared_ptr<SpaceService> spaces, std::shared_ptr<AppService> apps);

    std::string id_;
    std::shared_ptr<WindowService> windows_;
    std::shared_ptr<SpaceService> spaces_;
    std::shared_ptr<AppService> apps_;
    SourceRegistrationSlot registration_;
    // Windows listed by earlier passes; read only by the planted fault that keeps a departed
    // window's item, which the desktop-switch check must catch.
    std::shared_ptr<std::vector<WindowInfo>> listedBefore_ =
        std::make_shared<std::vector<WindowInfo>>();
};

} // namespace vorlane
