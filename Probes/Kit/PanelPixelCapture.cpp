#include "Probes/Kit/PanelPixelCapture.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/Seam/BarReadings.h"

namespace vorlane::probes {

std::optional<platform::Bitmap> viewPixels(platform::View& view, double scale) {
    platform::assertMainThread("viewPixels");
    const platform::Rect bounds = view.bounds();
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0)) {
        return std::nullopt;
    }
    auto& layer = *view.layer();
    const auto remembered = layer.model().backgroundColor;
    layer.setBackgroundColor(
        platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground));
    platform::Bitmap drawn = view.snapshot(bounds, scale > 0 ? scale : 1.0);
    layer.setBackgroundColor(remembered);
    if (drawn.isEmpty()) {
        return std::nullopt;
    }
    return drawn;
}

std::optional<PixelRep> panelPixelsRep(const BarPanelSubstrate& panel) {
    const auto drawn = inspection::panelPicture(panel);
    return drawn ? std::optional(PixelRep::fromBitmap(*drawn)) : std::nullopt;
}

std::optional<PixelRep> panelPixelsRep(const BarController& bar) {
    const auto drawn = inspection::panelPicture(bar);
    return drawn ? std::optional(PixelRep::fromBitmap(*drawn)) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ownPixelsPNG(const BarPanelSubstrate& panel) {
    const auto drawn = inspection::panelPicture(panel);
    return drawn ? platform::pngBytes(*drawn) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ownPixelsPNG(const BarController& bar) {
    const auto drawn = inspection::panelPicture(bar);
    return drawn ? platform::pngBytes(*drawn) : std::nullopt;
}

std::optional<std::int64_t> backgroundTranslucency(const BarPanelSubstrate& panel) {
    platform::assertMainThread("backgroundTranslucency");
    const auto pixels = inspection::panelBackgroundPixels(panel);
    return pixels ? std::optional(translucentPixelCount(PixelRep::fromBitmap(*pixels)))
                  : std::nullopt;
}

std::optional<std::array<std::uint8_t, 3>> sampleSelfDrawnFill(const BarPanelSubstrate& panel,
                                                               const CodableColor& color) {
    platform::assertMainThread("sampleSelfDrawnFill");
    const auto drawn = inspection::selfDrawnFillPicture(
        panel, platform::SRGBColor{color.red, color.green, color.blue, color.alpha});
    if (!drawn) {
        return std::nullopt;
    }
    const std::uint32_t middle = drawn->pixel(drawn->width / 2, drawn->height / 2);
    return std::array<std::uint8_t, 3>{std::uint8_t(platform::redOf(middle)),
                                       std::uint8_t(platform::greenOf(middle)),
                                       std::uint8_t(platform::blueOf(middle))};
}

std::optional<std::string> unmeasurableReason(const platform::View* surface) {
    if (!surface || !surface->layer()) {
        return std::nullopt;
    }
    const auto& fill = surface->layer()->model().backgroundColor;
    if (fill && *fill == platform::SystemAppearance::shared().color(
                             platform::SystemColor::windowBackground)) {
        return "fill aliases panelPixelsRep's own no-material backdrop by construction";
    }
    return std::nullopt;
}

} // namespace vorlane::probes
