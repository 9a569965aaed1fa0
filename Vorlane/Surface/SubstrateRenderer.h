// The image helpers of the bar's self-drawn surfaces, which the item views, tower previews and
// settings reuse: a resolved image as a drawable image, a colour record as a colour, and the
// grayscale, tint and dim treatments. HostPixelDrawing supplies the images the host draws for
// image handles; NoHostPixels knows none.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Rendering/ResolvedImage.h"
#include "Platform/Geometry/Color.h"
#include "Platform/UI/Bitmap.h"

#include <optional>

namespace vorlane {

class HostPixelDrawing {
public:
    virtual ~HostPixelDrawing() = default;
    virtual std::optional<platform::Image> pixels(const ResolvedImageHandle& handle) const = 0;
};

class NoHostPixels final : public HostPixelDrawing {
public:
    std::optional<platform::Image> pixels(const ResolvedImageHandle&) const override {
        return std::nullopt;
    }
};

namespace SubstrateRenderer {

// The side, in points, at which named artwork is drawn before views scale it to their boxes.
inline constexpr double kArtworkPointSize = 32.0;
inline constexpr double kArtworkScale = 2.0;

// An asset or a system symbol is the program's own artwork of that name (the kit's symbols);
// host pixels are what the host draws for the handle. Nothing when there is no such image.
std::optional<platform::Image> makeImage(const ResolvedImage& image, const HostPixelDrawing& host);

// The colour's sRGB components as they are.
platform::SRGBColor makeColor(const CodableColor& color);

// Grayscale (saturation 0) when asked, then the tint filling the image's shape (source-atop)
// when given, then dimming (drawn at 0.4) when asked; each on a new image of the same size. An
// image without pixels comes back unchanged.
platform::Image applyTreatments(const platform::Image& image,
                                const std::optional<CodableColor>& tint, bool grayscale, bool dim);

// The three steps one at a time.
platform::Image grayscaled(const platform::Image& image);
platform::Image tinted(const platform::Image& image, const platform::SRGBColor& tint);
platform::Image dimmed(const platform::Image& image);

} // namespace SubstrateRenderer

} // namespace vorlane
