// Hashing of resolved images by case, then payload text.
#include "Engine/Rendering/ResolvedImage.h"

#include "Platform/Numbers/Hash.h"

namespace vorlane {

std::size_t ResolvedImage::hash() const {
    std::size_t seed = 0;
    platform::hashCombine(seed, case_.index());
    if (const auto* asset = as<Asset>()) {
        platform::hashCombine(seed, asset->name);
    } else if (const auto* symbol = as<SystemSymbol>()) {
        platform::hashCombine(seed, symbol->name);
    } else {
        platform::hashCombine(seed, as<HostPixels>()->handle.id);
    }
    return seed;
}

} // namespace vorlane
