// How many lines a multi-line label's text wraps to at a width, and how tall that makes it, so
// a form can reserve exactly the height a wrapping caption needs. The width is the text's own:
// no padding is added.
#pragma once

#include "Platform/UI/Text.h"

#include <string>

namespace vorlane::platform {

// How a line that does not fit is broken. Only the two wrapping modes make more than one line of
// a paragraph; the others keep each paragraph on one line (clipped or truncated when drawn).
enum class LineBreakMode {
    wordWrapping, // at word boundaries; a word longer than the width is broken anywhere
    charWrapping, // at any character
    clipping,
    truncatingHead,
    truncatingTail,
    truncatingMiddle,
};

struct WrappingLabel {
    std::string text;
    Font font;
    LineBreakMode lineBreakMode = LineBreakMode::wordWrapping;
};

namespace WrappingLabelMetrics {

// The number of lines at the width, at least 1. Explicit line breaks ("\n") start new lines; a
// final one adds none.
int lineCount(const WrappingLabel& label, double width);
// The height of one line of the label's font, as a one-line label of it fits.
double singleLineHeight(const WrappingLabel& label);
// lineCount times singleLineHeight.
double height(const WrappingLabel& label, double width);

} // namespace WrappingLabelMetrics

} // namespace vorlane::platform
