// Desktop items of the Spaces without windows and strip items of full-screen windows elsewhere.
#include "Sources/Spaces/SpacesSource.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Json/RawTextTable.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Windows/WindowSource.h"

#include <algorithm>
#include <set>
#include <utility>

namespace vorlane {

namespace {

const platform::RawTextTable<SpacePreviewLayout>& layoutTable() {
    static const platform::RawTextTable<SpacePreviewLayout> instance(
        "SpacePreviewLayout",
        {{SpacePreviewLayout::fixed, "fixed"}, {SpacePreviewLayout::relational, "relational"}});
    return instance;
}

// "0003" for 3; four digits or more are left as they are.
std::string paddedPosition(std::size_t position) {
    std::string digits = std::to_string(position);
    if (digits.size() < 4) {
        digits.insert(0, 4 - digits.size(), '0');
    }
    return digits;
}

bool listsOwnedWindow(const std::vector<WindowInfo>& windows) {
    return std::ranges::any_of(windows, hasOwnerApplication);
}

platform::Task<void> switchUnlessCurrent(std::shared_ptr<SpaceService> spaces,
                                         std::string spaceID) {
    platform::assertMainThread("SpacesSource.switchRequest");
    if (spaces->currentSpace() != spaceID) {
        co_await spaces->requestSwitch(spaceID);
    }
}

platform::Task<void> activateStrip(std::shared_ptr<SpaceService> spaces,
                                   std::shared_ptr<WindowService> windows, std::string spaceID,
                                   ItemIdentity window) {
    platform::assertMainThread("SpacesSource.activateStrip");
    if (spaces->currentSpace() != spaceID) {
        co_await spaces->requestSwitch(spaceID);
    }
    co_await windows->raise(std::move(window));
}

SourceItem desktopItem(const std::string& spaceID, std::size_t position, std::string section,
                       const SpacesSource::SwitchRequest& switchRequest) {
    CapabilitySet capabilities;
    capabilities.vend(CapabilityKeys::activate,
                      std::function<platform::Task<void>()>(
                          [switchRequest, spaceID] { return switchRequest(spaceID); }));
    return SourceItem{
        "item.space." + paddedPosition(position) + "." + spaceID,
        ItemIdentity{SpacesSource::identityToken(spaceID)},
        Placement{std::move(section), ItemPlacement::index(static_cast<std::int64_t>(position))},
        RenderSpec::icon(ImageRef::systemSymbol("square.grid.2x2"),
                         "Desktop " + std::to_string(position)),
        std::move(capabilities),
        TextSet{}};
}

SourceItem stripItem(const FullscreenWindow& fullscreen, std::shared_ptr<SpaceService> spaces,
                     std::shared_ptr<WindowService> windows) {
    const WindowInfo& window = fullscreen.window;
    CapabilitySet capabilities;
    capabilities.vend(
        CapabilityKeys::activate,
        std::function<platform::Task<void>()>(
            [spaces, windows, spaceID = fullscreen.spaceID, identity = window.identity] {
                return activateStrip(spaces, windows, spaceID, identity);
            }));
    return SourceItem{std::string(SpacesSource::stripItemIDPrefix) + window.identity.token,
                      window.identity,
                      Placement{std::string(spacesAfterSectionAffinity), ItemPlacement::end()},
                      RenderSpec::icon(ImageRef::hostImage(window.ownerBundleID), window.title),
                      std::move(capabilities),
                      TextSet{WindowSource::appTrait(window.ownerBundleID),
                              std::string(SignifyTraits::fullscreen)}};
}

platform::Task<std::vector<SourceItem>> collectItems(std::shared_ptr<SpaceService> spaces,
                                                     std::shared_ptr<WindowService> windows,
                                                     std::shared_ptr<SettingsReader> settings) {
    platform::assertMainThread("SpacesSource.items");
    const SpacePlacementPlan plan = SpacePlacementPlan::read(*spaces, settings.get());
    std::set<std::string> excluded;
    if (!plan.fullscreenEverywhere) {
        for (const auto& fullscreen : spaces->fullscreenWindows()) {
            if (hasOwnerApplication(fullscreen.window)) {
                excluded.insert(fullscreen.homeSpaceID);
            }
        }
    }
    const auto switchRequest = SpacesSource::switchRequest(spaces);
    std::vector<SourceItem> items;
    for (std::size_t index = 0; index < plan.ordered.size(); ++index) {
        const std::string& spaceID = plan.ordered[index];
        if ((plan.current && *plan.current == spaceID) ||
            listsOwnedWindow(spaces->windows(spaceID)) || excluded.contains(spaceID)) {
            continue;
        }
        items.push_back(desktopItem(spaceID, index + 1, plan.section(index), switchRequest));
    }
    if (plan.fullscreenEverywhere && plan.current) {
        for (const auto& fullscreen : spaces->fullscreenWindows()) {
            if (fullscreen.homeSpaceID != *plan.current && fullscreen.spaceID != *plan.current &&
                hasOwnerApplication(fullscreen.window)) {
                items.push_back(stripItem(fullscreen, spaces, windows));
            }
        }
    }
    co_return items;
}

} // namespace

const std::string& rawValue(SpacePreviewLayout value) {
    return layoutTable().toString(value);
}

SpacePlacementPlan SpacePlacementPlan::read(const SpaceService& spaces,
                                            const SettingsReader* settings) {
    SpacePlacementPlan plan;
    plan.current = spaces.currentSpace();
    plan.ordered = spaces.orderedSpaces();
    std::optional<std::string> storedLayout;
    if (settings) {
        storedLayout = settings->string(std::string(SpacesSource::spacePreviewLayoutKey));
        plan.fullscreenEverywhere =
            settings->boolValue(std::string(SpacesSource::showFullscreenEverywhereKey))
                .value_or(false);
    }
    plan.layout = SpacesSource::resolvedSpacePreviewLayout(storedLayout);
    if (plan.layout == SpacePreviewLayout::relational && plan.current) {
        const auto found = std::ranges::find(plan.ordered, *plan.current);
        if (found != plan.ordered.end()) {
            plan.bracketIndex = static_cast<std::size_t>(found - plan.ordered.begin());
        }
    }
    return plan;
}

std::string SpacePlacementPlan::section(std::size_t index) const {
    if (bracketIndex && index < *bracketIndex) {
        return std::string(spacesBeforeSectionAffinity);
    }
    return std::string(spacesAfterSectionAffinity);
}

std::shared_ptr<SpacesSource> SpacesSource::create(std::string id,
                                                   std::shared_ptr<SpaceService> spaces,
                                                   std::shared_ptr<WindowService> windows,
                                                   std::shared_ptr<SettingsReader> settings) {
    return std::shared_ptr<SpacesSource>(new SpacesSource(std::move(id), std::move(spaces),
                                                          std::move(windows), std::move(settings)));
}

SpacesSource::SpacesSource(std::string id, std::shared_ptr<SpaceService> spaces,
                           std::shared_ptr<WindowService> windows,
                           std::shared_ptr<SettingsReader> settings)
    : id_(std::move(id)), spaces_(std::move(spaces)), windows_(std::move(windows)),
      settings_(std::move(settings)) {}

platform::Task<std::vector<SourceItem>> SpacesSource::items(std::vector<OrderedItem> order) {
    (void)order;
    return collectItems(spaces_, windows_, settings_);
}

void SpacesSource::registerIn(std::shared_ptr<SourceRegistration> registry) {
    platform::assertMainThread("SpacesSource.register");
    registration_.registerIn(registry, shared_from_this(), [this](std::function<void()> handler) {
        return spaces_->onSpaceChange(std::move(handler));
    });
}

std::string SpacesSource::identityToken(std::string_view spaceID) {
    return "space:" + std::string(spaceID);
}

SpacePreviewLayout
SpacesSource::resolvedSpacePreviewLayout(const std::optional<std::string>& stored) {
    if (stored && (*stored == "fixed" || *stored == "false")) {
        return SpacePreviewLayout::fixed;
    }
    return SpacePreviewLayout::relational;
}

std::optional<std::string> SpacesSource::spacePreviewLayoutValue(std::string_view legacyStored) {
    if (legacyStored == "true") {
        return rawValue(SpacePreviewLayout::relational);
    }
    if (legacyStored == "false") {
        return rawValue(SpacePreviewLayout::fixed);
    }
    return std::nullopt;
}

std::vector<GestureBinding> SpacesSource::gestureBindings() {
    return {GestureBinding{GestureDirection::mainEnd, ModifierSet{},
                           std::string(CapabilityKeys::activate)},
            GestureBinding{GestureDirection::mainStart, ModifierSet{},
                           std::string(CapabilityKeys::activate)}};
}

SpacesSource::SwitchRequest SpacesSource::switchRequest(std::shared_ptr<SpaceService> spaces) {
    return
        [spaces](std::string spaceID) { return switchUnlessCurrent(spaces, std::move(spaceID)); };
}

} // namespace vorlane
