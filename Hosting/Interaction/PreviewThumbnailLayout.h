// How a window thumbnail is fitted into (or cropped to cover) a preview box and aligned in it,
// and which application icon stands in for an item with no window to capture.
#pragma once

#include "Engine/Model/TextSet.h"
#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorlane {

enum class PreviewBoxAlignment { start, center, end };

namespace PreviewThumbnailLayout {

// Scaled to fit inside the box, never enlarged, each side rounded to the nearest point (halves
// away from zero); the fallback when a side of the source or the box is not positive.
platform::Size fitted(platform::Size source, platform::Size within, platform::Size fallback);
// The same, scaled to cover the box (and be cropped by it).
platform::Size covering(platform::Size source, platform::Size over, platform::Size fallback);
// The size placed in the box by the alignments, its origin relative to the box and rounded.
platform::Rect placed(platform::Size size, platform::Size in, PreviewBoxAlignment horizontal,
                      PreviewBoxAlignment vertical);

} // namespace PreviewThumbnailLayout

namespace NonWindowPreviewProvider {

// The application of an "app:" trait (the text after the prefix); none without one. Which one of
// several is taken follows the set's order.
std::optional<std::string> fallbackIconBundleID(const TextSet& traits);
// An item shows its application's icon exactly when it has no window number.
inline bool needsIconFallback(std::optional<std::uint32_t> windowNumber) {
    return !windowNumber.has_value();
}

} // namespace NonWindowPreviewProvider

} // namespace vorlane
