// The width and frames of a line of badges.
#include "Engine/Rendering/BadgeLineLayout.h"

#include <cstddef>

namespace vorlane {

namespace {

// Computes the width and the square frames of a badge line, with one shared guard deciding for
// both when the line is empty.
bool empty(int count, double side) {
    // Negated because a comparison with NaN is false: side <= 0 would let NaN through.
    return count < 1 || !(side > 0);
}

} // namespace

double BadgeLineLayout::reserve(int count, double side) {
    if (empty(count, side)) {
        return 0;
    }
    return count * side + (count - 1) * gap;
}

std::vector<platform::Rect> BadgeLineLayout::frames(int count, double side, double trailingX,
                                                    double centerY) {
    std::vector<platform::Rect> frames;
    if (empty(count, side)) {
        return frames;
    }
    frames.reserve(static_cast<std::size_t>(count));
    // Left edge of the first square. With trailingX 100, side 16 and count 3, x runs 84, 64, 44,
    // and reserve() gives 56.
    double x = trailingX - side;
    const double y = centerY - side / 2;
    for (int index = 0; index < count; ++index) {
        frames.push_back(platform::Rect{{x, y}, {side, side}});
        x -= side + gap;
    }
    return frames;
}

} // namespace vorlane
