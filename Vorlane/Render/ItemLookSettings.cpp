// Reading the item-look settings with their defaults.
#include "Vorlane/Render/ItemLookSettings.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Rendering/BadgeAppearancePolicy.h"
#include "Engine/Rendering/BadgeKindSettings.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Strategies/Layout/FlexLayoutManagerExtension.h"
#include "Vorlane/Render/RenderCoordinator.h"

namespace vorlane {

namespace {

using Chrome = BundledChromeStrategyExtension;

} // namespace

std::string ItemLookSettings::chromeOwner() {
    return builtin::chrome;
}

std::string ItemLookSettings::fullscreenOwner() {
    return builtin::fullscreen;
}

std::string ItemLookSettings::flexLayoutOwner() {
    return builtin::flexLayout;
}

// The readers below reach the settings store through here. They hand the text on undecoded,
// absence included, so the decoder picks the default. No text is kept here between calls; each
// call asks the store again.
std::optional<std::string> ItemLookSettings::stored(const RenderCoordinator& coordinator,
                                                    const std::string& owner,
                                                    const std::string& key) {
    const auto& settings = coordinator.dependencies().settings;
    // A coordinator without a settings store ends up looking like one where no key is set, so
    // callers need no check of their own.
    if (!settings) {
        return std::nullopt;
    }
    return settings->reader(owner)->string(key);
}

HoverEffect ItemLookSettings::hoverEffect(const RenderCoordinator& coordinator) {
    const auto rise = stored(coordinator, chromeOwner(), "hover-rise");
    std::optional<bool> riseEnabled;
    // Three states are kept apart: "true", "false" and no answer. A text such as "yes" leaves
    // riseEnabled empty, just as an unset key does. Comparing an absent optional with a literal is
    // simply false, so nothing is dereferenced here.
    if (rise == "true" || rise == "false") {
        riseEnabled = rise == "true";
    }
    return Chrome::hoverEffect(stored(coordinator, chromeOwner(), "hover-effect"), riseEnabled);
}

BadgeDraw::BadgeSize ItemLookSettings::badgeSize(const RenderCoordinator& coordinator) {
    return Chrome::badgeSize(stored(coordinator, chromeOwner(), "badge-size"));
}

MultiplicityStyle ItemLookSettings::multiplicityStyle(const RenderCoordinator& coordinator) {
    return Chrome::multiplicityStyle(stored(coordinator, chromeOwner(), "multiplicity-style"));
}

MultiplicityOverflow ItemLookSettings::multiplicityOverflow(const RenderCoordinator& coordinator) {
    return Chrome::multiplicityOverflow(
        stored(coordinator, chromeOwner(), "multiplicity-overflow"));
}

SegmentDivisionStyle ItemLookSettings::segmentDivisionStyle(const RenderCoordinator& coordinator) {
    return Chrome::segmentDivisionStyle(stored(coordinator, chromeOwner(), "segment-division"));
}

ActiveIndicatorStyle ItemLookSettings::activeIndicatorStyle(const RenderCoordinator& coordinator) {
    return Chrome::activeIndicatorStyle(
        stored(coordinator, chromeOwner(), "active-indicator-style"));
}

// Compares the decoded style rather than the raw text, so the decoder's default also decides
// visibility when the key is unset.
bool ItemLookSettings::sectionBoundaryVisible(const RenderCoordinator& coordinator) {
    return Chrome::sectionBoundaryStyle(
               stored(coordinator, chromeOwner(), "section-boundary-style")) !=
           SectionBoundaryStyle::hidden;
}

double ItemLookSettings::sectionBoundaryThickness(const RenderCoordinator& coordinator) {
    // Both thickness keys are passed undecoded, and the decoder settles between them. The item
    // size comes from the chrome in force at the time of the call, so the result must be read
    // again after the chrome changes.
    return Chrome::sectionBoundaryThicknessPoints(
        stored(coordinator, chromeOwner(), "section-boundary-thickness-points"),
        stored(coordinator, chromeOwner(), "section-boundary-thickness"),
        coordinator.currentChrome().itemSize);
}

// Collects two things for the policy: the full set of registered kinds, and only those kinds that
// have a look of their own. A kind missing from the choices is left to the dots-only flag.
BadgeLookPolicy ItemLookSettings::badgeLookPolicy(const RenderCoordinator& coordinator) {
    const auto& deps = coordinator.dependencies();
    const bool dotsOnly =
        Chrome::badgeContentIsDotsOnly(stored(coordinator, chromeOwner(), "badge-content"));
    BadgeKinds registered;
    std::unordered_map<std::string, BadgeLook> choices;
    if (deps.badgeKinds) {
        for (const auto& kind : deps.badgeKinds->ordered()) {
            registered.insert(kind.kind);
            // The text is read under the extension that registered the kind, not under the chrome
            // owner, so the key and the owner must both come from the same entry.
            const auto text =
                stored(coordinator, kind.extensionID, BadgeKindSettings::contentKey(kind.kind));
            // Unset and automatic mean the same thing: no entry. An unreadable text ends the same
            // way below. With three kinds storing nothing, the automatic token and a valid look,
            // the policy gets three registered kinds and one choice.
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
            // An absent text and a text that does not read as a colour both give no colour, so the
            // kind stays registered but has no entry in the colours.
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
        // A kind without a stored corner gets no entry instead of a default one, so the caller can
        // tell unset from chosen.
        if (text) {
            placements.emplace(kind.kind, BadgePlacement::fromSettingsToken(text));
        }
    }
    return placements;
}

FullscreenPlacement
ItemLookSettings::fullscreenPlacementMode(const RenderCoordinator& coordinator) {
    return fullscreenPlacementSetting(stored(coordinator, chromeOwner(), "fullscreen-placement"));
}

MainAlign ItemLookSettings::justify(const RenderCoordinator& coordinator) {
    return FlexLayoutManagerExtension::mainAlign(stored(
        coordinator, flexLayoutOwner(), std::string(FlexLayoutManagerExtension::justifyConfigKey)));
}

bool ItemLookSettings::minimizedWindowsFoldIntoApplication(const RenderCoordinator& coordinator) {
    // The match is exact. An unset key, a missing store and any other text all compare unequal and
    // give false.
    return stored(coordinator, fullscreenOwner(), "minimized-window-placement") ==
           "folds-into-application";
}

} // namespace vorlane
