// Named artwork, colours and the per-pixel treatments on premultiplied ARGB words.
#include "Vorlane/Surface/SubstrateRenderer.h"

#include "Platform/UI/Images.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vorlane::SubstrateRenderer {
namespace {

std::uint32_t argb(double a, double r, double g, double b) {
    const auto byte = [](double v) {
        return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// A new image of the same size and scale whose every pixel is `change` of the old one, given
// and answered as premultiplied components 0 … 1 (alpha, red, green, blue).
platform::Image mapped(const platform::Image& image,
                       const std::function<std::uint32_t(double, double, double, double)>& change) {
    if (image.isNull()) {
        return image;
    }
    platform::Bitmap bitmap = image.bitmap();
    for (auto& pixel : bitmap.pixels) {
        pixel = change(platform::alphaOf(pixel) / 255.0, platform::redOf(pixel) / 255.0,
                       platform::greenOf(pixel) / 255.0, platform::blueOf(pixel) / 255.0);
    }
    return platform::Image(std::move(bitmap), image.isTemplate());
}

} // namespace

std::optional<platform::Image> makeImage(const ResolvedImage& image, const HostPixelDrawing& host) {
    if (const auto* asset = image.as<ResolvedImage::Asset>()) {
        return platform::Symbols::image(asset->name, kArtworkPointSize, kArtworkScale);
    }
    if (const auto* symbol = image.as<ResolvedImage::SystemSymbol>()) {
        return platform::Symbols::image(symbol->name, kArtworkPointSize, kArtworkScale);
    }
    return host.pixels(std::get<ResolvedImage::HostPixels>(image.value()).handle);
}

platform::SRGBColor makeColor(const CodableColor& color) {
    return platform::SRGBColor{color.red, color.green, color.blue, color.alpha};
}

platform::Image grayscaled(const platform::Image& image) {
    // The luminance weights of the colour controls' saturation.
    return mapped(image, [](double a, double r, double g, double b) {
        const double y = 0.2125 * r + 0.7154 * g + 0.0721 * b;
        return argb(a, y, y, y);
    });
}

platform::Image tinted(const platform::Image& image, const platform::SRGBColor& tint) {
    // Source-atop: the tint where the image has alpha, in the image's alpha. The result has
    // its colour: no longer a template for whoever shows it to colour.
    const double ta = std::clamp(tint.alpha, 0.0, 1.0);
    const platform::Image result = mapped(image, [&](double a, double r, double g, double b) {
        return argb(a, tint.red * ta * a + r * (1 - ta), tint.green * ta * a + g * (1 - ta),
                    tint.blue * ta * a + b * (1 - ta));
    });
    return result.isNull() ? result : platform::Image(result.bitmap(), false);
}

platform::Image dimmed(const platform::Image& image) {
    return mapped(image, [](double a, double r, double g, double b) {
        return argb(a * 0.4, r * 0.4, g * 0.4, b * 0.4);
    });
}

platform::Image applyTreatments(const platform::Image& image,
                                const std::optional<CodableColor>& tint, bool grayscale, bool dim) {
    platform::Image result = image;
    if (grayscale) {
        result = grayscaled(result);
    }
    if (tint) {
        result = tinted(result, makeColor(*tint));
    }
    if (dim) {
        result = dimmed(result);
    }
    return result;
}

} // namespace vorlane::SubstrateRenderer
