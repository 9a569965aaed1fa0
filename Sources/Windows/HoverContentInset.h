// How much of an item's hover content inset applies: all of it to an image leaf, none to anything
// else.
#pragma once

namespace vorlane::HoverContentInset {

// `requirement` for an image leaf, 0 otherwise.
constexpr double appliedFraction(bool isImageLeaf, double requirement) {
    return isImageLeaf ? requirement : 0.0;
}

} // namespace vorlane::HoverContentInset
