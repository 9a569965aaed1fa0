// The content measure of a captured window: how much of it is opaque, and how varied the opaque
// part is.
#include "Platform/Desktop/WindowCapture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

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

CapturedImage shrunkImage(const CapturedImage& image, int width, int height) {
    CapturedImage shrunk;
    shrunk.width = width;
    shrunk.height = height;
    shrunk.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const auto sourceWidth = static_cast<std::size_t>(image.width);
    for (int row = 0; row < height; ++row) {
        // The source rows [top, bottom) that this target row covers; never empty, because the
        // target is no larger than the source.
        const int top = row * image.height / height;
        const int bottom = (row + 1) * image.height / height;
        for (int column = 0; column < width; ++column) {
            const int left = column * image.width / width;
            const int right = (column + 1) * image.width / width;
            std::array<unsigned, 4> sums{};
            for (int y = top; y < bottom; ++y) {
                const std::size_t rowStart = static_cast<std::size_t>(y) * sourceWidth;
                for (int x = left; x < right; ++x) {
                    const std::size_t at = (rowStart + static_cast<std::size_t>(x)) * 4;
                    for (std::size_t channel = 0; channel < 4; ++channel) {
                        sums[channel] += image.rgba[at + channel];
                    }
                }
            }
            const auto count = static_cast<unsigned>((bottom - top) * (right - left));
            const std::size_t out =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(column)) *
                4;
            for (std::size_t channel = 0; channel < 4; ++channel) {
                // Rounded to the nearest byte.
                shrunk.rgba[out + channel] =
                    static_cast<std::uint8_t>((sums[channel] + count / 2) / count);
            }
        }
    }
    return shrunk;
}

CapturedImage fittedImage(CapturedImage image, int maxWidth, int maxHeight) {
    if (image.width < 1 || image.height < 1 || maxWidth < 1 || maxHeight < 1 ||
        (image.width <= maxWidth && image.height <= maxHeight) ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return image;
    }
    const double scale = std::min(static_cast<double>(maxWidth) / image.width,
                                  static_cast<double>(maxHeight) / image.height);
    const int width = std::clamp(static_cast<int>(std::floor(image.width * scale)), 1, maxWidth);
    const int height = std::clamp(static_cast<int>(std::floor(image.height * scale)), 1, maxHeight);
    return shrunkImage(image, std::min(width, image.width), std::min(height, image.height));
}

void drawOver(CapturedImage& target, const CapturedImage& source, int x, int y) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + source.width, target.width);
    const int bottom = std::min(y + source.height, target.height);
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            const std::size_t from =
                (static_cast<std::size_t>(row - y) * static_cast<std::size_t>(source.width) +
                 static_cast<std::size_t>(column - x)) *
                4;
            const std::size_t to =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(target.width) +
                 static_cast<std::size_t>(column)) *
                4;
            const unsigned keep = 255u - source.rgba[from + 3];
            for (std::size_t channel = 0; channel < 4; ++channel) {
                target.rgba[to + channel] = static_cast<std::uint8_t>(
                    source.rgba[from + channel] + (target.rgba[to + channel] * keep + 127u) / 255u);
            }
        }
    }
}

CapturedImage resizedImage(CapturedImage image, int width, int height) {
    if (image.width == width && image.height == height) {
        return image;
    }
    if (width <= image.width && height <= image.height) {
        return shrunkImage(image, width, height);
    }
    CapturedImage resized;
    resized.width = width;
    resized.height = height;
    resized.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int row = 0; row < height; ++row) {
        const auto fromRow = static_cast<std::size_t>(
            std::min(image.height - 1,
                     static_cast<int>((static_cast<long long>(row) * image.height) / height)));
        for (int column = 0; column < width; ++column) {
            const auto fromColumn = static_cast<std::size_t>(
                std::min(image.width - 1,
                         static_cast<int>((static_cast<long long>(column) * image.width) / width)));
            const std::size_t from =
                (fromRow * static_cast<std::size_t>(image.width) + fromColumn) * 4;
            const std::size_t to =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(column)) *
                4;
            std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        resized.rgba.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return resized;
}

} // namespace vorlane::platform
