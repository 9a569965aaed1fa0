// The content measure of a captured window: how much of it is opaque, and how varied the opaque
// part is.
#include "Platform/Desktop/WindowCapture.h"

#include <cstddef>

namespace vorlane::platform {

std::optional<CaptureContentMeasure> measureCaptureContent(const CapturedImage& image) {
    constexpr int grid = 32;
    if (image.width < 2 || image.height < 2) {
        return std::nullopt;
    }
    const auto expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.rgba.size() != expected) {
        return std::nullopt;
    }
    int opaque = 0;
    double sum = 0.0;
    double sumOfSquares = 0.0;
    for (int row = 0; row < grid; ++row) {
        // The sample at the centre of each grid cell.
        const auto y = static_cast<std::size_t>((2 * row + 1) * image.height / (2 * grid));
        for (int column = 0; column < grid; ++column) {
            const auto x = static_cast<std::size_t>((2 * column + 1) * image.width / (2 * grid));
            const std::size_t at = (y * static_cast<std::size_t>(image.width) + x) * 4;
            if (image.rgba[at + 3] < 128) {
                continue;
            }
            ++opaque;
            const double luma =
                0.299 * image.rgba[at] + 0.587 * image.rgba[at + 1] + 0.114 * image.rgba[at + 2];
            sum += luma;
            sumOfSquares += luma * luma;
        }
    }
    CaptureContentMeasure measure;
    measure.opaqueFraction = static_cast<double>(opaque) / (grid * grid);
    if (opaque > 0) {
        const double mean = sum / opaque;
        const double variance = sumOfSquares / opaque - mean * mean;
        measure.lumaVariance = variance > 0.0 ? variance : 0.0;
    }
    return measure;
}

} // namespace vorlane::platform
