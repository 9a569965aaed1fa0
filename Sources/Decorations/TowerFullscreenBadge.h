// The badge a hover tower puts on a member window that is full screen; a ready-made badge, not a
// decoration.
#pragma once

#include "Engine/Look/CodableBadge.h"
#include "Engine/Model/TextSet.h"

#include <optional>
#include <string_view>

namespace vorlane::TowerFullscreenBadge {

inline constexpr std::string_view badgeKind = "towerfullscreen";
// Preferred picture, permitted picture and dot.
const BadgeLookDeclaration& declaredLooks();
// The system symbol "arrow.up.forward.app".
ImageRef icon();
CodableColor defaultTint();

// The picture badge at the end-end corner for traits holding "signify:fullscreen"; none
// otherwise.
std::optional<CodableBadge> badge(const TextSet& traits);

} // namespace vorlane::TowerFullscreenBadge
