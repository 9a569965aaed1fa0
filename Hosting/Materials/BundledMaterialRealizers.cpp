// The built-in realizers as palette fills over what lies behind the bar.
#include "Hosting/Materials/BundledMaterialRealizers.h"

#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <optional>
#include <string>
#include <utility>

namespace vorlane {
namespace {

// A fill of the palette color at a fixed alpha (none: no fill), read again on every update,
// over what is behind the bar when a backdrop is given.
class PaletteFillRealizer final : public BarMaterialRealizer {
public:
    PaletteFillRealizer(std::set<std::string> keys, SurfacePalette palette,
                        std::optional<double> alpha,
                        std::optional<SurfaceBackdrop> backdrop = std::nullopt)
        : keys_(std::move(keys)), palette_(std::move(palette)), alpha_(alpha), backdrop_(backdrop) {
    }

    std::set<std::string> keys() const override { return keys_; }

    std::shared_ptr<BarSurface> makeSurface(const std::string&) override {
        platform::assertMainThread("PaletteFillRealizer.makeSurface");
        auto surface = std::make_shared<BarSurface>(currentFill());
        // The backdrop is set only at creation, because updateSurface replaces just the fill.
        // Without this call a frosted surface would show no blur behind its veil, and later
        // updates would not bring it.
        surface->setBackdrop(backdrop_);
        return surface;
    }

    void updateSurface(BarSurface& surface, const std::string&, const BarSurfaceContext&) override {
        platform::assertMainThread("PaletteFillRealizer.updateSurface");
        surface.setFill(currentFill());
    }

private:
    // Yields no fill when there is no alpha or the palette function is empty. The palette is
    // tested before it is called because calling an empty std::function throws. It is asked again
    // on every call, which is how a theme change reaches a surface at its next update.
    std::optional<platform::SRGBColor> currentFill() const {
        if (!alpha_ || !palette_) {
            return std::nullopt;
        }
        platform::SRGBColor color = palette_();
        // The palette's own alpha is replaced, not multiplied: a color that arrives with alpha 0.5
        // leaves with 0.72 for frosted and 1.0 for the solid system key.
        color.alpha = *alpha_;
        return color;
    }

    std::set<std::string> keys_;
    SurfacePalette palette_;
    std::optional<double> alpha_;
    std::optional<SurfaceBackdrop> backdrop_;
};

// Glass: a light over what is behind the bar, its edge rounded as the panel's corners are when
// all four are.
class LiquidGlassRealizer final : public BarMaterialRealizer {
public:
    std::set<std::string> keys() const override {
        return {std::string(BundledMaterialKey::liquidGlass)};
    }

    std::shared_ptr<BarSurface> makeSurface(const std::string&) override {
        platform::assertMainThread("LiquidGlassRealizer.makeSurface");
        // Glass takes its light from a constant and not from the palette, so updateSurface has no
        // fill to refresh.
        auto surface = std::make_shared<BarSurface>(BundledMaterialRealizers::glassFill);
        surface->setBackdrop(BundledMaterialRealizers::glassBackdrop);
        return surface;
    }

    void updateSurface(BarSurface& surface, const std::string&,
                       const BarSurfaceContext& context) override {
        platform::assertMainThread("LiquidGlassRealizer.updateSurface");
        // Each update starts from a fresh copy of the constant, so nothing from the previous
        // update carries over and only the radius differs between panels. Until the first update a
        // surface keeps the radius written in the constant.
        SurfaceBackdrop backdrop = BundledMaterialRealizers::glassBackdrop;
        backdrop.cornerRadius = context.cornerShape.uniformRadius();
        surface.setBackdrop(backdrop);
    }
};

std::set<std::string> keySet(std::string_view key) {
    return {std::string(key)};
}

} // namespace

std::vector<std::shared_ptr<BarMaterialRealizer>>
BundledMaterialRealizers::make(SurfacePalette palette) {
    // The palette is copied into three realizers. Moving it into an earlier one would leave the
    // later ones with a function of unspecified state, and an empty one makes currentFill draw
    // nothing. Both faults are read while this list is built, so a realizer keeps the look it was
    // made with.
    return {
        std::make_shared<PaletteFillRealizer>(
            keySet(BundledMaterialKey::frosted), palette, frostedAlpha,
            platform::plantedFault(frostedShowsNothingBehindFault)
                ? std::nullopt
                : std::optional<SurfaceBackdrop>(frostedBackdrop)),
        std::make_shared<LiquidGlassRealizer>(),
        std::make_shared<PaletteFillRealizer>(keySet(BundledMaterialKey::solidSystem), palette,
                                              1.0),
        std::make_shared<PaletteFillRealizer>(keySet(BundledMaterialKey::noSurface), palette,
                                              platform::plantedFault(noSurfaceFloorFillFault)
                                                  ? std::optional<double>(1.0)
                                                  : std::nullopt),
    };
}

} // namespace vorlane
