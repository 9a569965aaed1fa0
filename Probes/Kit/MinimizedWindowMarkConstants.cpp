// The minimized mark probe's backdrop and item content, built once.
#include "Probes/Kit/MinimizedWindowMarkConstants.h"

#include "Engine/Layout/Leaf.h"
#include "Engine/Look/ImageRef.h"

namespace vorlane::probes::MinimizedWindowMarkProbe {

const platform::SRGBColor& backdropColor() {
    // A function-local static: concurrent first reads wait for the one initialisation.
    static const platform::SRGBColor color{0.12, 0.12, 0.12, 1.0};
    return color;
}

const FlexBox& itemBox() {
    static const FlexBox box = [] {
        FlexBox made;
        made.direction = Axis::row;
        made.gap = 0;
        made.padding = FlexPadding{};
        made.align = CrossAlign::start;
        made.justify = MainAlign::start;
        made.children.push_back(
            FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol("window")))});
        return made;
    }();
    return box;
}

} // namespace vorlane::probes::MinimizedWindowMarkProbe
