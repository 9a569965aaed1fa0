// Reading the item-look settings with their defaults.
#include "Vorlane/Render/ItemLookSettings.h"

#include "Engine/Extensions/Identity.h"
#include "Engine/Rendering/BadgeAppearancePolicy.h"
#include "Engine/Rendering/BadgeKindSettings.h"
#include "Vorlane/Render/RenderCoordinator.h"

namespace vorlane {

namespace {

std::string owner(std::string_view suffix) {
    return std::string(Identity::hostNamespace) + std::string(suffix);
}

} // namespace

std::string ItemLookSettings::chromeOwner() {
    return owner(".chrome");
}

std::string ItemLookSettings::fullscreenOwner() {
    return owner(".fullscreen");
}

std::string ItemLookSettings::flexLayoutOwner() {
    return owner(".layout.flex");
}

std::optional<std::string> ItemLookSettings::stored(const RenderCoordinator& coordinator,
                                                    const std::string& owner,
                                                    const std::string& key) {
    const auto& settings = coordinator.dependencies().settings;
    if (!settings) {
        return std::nullopt;
    }
    return settings->reader(owner)->string(key);
}

HoverEffect ItemLookSettings::hoverEffect(const RenderCoordinator& coordinator) {
    if (const auto text = stored(coordinator, chromeOwner(), "hover-effect")) {
        if (const auto effect = parseHoverEffect(*text)) {
            return *effect;
        }
    }
    const auto rise = stored(coordinator, chromeOwner(), "hover-rise");
    return rise == "false" ? HoverEffect::standard : HoverEffect::rise;
}

BadgeDraw::BadgeSize ItemLookSettings::badgeSize(const RenderCoordinator& coordinator) {
    const auto text = stored(coordinator, chromeOwner(), "badge-size");
    const auto size = text ? parseBadgeSize(*text) : std::nullopt;
    return size.value_or(BadgeDraw::BadgeSize::medium);
}

MultiplicityStyle ItemLookSettings::multiplicityStyle(const RenderCoordinator& coordinator) {
    const auto text = stored(coordinator, chromeOwner(), "multiplicity-style");
    const auto style = text ? parseMultiplicityStyle(*text) : std::nullopt;
    return style.value_or(MultiplicityStyle::dots);
}

MultiplicityOverflow ItemLookSettings::multiplicityOverflow(const RenderCoordinator& coordinator) {
    return stored(coordinator, chromeOwner(), "multiplicity-overflow") == "exact"
               ? MultiplicityOverflow::exact
               : MultiplicityOverflow::simple;
}

SegmentDivisionStyle ItemLookSettings::segmentDivisionStyle(const RenderCoordinator& coordinator) {
    const auto text = stored(coordinator, chromeOwner(), "segment-division");
    const auto style = text ? parseSegmentDivisionStyle(*text) : std::nullopt;
    return style.value_or(SegmentDivisionStyle::fit);
}

ActiveIndicatorStyle ItemLookSettings::activeIndicatorStyle(const RenderCoordinator& coordinator) {
    const auto text = stored(coordinator, chromeOwner(), "active-indicator-style");
    const auto style = text ? parseActiveIndicatorStyle(*text) : std::nullopt;
    return style.value_or(ActiveIndicatorStyle::dot);
}

bool ItemLookSettings::sectionBoundaryVisible(const RenderCoordinator& coordinator) {
    return stored(coordinator, chromeOwner(), "section-boundary-style") != "none";
}

double ItemLookSettings::sectionBoundaryThickness(const RenderCoordinator& coordinator) {
    return coordinator.dependencies().rules->sectionBoundaryThicknessPoints(
        stored(coordinator, chromeOwner(), "section-boundary-thickness-points"),
        stored(coordinator, chromeOwner(), "section-boundary-thickness"),
        coordinator.currentChrome().itemSize);
}

BadgeLookPolicy ItemLookSettings::badgeLookPolicy(const RenderCoordinator& coordinator) {
    const auto& deps = coordinator.dependencies();
    const bool dotsOnly =
        deps.rules->badgeContentIsDotsOnly(stored(coordinator, chromeOwner(), "badge-content"));
    BadgeKinds registered;
    std::unordered_map<std::string, BadgeLook> choices;
    if (deps.badgeKinds) {
        for (const auto& kind : deps.badgeKinds->ordered()) {
            registered.insert(kind.kind);
            const auto text =
                stored(coordinator, kind.extensionID, BadgeKindSettings::contentKey(kind.kind));
            if (!text || *text == BadgeKindSettings::automaticToken) {
                continue;
            }
            if (const auto look = parseBadgeLook(*text)) {
                choices.emplace(kind.kind, *look);
            }
        }
    }
    return BadgeAppearancePolicy::lookPolicy(registered, dotsOnly, choices);
}

BadgeColorPolicy ItemLookSettings::badgeColorPolicy(const RenderCoordinator& coordinator) {
    const auto& deps = coordinator.dependencies();
    BadgeKinds registered;
    std::unordered_map<std::string, CodableColor> colors;
    if (deps.badgeKinds) {
        for (const auto& kind : deps.badgeKinds->ordered()) {
            registered.insert(kind.kind);
            const auto text =
                stored(coordinator, kind.extensionID, BadgeKindSettings::colorKey(kind.kind));
            if (const auto color = text ? CodableColor::fromSettingsToken(*text) : std::nullopt) {
                colors.emplace(kind.kind, *color);
            }
        }
    }
    return BadgeAppearancePolicy::colorPolicy(registered, colors);
}

std::unordered_map<std::string, BadgePlacement>
ItemLookSettings::badgeCornerPlacements(const RenderCoordinator& coordinator) {
    const auto& deps = coordinator.dependencies();
    std::unordered_map<std::string, BadgePlacement> placements;
    if (!deps.badgeKinds) {
        return placements;
    }
    for (const auto& kind : deps.badgeKinds->ordered()) {
        const auto text =
            stored(coordinator, kind.extensionID, BadgeKindSettings::cornerKey(kind.kind));
        if (text) {
            placements.emplace(kind.kind, BadgePlacement::fromSettingsToken(text));
        }
    }
    return placements;
}

FullscreenPlacementMode
ItemLookSettings::fullscreenPlacementMode(const RenderCoordinator& coordinator) {
    const auto text = stored(coordinator, chromeOwner(), "fullscreen-placement");
    if (text == "inPlace") {
        return FullscreenPlacementMode::inPlace;
    }
    if (text == "gatherLeading") {
        return FullscreenPlacementMode::gatherLeading;
    }
    return FullscreenPlacementMode::gatherTrailing;
}

bool ItemLookSettings::minimizedWindowsFoldIntoApplication(const RenderCoordinator& coordinator) {
    return stored(coordinator, fullscreenOwner(), "minimized-window-placement") ==
           "folds-into-application";
}

} // namespace vorlane
