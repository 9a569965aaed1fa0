// Crops icons to their opaque content, so icons that carry transparent margins of different
// widths fill their slots alike, and remembers each crop under the reference the icon was loaded
// for. Window pictures are left alone.
#pragma once

#include "Engine/Look/ImageRef.h"
#include "Platform/UI/Bitmap.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace vorlane {

// The planted fault of the crop memory: an icon that needs no crop is remembered as its own crop.
inline constexpr std::string_view iconNormalizerCachesFullBleedFault =
    "icon-normalizer-caches-full-bleed";

// Main thread only; the cache is not locked.
class IconNormalizer final {
public:
    // The process-wide normaliser, made on first use; nothing evicts its entries.
    static IconNormalizer& shared();

    // The cached crop of `ref` when there is one; otherwise the crop of `image`, stored under
    // `ref`. An image that needs no crop, or that cannot be cropped, comes back as given and is
    // not stored as a crop, so a new image for the reference is looked at again; the very same
    // image (the same pixels) handed in again is known to need nothing and is not scanned again.
    // A window picture (the host image of a window's identity) is a capture that changes with
    // the window: it comes back as given, neither cropped nor remembered.
    platform::Image normalizedImage(const ImageRef& ref, const platform::Image& image);
    // Whether the reference names the picture of a window rather than an icon.
    static bool isWindowPicture(const ImageRef& ref);

    // The image cut to the pixels whose alpha reaches 110 of 255 on a 64 × 64 thumbnail, at most
    // 264 pixels on its longer side, with its point size shrunk by the same fractions and its
    // template flag kept. The image itself (same pixels) when its content already spans 1.5 to
    // 62.5 thumbnail pixels on both axes; none for an image without size or without any pixel
    // that opaque.
    static std::optional<platform::Image> cropToOpaqueBounds(const platform::Image& image);

    std::size_t cacheSize() const { return cache_.size(); }

private:
    std::unordered_map<ImageRef, platform::Image> cache_;
    // The last image of each reference that needed no crop.
    std::unordered_map<ImageRef, platform::Image> examined_;
};

} // namespace vorlane
