// Window items of the current Space and of full-screen windows away from their home Space.
#include "Sources/Windows/WindowSource.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"

#include <algorithm>
#include <map>
#include <utility>

namespace vorlane {

namespace {

SourceItem windowItem(const WindowInfo& window, const std::optional<std::string>& iconToken,
                      CapabilitySet capabilities, TextSet traits) {
    ImageRef image =
        iconToken ? ImageRef::hostImage(*iconToken) : ImageRef::systemSymbol("macwindow");
    return SourceItem{"item.window." + window.identity.token,
                      window.identity,
                      Placement{std::string(primarySectionAffinity), ItemPlacement::end()},
                      RenderSpec::icon(std::move(image), window.title),
                      std::move(capabilities),
                      std::move(traits)};
}

// Switches to the window's own Space unless it is current already, then raises the window.
platform::Task<void> activateFullscreen(std::shared_ptr<SpaceService> spaces,
                                        std::shared_ptr<WindowService> windows, std::string spaceID,
                                        ItemIdentity window) {
    platform::assertMainThread("WindowSource.activateFullscreen");
    if (spaces->currentSpace() != spaceID) {
        co_await spaces->requestSwitch(spaceID);
    }
    co_await windows->raise(std::move(window));
}

platform::Task<std::vector<SourceItem>>
collectItems(std::shared_ptr<WindowService> windows, std::shared_ptr<SpaceService> spaces,
             std::shared_ptr<AppService> apps, std::shared_ptr<std::vector<WindowInfo>> before) {
    platform::assertMainThread("WindowSource.items");
    std::vector<SourceItem> items;
    // Without a current Space the windows the service lists are still shown; only the full-screen
    // windows, which belong to the bar of their home Space, need to know which Space is current.
    const std::optional<std::string> current = spaces->currentSpace();
    const TextSet regularKeys{std::string(CapabilityKeys::activate),
                              std::string(WindowSource::closeVerb),
                              std::string(WindowSource::minimizeVerb)};
    std::vector<WindowInfo> listed = windows->currentWindows();
    if (platform::plantedFault("window-items-outlive-their-desktop")) {
        for (const WindowInfo& earlier : *before) {
            if (std::ranges::none_of(listed, [&](const WindowInfo& window) {
                    return window.identity == earlier.identity;
                })) {
                listed.push_back(earlier);
            }
        }
        *before = listed;
    }
    std::vector<FullscreenWindow> fullscreenWindows;
    if (current) {
        fullscreenWindows = spaces->fullscreenWindows();
        std::erase_if(fullscreenWindows, [&](const FullscreenWindow& fullscreen) {
            return fullscreen.homeSpaceID != *current || fullscreen.spaceID == *current ||
                   !hasOwnerApplication(fullscreen.window);
        });
    }
    // An application's windows share its icon: it is asked once per application in a pass, or a
    // client with thousands of windows would have the running applications read for each one.
    std::map<std::string, std::optional<std::string>, std::less<>> icons;
    std::vector<const WindowInfo*> shown;
    for (const WindowInfo& window : listed) {
        if (hasOwnerApplication(window)) {
            shown.push_back(&window);
        }
    }
    for (const FullscreenWindow& fullscreen : fullscreenWindows) {
        shown.push_back(&fullscreen.window);
    }
    for (const WindowInfo* window : shown) {
        if (!icons.contains(window->ownerBundleID)) {
            auto icon = co_await apps->appIconToken(window->ownerBundleID);
            icons.emplace(window->ownerBundleID, std::move(icon));
        }
    }
    items.reserve(shown.size());
    for (const WindowInfo& window : listed) {
        if (!hasOwnerApplication(window)) {
            continue;
        }
        const auto& icon = icons.find(window.ownerBundleID)->second;
        TextSet traits{WindowSource::appTrait(window.ownerBundleID)};
        if (window.isMinimized) {
            traits.insert(std::string(SignifyTraits::minimized));
        }
        items.push_back(windowItem(window, icon, CapabilitySet(regularKeys), std::move(traits)));
    }
    for (const FullscreenWindow& fullscreen : fullscreenWindows) {
        const WindowInfo& window = fullscreen.window;
        const auto& icon = icons.find(window.ownerBundleID)->second;
        CapabilitySet capabilities(
            TextSet{std::string(WindowSource::closeVerb), std::string(WindowSource::minimizeVerb)});
        capabilities.vend(
            CapabilityKeys::activate,
            std::function<platform::Task<void>()>(
                [spaces, windows, spaceID = fullscreen.spaceID, identity = window.identity] {
                    return activateFullscreen(spaces, windows, spaceID, identity);
                }));
        TextSet traits{std::string(SignifyTraits::fullscreen),
                       WindowSource::appTrait(window.ownerBundleID)};
        if (window.isMinimized) {
            traits.insert(std::string(SignifyTraits::minimized));
        }
        items.push_back(windowItem(window, icon, std::move(capabilities), std::move(traits)));
    }
    co_return items;
}

} // namespace

std::shared_ptr<WindowSource> WindowSource::create(std::string id,
                                                   std::shared_ptr<WindowService> windows,
                                                   std::shared_ptr<SpaceService> spaces,
                                                   std::shared_ptr<AppService> apps) {
    return std::shared_ptr<WindowSource>(
        new WindowSource(std::move(id), std::move(windows), std::move(spaces), std::move(apps)));
}

WindowSource::WindowSource(std::string id, std::shared_ptr<WindowService> windows,
                           std::shared_ptr<SpaceService> spaces, std::shared_ptr<AppService> apps)
    : id_(std::move(id)), windows_(std::move(windows)), spaces_(std::move(spaces)),
      apps_(std::move(apps)) {}

platform::Task<std::vector<SourceItem>> WindowSource::items(std::vector<OrderedItem> order) {
    (void)order;
    return collectItems(windows_, spaces_, apps_, listedBefore_);
}

void WindowSource::registerIn(std::shared_ptr<SourceRegistration> registry) {
    platform::assertMainThread("WindowSource.register");
    registration_.registerIn(registry, shared_from_this(), [this](std::function<void()> handler) {
        return spaces_->onSpaceChange(std::move(handler));
    });
}

std::vector<InputBinding> WindowSource::inputBindings() {
    const ItemFilter offersActivate{.capabilityKeys =
                                        TextSet{std::string(CapabilityKeys::activate)}};
    return {
        InputBinding{PointerButton::middle, ModifierSet{}, std::string(closeVerb), offersActivate},
        InputBinding{PointerButton::primary, ModifierSet::option, std::string(closeVerb),
                     offersActivate}};
}

std::string WindowSource::appTrait(std::string_view bundleID) {
    return AppTrait::make(bundleID);
}

std::optional<std::string> WindowSource::bundleID(const TextSet& traits) {
    return AppTrait::bundleID(traits);
}

} // namespace vorlane
