// The content measure of a captured window: how much of it is opaque, and how varied the opaque
// part is.
#include "Platform/Desktop/WindowCapture.h"

#include <cstddef>

namespace vorlane::platform {
namespace {

bool sampleable(const CapturedImage& image) {
    if (image.width < 2 || image.height < 2) {
        return false;
    }
    const auto expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    return image.rgba.size() == expected;
}

// The byte offset of the sample at (row, column) of a grid x grid lattice whose first and last
// rows and columns lie on the picture's edges.
std::size_t sampleOffset(const CapturedImage& image, int grid, int row, int column) {
    const auto y = static_cast<std::size_t>((image.height - 1) * row / (grid - 1));
    const auto x = static_cast<std::size_t>((image.width - 1) * column / (grid - 1));
    return (y * static_cast<std::size_t>(image.width) + x) * 4;
}

} // namespace

bool hasRealContent(const CapturedImage& image) {
    constexpr int grid = 16;
    if (!sampleable(image)) {
        return false;
    }
    for (int row = 0; row < grid; ++row) {
        for (int column = 0; column < grid; ++column) {
            if (image.rgba[sampleOffset(image, grid, row, column) + 3] != 0) {
                return true;
            }
        }
    }
    return false;
}

std::optional<CaptureContentMeasure> measureCaptureContent(const CapturedImage& image) {
    constexpr int grid = 32;
    if (!sampleable(image)) {
        return std::nullopt;
    }
    int opaque = 0;
    double sum = 0.0;
    double sumOfSquares = 0.0;
    for (int row = 0; row < grid; ++row) {
        for (int column = 0; column < grid; ++column) {
            const std::size_t at = sampleOffset(image, grid, row, column);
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
