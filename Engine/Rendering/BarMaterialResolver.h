// What a configured bar background becomes on this machine: a plain colour, or a material that
// some installed realizer can draw, falling back to the material's own colour when none can.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Look/CodableColor.h"

#include <string>
#include <utility>
#include <variant>

namespace vorlane {

// Whether some realizer can draw a material now (the materials registry answers it).
class BarMaterialRealizing {
public:
    virtual ~BarMaterialRealizing() = default;
    virtual bool isRealizable(const std::string& key) const = 0;
};

class ResolvedBarMaterial {
public:
    struct SolidColor {
        CodableColor color;
        bool operator==(const SolidColor&) const = default;
    };
    struct Material {
        std::string key;
        bool operator==(const Material&) const = default;
    };

    using Case = std::variant<SolidColor, Material>;

    static ResolvedBarMaterial solidColor(CodableColor color) {
        return ResolvedBarMaterial(SolidColor{color});
    }
    static ResolvedBarMaterial material(std::string key) {
        return ResolvedBarMaterial(Material{std::move(key)});
    }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    // Same case; colours component by component, keys as text.
    bool operator==(const ResolvedBarMaterial&) const = default;

private:
    explicit ResolvedBarMaterial(Case value) : case_(std::move(value)) {}

    Case case_;
};

namespace BarMaterialResolver {

// A solid gives its colour; an image its fallback colour, whatever the host says; a material
// itself when the host can realize its key, else its fallback colour.
ResolvedBarMaterial resolve(const BarMaterial& material, const BarMaterialRealizing& host);

} // namespace BarMaterialResolver

} // namespace vorlane
