// One kind of badge an extension declares: its identifier, its owner, its name in settings,
// the looks it allows, its default colour and who decides whether it is drawn.
#pragma once

#include "Engine/Look/BadgeLookDeclaration.h"
#include "Engine/Look/BadgeVisibilityDeclaration.h"
#include "Engine/Look/CodableColor.h"

#include <string>

namespace vorlane {

struct BadgeKindDescriptor {
    std::string kind;        // unique among all registered kinds
    std::string extensionID; // the declaring extension
    std::string label;       // the kind's name in settings
    BadgeLookDeclaration permittedLooks;
    CodableColor defaultTint; // when the user chose no colour
    BadgeVisibilityDeclaration visibility;

    bool operator==(const BadgeKindDescriptor&) const = default;
};

} // namespace vorlane
