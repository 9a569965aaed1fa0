// Cropping icons to their opaque bounds, found on a fixed thumbnail.
#include "Vorlane/ItemViews/IconNormalizer.h"

#include "Engine/Layout/OpaqueBounds.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Images.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace vorlane {

namespace {

constexpr int thumbnailSide = 64;
constexpr std::uint8_t opaqueThreshold = 110;
// Content reaching this far into the thumbnail's edge pixels already fills its square.
constexpr double fillsFrom = 1.5 / 64.0;
constexpr double fillsTo = 62.5 / 64.0;
constexpr double longestCropSide = 264;

} // namespace

bool IconNormalizer::isWindowPicture(const ImageRef& ref) {
    const auto* host = ref.as<ImageRef::HostImage>();
    return host && host->token.starts_with(WindowIdentity::prefix);
}

IconNormalizer& IconNormalizer::shared() {
    static IconNormalizer instance;
    return instance;
}

platform::Image IconNormalizer::normalizedImage(const ImageRef& ref, const platform::Image& image) {
    platform::assertMainThread("IconNormalizer.normalizedImage");
    if (isWindowPicture(ref)) {
        return image;
    }
    if (const auto found = cache_.find(ref); found != cache_.end()) {
        return found->second;
    }
    if (const auto seen = examined_.find(ref); seen != examined_.end() && seen->second == image) {
        return image;
    }
    const auto cropped = cropToOpaqueBounds(image);
    if (!cropped || *cropped == image) {
        if (cropped && platform::plantedFault(iconNormalizerCachesFullBleedFault)) {
            cache_.emplace(ref, image);
            return image;
        }
        examined_.insert_or_assign(ref, image);
        return image;
    }
    cache_.emplace(ref, *cropped);
    return *cropped;
}

std::optional<platform::Image> IconNormalizer::cropToOpaqueBounds(const platform::Image& image) {
    const platform::Size points = image.size();
    if (image.isNull() || !(points.width > 0) || !(points.height > 0)) {
        return std::nullopt;
    }
    platform::Bitmap thumbnail = platform::Bitmap::blank(thumbnailSide, thumbnailSide, 1.0);
    platform::Images::draw(image, thumbnail, {{0, 0}, {thumbnailSide, thumbnailSide}});
    // Rows bottom to top, so the bounds come out with y measured from the bottom.
    std::vector<std::uint8_t> alpha(std::size_t(thumbnailSide) * thumbnailSide);
    for (int row = 0; row < thumbnailSide; ++row) {
        for (int column = 0; column < thumbnailSide; ++column) {
            alpha[std::size_t(row) * thumbnailSide + column] = static_cast<std::uint8_t>(
                platform::alphaOf(thumbnail.pixel(column, thumbnailSide - 1 - row)));
        }
    }
    const auto bounds =
        OpaqueBounds::fractionalBounds(alpha, thumbnailSide, thumbnailSide, opaqueThreshold);
    if (!bounds) {
        return std::nullopt;
    }
    if (bounds->minX() <= fillsFrom && bounds->minY() <= fillsFrom && bounds->maxX() >= fillsTo &&
        bounds->maxY() >= fillsTo) {
        return image;
    }
    const platform::Bitmap& source = image.bitmap();
    platform::Size pixelSize{double(source.width), double(source.height)};
    if (!(pixelSize.width > 0) || !(pixelSize.height > 0)) {
        pixelSize = {points.width * 2, points.height * 2};
    }
    pixelSize = OpaqueBounds::clampedToLongestSide(pixelSize, longestCropSide);
    const int width = static_cast<int>(pixelSize.width);
    const int height = static_cast<int>(pixelSize.height);
    if (width < 1 || height < 1) {
        return std::nullopt;
    }
    platform::Bitmap drawn = platform::Bitmap::blank(width, height, 1.0);
    platform::Images::draw(image, drawn, {{0, 0}, {double(width), double(height)}});
    const platform::Rect cut = OpaqueBounds::topLeftSourceRect(*bounds, pixelSize);
    // Widened to whole pixels.
    const double x0 = std::floor(cut.minX());
    const double y0 = std::floor(cut.minY());
    const double x1 = std::ceil(cut.maxX());
    const double y1 = std::ceil(cut.maxY());
    const auto cropped =
        platform::Images::crop(platform::Image(std::move(drawn), image.isTemplate()), int(x0),
                               int(y0), int(x1 - x0), int(y1 - y0));
    if (!cropped) {
        return std::nullopt;
    }
    const platform::Size newSize{points.width * bounds->width(), points.height * bounds->height()};
    if (!(newSize.width > 0) || !(newSize.height > 0)) {
        return std::nullopt;
    }
    platform::Bitmap pixels = cropped->bitmap();
    pixels.scale = pixels.width / newSize.width;
    return platform::Image(std::move(pixels), image.isTemplate());
}

} // namespace vorlane
