// Resolving a bar background against the installed realizers.
#include "Engine/Rendering/BarMaterialResolver.h"

namespace vorlane::BarMaterialResolver {

// Picks the colour or material to draw for a bar background, asking the host only about named
// materials.
ResolvedBarMaterial resolve(const BarMaterial& material, const BarMaterialRealizing& host) {
    if (const auto* solid = material.as<BarMaterial::Solid>()) {
        return ResolvedBarMaterial::solidColor(solid->color);
    }
    if (const auto* image = material.as<BarMaterial::Image>()) {
        return ResolvedBarMaterial::solidColor(image->fallback);
    }
    // Relies on the two checks above: std::get throws for another case, so a new BarMaterial case
    // needs its own branch before this.
    const auto& named = std::get<BarMaterial::Material>(material.value());
    if (host.isRealizable(named.key)) {
        return ResolvedBarMaterial::material(named.key);
    }
    return ResolvedBarMaterial::solidColor(named.fallback);
}

} // namespace vorlane::BarMaterialResolver
