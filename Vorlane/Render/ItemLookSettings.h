// The readers of the item-look settings the render pass and the item views are built with: each
// reads the built-in extensions' stored texts and decodes them as the chrome strategy does, so a
// key that is unset or holds a text outside its list gives its default.
#pragma once

#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Geometry/IndicatorStyles.h"
#include "Engine/Layout/MainAlign.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeLookPolicy.h"
#include "Engine/Rendering/BadgePlacement.h"
#include "Strategies/Layout/FullscreenPlacement.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vorlane {

class RenderCoordinator;

class ItemLookSettings final {
public:
    ItemLookSettings() = delete;

    // The owners of the built-in extensions' settings.
    static std::string chromeOwner();
    static std::string fullscreenOwner();
    static std::string flexLayoutOwner();

    // A stored text of an owner's settings; absent when unset or without a settings store.
    static std::optional<std::string> stored(const RenderCoordinator& coordinator,
                                             const std::string& owner, const std::string& key);

    // "hover-effect": "none", "default", "wash-only", "rise"; otherwise the older "hover-rise":
    // unset or "true" gives rise, "false" gives the standard effect.
    static HoverEffect hoverEffect(const RenderCoordinator& coordinator);
    // "badge-size": small, medium, large; medium otherwise.
    static BadgeDraw::BadgeSize badgeSize(const RenderCoordinator& coordinator);
    // "multiplicity-style": "none", "count", "dots", "segments"; dots otherwise.
    static MultiplicityStyle multiplicityStyle(const RenderCoordinator& coordinator);
    // "multiplicity-overflow": simple unless "exact".
    static MultiplicityOverflow multiplicityOverflow(const RenderCoordinator& coordinator);
    // "segment-division": "fit", "places", "share"; fit otherwise.
    static SegmentDivisionStyle segmentDivisionStyle(const RenderCoordinator& coordinator);
    // "active-indicator-style": "none", "dot", "bar"; dot otherwise.
    static ActiveIndicatorStyle activeIndicatorStyle(const RenderCoordinator& coordinator);
    // "section-boundary-style": shown unless exactly "none".
    static bool sectionBoundaryVisible(const RenderCoordinator& coordinator);
    static double sectionBoundaryThickness(const RenderCoordinator& coordinator);
    // The registered badge kinds, each with its own look choice or the global dots-only rule.
    static BadgeLookPolicy badgeLookPolicy(const RenderCoordinator& coordinator);
    // The registered kinds whose stored colour reads as a colour.
    static BadgeColorPolicy badgeColorPolicy(const RenderCoordinator& coordinator);
    // The registered kinds whose stored corner token names a placement.
    static std::unordered_map<std::string, BadgePlacement>
    badgeCornerPlacements(const RenderCoordinator& coordinator);
    // "fullscreen-placement": "inPlace", "gatherTrailing", "gatherLeading"; gatherTrailing
    // otherwise.
    static FullscreenPlacement fullscreenPlacementMode(const RenderCoordinator& coordinator);
    // The flex layout extension's "justify": its main alignment, centred by default.
    static MainAlign justify(const RenderCoordinator& coordinator);
    // "minimized-window-placement" of the full-screen extension is "folds-into-application".
    static bool minimizedWindowsFoldIntoApplication(const RenderCoordinator& coordinator);
};

} // namespace vorlane
