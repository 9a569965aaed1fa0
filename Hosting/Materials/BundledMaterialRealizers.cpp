// The built-in realizers as palette fills.
#include "Hosting/Materials/BundledMaterialRealizers.h"

#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"

#include <optional>
#include <string>
#include <utility>

namespace vorlane {
namespace {

// A fill of the palette colour at a fixed alpha (none: no fill), read again on every update.
class PaletteFillRealizer final : public BarMaterialRealizer {
public:
    PaletteFillRealizer(std::set<std::string> keys, SurfacePalette palette,
                        std::optional<double> alpha)
        : keys_(std::move(keys)), palette_(std::move(palette)), alpha_(alpha) {}

    std::set<std::string> keys() const override { return keys_; }

    std::shared_ptr<BarSurface> makeSurface(const std::string&) override {
        platform::assertMainThread("PaletteFillRealizer.makeSurface");
        return std::make_shared<BarSurface>(currentFill());
    }

    void updateSurface(BarSurface& surface, const std::string&, const BarSurfaceContext&) override {
        platform::assertMainThread("PaletteFillRealizer.updateSurface");
        surface.setFill(currentFill());
    }

private:
    std::optional<platform::SRGBColor> currentFill() const {
        if (!alpha_ || !palette_) {
            return std::nullopt;
        }
        platform::SRGBColor color = palette_();
        color.alpha = *alpha_;
        return color;
    }

    std::set<std::string> keys_;
    SurfacePalette palette_;
    std::optional<double> alpha_;
};

std::set<std::string> keySet(std::string_view key) {
    return {std::string(key)};
}

} // namespace

std::vector<std::shared_ptr<BarMaterialRealizer>>
BundledMaterialRealizers::make(SurfacePalette palette) {
    return {
        std::make_shared<PaletteFillRealizer>(keySet(BundledMaterialKey::frosted), palette,
                                              frostedAlpha),
        std::make_shared<PaletteFillRealizer>(std::set<std::string>{}, palette, std::nullopt),
        std::make_shared<PaletteFillRealizer>(keySet(BundledMaterialKey::solidSystem), palette,
                                              1.0),
        std::make_shared<PaletteFillRealizer>(keySet(BundledMaterialKey::noSurface), palette,
                                              std::nullopt),
    };
}

} // namespace vorlane
