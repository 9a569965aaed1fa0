// Members of the by-Space groups.
#include "Sources/Spaces/SpaceMembersUpstream.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Spaces/SpacesSource.h"
#include "Sources/Windows/WindowSource.h"

#include <map>
#include <set>
#include <utility>

namespace vorlane {

namespace {

// The planted fault of a member's activation: it raises the window where it is, asking for no
// switch to the member's Space.
constexpr std::string_view activateSkipsSwitchFault = "space-member-activate-skips-switch";

// Switches to the target Space unless it is current, then raises the member's window.
platform::Task<void> activateMember(std::shared_ptr<SpaceService> spaces,
                                    std::shared_ptr<WindowService> windows, std::string target,
                                    ItemIdentity window) {
    platform::assertMainThread("SpaceMembersUpstream.activate");
    if (spaces->currentSpace() != target && !platform::plantedFault(activateSkipsSwitchFault)) {
        co_await spaces->requestSwitch(target);
    }
    co_await windows->raise(std::move(window));
}

SourceItem memberItem(std::string id, const WindowInfo& window, const Placement& placement,
                      const std::string& targetSpace, TextSet traits,
                      const std::shared_ptr<SpaceService>& spaces,
                      const std::shared_ptr<WindowService>& windows) {
    CapabilitySet capabilities;
    capabilities.vend(CapabilityKeys::activate,
                      std::function<platform::Task<void>()>(
                          [spaces, windows, targetSpace, identity = window.identity] {
                              return activateMember(spaces, windows, targetSpace, identity);
                          }));
    return SourceItem{std::move(id),
                      window.identity,
                      placement,
                      RenderSpec::icon(ImageRef::systemSymbol("macwindow"), window.title),
                      std::move(capabilities),
                      std::move(traits)};
}

platform::Task<std::vector<SourceItem>> collectMembers(std::shared_ptr<SpaceService> spaces,
                                                       std::shared_ptr<WindowService> windows,
                                                       std::shared_ptr<SettingsReader> settings) {
    platform::assertMainThread("SpaceMembersUpstream.currentItems");
    const SpacePlacementPlan plan = SpacePlacementPlan::read(*spaces, settings.get());
    // Without a current Space the window source still lists the windows the window service gives
    // as current, so they are left out here rather than shown twice.
    std::set<std::string> onTheBar;
    if (!plan.current) {
        for (const auto& window : windows->currentWindows()) {
            onTheBar.insert(window.identity.token);
        }
    }
    std::map<std::string, std::vector<FullscreenWindow>> homes;
    if (!plan.fullscreenEverywhere) {
        for (auto& fullscreen : spaces->fullscreenWindows()) {
            if (hasOwnerApplication(fullscreen.window)) {
                homes[fullscreen.homeSpaceID].push_back(std::move(fullscreen));
            }
        }
    }
    std::vector<SourceItem> items;
    for (std::size_t index = 0; index < plan.ordered.size(); ++index) {
        const std::string& spaceID = plan.ordered[index];
        if (plan.current && *plan.current == spaceID) {
            continue;
        }
        const Placement placement{plan.section(index),
                                  ItemPlacement::index(static_cast<std::int64_t>(index + 1))};
        const std::string spaceTrait =
            std::string(SpaceMembersUpstream::membershipTraitPrefix) + spaceID;
        for (const auto& window : spaces->windows(spaceID)) {
            if (!hasOwnerApplication(window) || onTheBar.contains(window.identity.token)) {
                continue;
            }
            items.push_back(memberItem(
                "item.space-member." + spaceID + "." + window.identity.token, window, placement,
                spaceID, TextSet{spaceTrait, WindowSource::appTrait(window.ownerBundleID)}, spaces,
                windows));
        }
        const auto home = homes.find(spaceID);
        if (home == homes.end()) {
            continue;
        }
        for (const auto& fullscreen : home->second) {
            const WindowInfo& window = fullscreen.window;
            items.push_back(
                memberItem("item.space-fullscreen-member." + spaceID + "." + window.identity.token,
                           window, placement, fullscreen.spaceID,
                           TextSet{spaceTrait, WindowSource::appTrait(window.ownerBundleID),
                                   std::string(SignifyTraits::fullscreen)},
                           spaces, windows));
        }
    }
    co_return items;
}

} // namespace

SpaceMembersUpstream::SpaceMembersUpstream(std::shared_ptr<SpaceService> spaces,
                                           std::shared_ptr<WindowService> windows,
                                           std::shared_ptr<SettingsReader> settings,
                                           std::weak_ptr<SourceRegistry> registry,
                                           std::optional<std::string> producerID)
    : spaces_(std::move(spaces)), windows_(std::move(windows)), settings_(std::move(settings)) {
    if (!registry.expired() && producerID) {
        spaceChangeSubscription_ = spaces_->onSpaceChange([registry, id = *producerID] {
            if (const auto target = registry.lock()) {
                target->signal(id);
            }
        });
    }
}

SpaceMembersUpstream::~SpaceMembersUpstream() {
    if (spaceChangeSubscription_) {
        spaceChangeSubscription_->dispose();
    }
}

platform::Task<std::vector<SourceItem>> SpaceMembersUpstream::currentItems() {
    return collectMembers(spaces_, windows_, settings_);
}

std::optional<std::string> SpaceMembersUpstream::spaceID(const TextSet& traits) {
    for (const auto& trait : traits) {
        if (trait.starts_with(membershipTraitPrefix)) {
            return trait.substr(membershipTraitPrefix.size());
        }
    }
    return std::nullopt;
}

} // namespace vorlane
