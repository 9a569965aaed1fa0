#include "Probes/Kit/PanelPixelMeasures.h"

#include "Probes/Support/ProbeText.h"

#include <cstdio>
#include <cstdlib>

namespace vorlane::probes {

namespace {

int bytesPerPixel(const PixelRep& image) {
    return image.bitsPerPixel / 8;
}

// 8 bits a sample, one plane, and the bytes every addressed pixel needs.
bool passesCommonLimits(const PixelRep& image) {
    if (image.bitsPerSample != 8 || image.planar || image.data.empty()) {
        return false;
    }
    if (image.pixelsWide < 0 || image.pixelsHigh < 0 || image.bitsPerPixel < 8) {
        return false;
    }
    if (image.pixelsWide == 0 || image.pixelsHigh == 0) {
        return true;
    }
    const std::size_t rowBytes = std::size_t(image.pixelsWide) * std::size_t(bytesPerPixel(image));
    if (image.bytesPerRow < 0 || std::size_t(image.bytesPerRow) < rowBytes) {
        return false;
    }
    const std::size_t needed =
        std::size_t(image.bytesPerRow) * std::size_t(image.pixelsHigh - 1) + rowBytes;
    return image.data.size() >= needed;
}

std::size_t pixelOffset(const PixelRep& image, int column, int row) {
    return std::size_t(row) * std::size_t(image.bytesPerRow) +
           std::size_t(column) * std::size_t(bytesPerPixel(image));
}

// Where the colour channels start: after a leading alpha byte, when there is one.
std::size_t channelOffset(const PixelRep& image) {
    return image.bitsPerPixel >= 32 && image.alphaFirst ? 1 : 0;
}

std::size_t alphaOffset(const PixelRep& image) {
    return image.alphaFirst ? 0 : std::size_t(bytesPerPixel(image) - 1);
}

} // namespace

PixelRep PixelRep::fromCapture(const platform::CapturedImage& image) {
    PixelRep rep;
    rep.pixelsWide = image.width;
    rep.pixelsHigh = image.height;
    rep.bytesPerRow = image.width * 4;
    rep.data = image.rgba;
    return rep;
}

PixelRep PixelRep::fromBitmap(const platform::Bitmap& bitmap) {
    PixelRep rep;
    rep.pixelsWide = bitmap.width;
    rep.pixelsHigh = bitmap.height;
    rep.bytesPerRow = bitmap.width * 4;
    rep.data.reserve(bitmap.pixels.size() * 4);
    // In memory the words are BGRA on this machine; the measures read RGBA, alpha last.
    for (const std::uint32_t word : bitmap.pixels) {
        rep.data.push_back(std::uint8_t(platform::redOf(word)));
        rep.data.push_back(std::uint8_t(platform::greenOf(word)));
        rep.data.push_back(std::uint8_t(platform::blueOf(word)));
        rep.data.push_back(std::uint8_t(platform::alphaOf(word)));
    }
    return rep;
}

std::optional<std::int64_t> translucentPixelCount(const PixelRep& image) {
    if (!image.hasAlpha) {
        return 0;
    }
    if (!passesCommonLimits(image) || image.bitsPerPixel < 16) {
        return std::nullopt;
    }
    std::int64_t count = 0;
    for (int row = 0; row < image.pixelsHigh; ++row) {
        for (int column = 0; column < image.pixelsWide; ++column) {
            if (image.data[pixelOffset(image, column, row) + alphaOffset(image)] != 255) {
                ++count;
            }
        }
    }
    return count;
}

std::optional<std::int64_t> distinguishablePixelCount(const PixelRep& a, const PixelRep& b) {
    if (a.pixelsWide != b.pixelsWide || a.pixelsHigh != b.pixelsHigh) {
        return std::nullopt;
    }
    for (const PixelRep* image : {&a, &b}) {
        if (!passesCommonLimits(*image) || image->bitsPerPixel < 24) {
            return std::nullopt;
        }
    }
    std::int64_t count = 0;
    for (int row = 0; row < a.pixelsHigh; ++row) {
        for (int column = 0; column < a.pixelsWide; ++column) {
            const std::size_t atA = pixelOffset(a, column, row) + channelOffset(a);
            const std::size_t atB = pixelOffset(b, column, row) + channelOffset(b);
            int largest = 0;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                const int difference =
                    std::abs(int(a.data[atA + channel]) - int(b.data[atB + channel]));
                largest = difference > largest ? difference : largest;
            }
            if (largest >= 10) {
                ++count;
            }
        }
    }
    return count;
}

std::int64_t pixelCount(const PixelRep& image) {
    return std::int64_t(image.pixelsWide) * std::int64_t(image.pixelsHigh);
}

bool imagesDistinguishable(const std::optional<PixelRep>& a, const std::optional<PixelRep>& b) {
    if (!a || !b) {
        return false;
    }
    const auto count = distinguishablePixelCount(*a, *b);
    const std::int64_t pixels = pixelCount(*a);
    if (!count || pixels < 1) {
        return false;
    }
    return double(*count) / double(pixels) >= 0.2;
}

std::optional<std::array<double, 3>> meanChannelDistance(const PixelRep& image, int red, int green,
                                                         int blue) {
    if (!passesCommonLimits(image) || image.bitsPerPixel < 24 || pixelCount(image) < 1) {
        return std::nullopt;
    }
    const int targets[3] = {red, green, blue};
    double sums[3] = {0, 0, 0};
    for (int row = 0; row < image.pixelsHigh; ++row) {
        for (int column = 0; column < image.pixelsWide; ++column) {
            const std::size_t at = pixelOffset(image, column, row) + channelOffset(image);
            for (std::size_t channel = 0; channel < 3; ++channel) {
                sums[channel] += std::abs(int(image.data[at + channel]) - targets[channel]);
            }
        }
    }
    const double pixels = double(pixelCount(image));
    return std::array<double, 3>{sums[0] / pixels, sums[1] / pixels, sums[2] / pixels};
}

std::string centrePixelText(const std::optional<PixelRep>& image) {
    if (!image || image->pixelsWide < 1 || image->pixelsHigh < 1 || !passesCommonLimits(*image) ||
        image->bitsPerPixel < 24) {
        return "unknown";
    }
    const std::size_t at =
        pixelOffset(*image, image->pixelsWide / 2, image->pixelsHigh / 2) + channelOffset(*image);
    return "(" + std::to_string(image->data[at]) + "," + std::to_string(image->data[at + 1]) + "," +
           std::to_string(image->data[at + 2]) + ")";
}

std::string measureLineText(std::string_view name, bool meets, std::string_view detail) {
    return "MEASURE " + escapeProbeText(name) + ": " + (meets ? "MEETS" : "MISSES") + " (" +
           escapeProbeText(detail) + ")";
}

void printMeasureLine(std::string_view name, bool meets, std::string_view detail) {
    const std::string line = measureLineText(name, meets, detail) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

} // namespace vorlane::probes
