// Badge look declarations: construction that keeps the preferred look permitted, and hashing.
#include "Engine/Rendering/BadgeLookDeclaration.h"

#include "Platform/Numbers/Hash.h"

#include <string>
#include <utility>

namespace vorlane {

BadgeLookDeclaration::BadgeLookDeclaration(BadgeLook preferred, std::set<BadgeLook> alternates)
    : permitted_(std::move(alternates)), preferred_(preferred) {
    permitted_.insert(preferred);
}

std::size_t BadgeLookDeclaration::hash() const {
    std::size_t seed = 0;
    for (const auto look : permitted_) {
        platform::hashCombine(seed, toString(look));
    }
    platform::hashCombine(seed, toString(preferred_));
    return seed;
}

} // namespace vorlane
