// Item views drawn by themselves, and the pixel and ratio arithmetic read from them.
#include "Probes/Marks/RawItemRender.h"

#include "Engine/Rendering/Contrast.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorlane::probes::marks {

namespace {

// Draws a view into a bitmap, optionally saves it as a PNG, and offers the small readings made
// from such pictures: single pixels, contrast ratios and their quoted list texts. Missing results
// travel as empty optionals, so a view that drew nothing leads to no sample instead of an error.
std::uint32_t channelByte(double value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

platform::SRGBColor srgbOf(const CodableColor& color) {
    return {color.red, color.green, color.blue, color.alpha};
}

} // namespace

platform::Bitmap solidPicture(const CodableColor& color, int width, int height) {
    // Negative sizes are raised to 0, which leaves no pixels to fill.
    platform::Bitmap bitmap = platform::Bitmap::blank(std::max(width, 0), std::max(height, 0), 1.0);
    // Packs alpha, red, green and blue from the top byte down. The colour's own alpha is ignored:
    // 0.2, 0.42, 0.85 becomes 51, 107, 217 and so 0xFF336BD9.
    const std::uint32_t pixel = 0xFF000000u | channelByte(color.red) << 16 |
                                channelByte(color.green) << 8 | channelByte(color.blue);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), pixel);
    return bitmap;
}

RawRender renderRaw(platform::View& view, std::string_view name,
                    const std::optional<CodableColor>& surface,
                    const std::optional<std::filesystem::path>& folder) {
    if (surface && view.layer()) {
        view.layer()->setBackgroundColor(srgbOf(*surface));
    }
    RawRender render;
    platform::Bitmap drawing = inspection::drawingOf(view);
    // Returns with neither bitmap nor path, and no file is written for an empty drawing.
    if (drawing.isEmpty()) {
        return render;
    }
    if (folder) {
        if (const auto png = platform::pngBytes(drawing)) {
            render.path = writeProbeEvidence(*folder, std::string(name) + ".png", *png);
        }
    }
    // Moved last, because the PNG is encoded from the same bitmap. A failed encoding leaves the
    // path empty but still hands the bitmap over.
    render.bitmap = std::move(drawing);
    return render;
}

std::optional<CodableColor> sampleAt(const std::optional<platform::Bitmap>& bitmap,
                                     platform::Point point, const platform::Rect& rect) {
    if (!bitmap) {
        return std::nullopt;
    }
    return inspection::pixelAt(*bitmap, point, rect);
}

double contrastOf(const CodableColor& a, const CodableColor& b) {
    return Contrast::ratio(a, b);
}

std::string twoDecimals(double value) {
    return platform::formatFixed(value, 2);
}

std::string ratioListText(const std::vector<double>& ratios) {
    std::string text = "[";
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        // The separator goes before each entry but the first, so no comma trails.
        text += (i ? ", \"" : "\"") + twoDecimals(ratios[i]) + "\"";
    }
    return text + "]";
}

std::string nameListText(const std::vector<std::string>& names) {
    std::string text = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i ? ", \"" : "\"") + names[i] + "\"";
    }
    return text + "]";
}

} // namespace vorlane::probes::marks
