// Thumbnail fitting and the icon fallback.
#include "Hosting/Interaction/PreviewThumbnailLayout.h"

#include "Engine/Model/ItemIdentityForms.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vorlane {

namespace PreviewThumbnailLayout {

namespace {

// Scales a source by one ratio for both sides, and places the result in a box. For 1600 by 1000 in
// 400 by 300 the ratios are 0.25 and 0.3: fitting takes the smaller and gives 400 by 250, covering
// takes the larger and gives 480 by 300.
platform::Size scaled(platform::Size source, platform::Size box, platform::Size fallback,
                      bool cover) {
    // Guards the divisions below; written as a negated conjunction, it also sends NaN sides to the
    // fallback.
    if (!(source.width > 0 && source.height > 0 && box.width > 0 && box.height > 0)) {
        return fallback;
    }
    const double across = box.width / source.width;
    const double down = box.height / source.height;
    // The cap at 1.0 applies to covering too, so a source smaller than the box keeps its size and
    // does not fill it.
    const double scale = std::min(cover ? std::max(across, down) : std::min(across, down), 1.0);
    return platform::Size{std::round(source.width * scale), std::round(source.height * scale)};
}

double offset(double box, double extent, PreviewBoxAlignment alignment) {
    switch (alignment) {
    case PreviewBoxAlignment::start:
        return 0.0;
    case PreviewBoxAlignment::center:
        // Negative when the extent exceeds the box: 480 in 400 gives -40, cropping both sides
        // equally.
        return std::round((box - extent) * 0.5);
    case PreviewBoxAlignment::end:
        return std::round(box - extent);
    }
    return 0.0;
}

} // namespace

platform::Size fitted(platform::Size source, platform::Size within, platform::Size fallback) {
    return scaled(source, within, fallback, false);
}

platform::Size covering(platform::Size source, platform::Size over, platform::Size fallback) {
    return scaled(source, over, fallback, true);
}

platform::Rect placed(platform::Size size, platform::Size in, PreviewBoxAlignment horizontal,
                      PreviewBoxAlignment vertical) {
    return platform::Rect{
        {offset(in.width, size.width, horizontal), offset(in.height, size.height, vertical)}, size};
}

} // namespace PreviewThumbnailLayout

namespace NonWindowPreviewProvider {

std::optional<std::string> fallbackIconBundleID(const TextSet& traits) {
    return AppTrait::bundleID(traits);
}

} // namespace NonWindowPreviewProvider

} // namespace vorlane
