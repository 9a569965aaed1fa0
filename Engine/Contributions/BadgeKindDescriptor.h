// One kind of badge an extension declares: its identifier, its owner, its name in settings,
// the looks it allows, its default colour, who decides whether it is drawn, and the corner its
// badges ask for while the user pins none.
#pragma once

#include "Engine/Look/BadgeCorner.h"
#include "Engine/Look/BadgeLookDeclaration.h"
#include "Engine/Look/BadgeVisibilityDeclaration.h"
#include "Engine/Look/CodableColor.h"

#include <optional>
#include <string>

namespace vorlane {

struct BadgeKindDescriptor {
    std::string kind;        // unique among all registered kinds
    std::string extensionID; // the declaring extension
    std::string label;       // the kind's name in settings
    BadgeLookDeclaration permittedLooks;
    CodableColor defaultTint; // when the user chose no colour
    BadgeVisibilityDeclaration visibility;
    std::optional<BadgeCorner> corner; // none: the kind does not say

    bool operator==(const BadgeKindDescriptor&) const = default;
};

} // namespace vorlane
