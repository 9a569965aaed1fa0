// The boxes of tower cells.
#include "Hosting/Captions/CaptionedBoxComposer.h"

#include <utility>
#include <vector>

namespace vorlane::CaptionedBoxComposer {
namespace {

// Each cell is built as a tree of flex boxes, with leaves wrapped as children and handed to one
// container helper. The row and the caption share one icon-and-title builder, and the captioned
// cell nests that caption above its body image.
FlexChild leafChild(Leaf leaf) {
    return FlexChild{0, FlexContent::leaf(std::move(leaf))};
}

FlexBox box(Axis direction, double gap, FlexPadding padding, CrossAlign align, MainAlign justify,
            std::vector<FlexChild> children) {
    return FlexBox{direction, gap, padding, align, justify, std::move(children)};
}

// Both callers get the icon and title centred across the row; they differ in gap, padding and
// where the pair sits along it.
FlexBox iconAndTitle(const ImageRef& icon, double iconSide, const std::string& title, double gap,
                     FlexPadding padding, MainAlign justify) {
    return box(Axis::row, gap, padding, CrossAlign::center, justify,
               {leafChild(Leaf::image(icon, iconSide)), leafChild(Leaf::label(title))});
}

} // namespace

FlexBox imageOnly(const ImageRef& image) {
    return box(Axis::column, 0, FlexPadding{}, CrossAlign::center, MainAlign::center,
               {leafChild(Leaf::image(image))});
}

FlexBox row(const ImageRef& icon, double iconSide, const std::string& title) {
    return iconAndTitle(icon, iconSide, title, rowGap, FlexPadding{}, MainAlign::center);
}

FlexBox caption(const ImageRef& icon, double iconSide, const std::string& title, double pad) {
    return iconAndTitle(icon, iconSide, title, headerGap, FlexPadding{pad, pad, pad, pad},
                        MainAlign::start);
}

FlexBox captioned(const ImageRef& headerIcon, double headerIconSide, const std::string& title,
                  const ImageRef& body, double captionPad) {
    // Two columns are needed: this one lines caption and image up at their start, while the outer
    // one centres the pair as a unit. Centring here would shift each part separately.
    FlexBox inner =
        box(Axis::column, stackGap, FlexPadding{}, CrossAlign::start, MainAlign::start,
            {FlexChild{0, FlexContent::box(caption(headerIcon, headerIconSide, title, captionPad))},
             leafChild(Leaf::image(body))});
    // With a single child this gap separates nothing; the space between caption and image comes
    // from the inner column.
    return box(Axis::column, stackGap, FlexPadding{}, CrossAlign::center, MainAlign::center,
               {FlexChild{0, FlexContent::box(std::move(inner))}});
}

} // namespace vorlane::CaptionedBoxComposer
