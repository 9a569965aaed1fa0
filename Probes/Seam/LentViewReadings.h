// Narrow values a check reads of an item view the bar lends it (or one a check made itself):
// what it was built with, where it stands and what it draws, each taken when asked for. The view
// itself never leaves the call it was lent for. Main thread only.
#pragma once

#include "Engine/Layout/Orientation.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/TextSet.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BoxItemView;

namespace inspection {

// The facts of the view's item as a right click on it reads them: its identity (the token as
// its id), section, capability keys and traits.
ItemFacts itemFactsOf(const BoxItemView& view);
// The footprint the view hosts members in: its granted container box, else its fold-host
// footprint, else its declared container footprint; none for a view that hosts none.
std::optional<platform::Size> containerFootprintOf(const BoxItemView& view);
// The centre of the view's bounds in its window's coordinates; none for a view in no window.
std::optional<platform::Point> boundsCentreInWindow(const BoxItemView& view);
// The view's bounds in screen coordinates; none for a view in no window.
std::optional<platform::Rect> boundsOnScreen(const BoxItemView& view);
// The origin of the view's frame as its layer's presentation shows it now, running glides
// included; none for a view without a layer.
std::optional<platform::Point> presentedOrigin(const BoxItemView& view);
// The texts the view's leaf views speak to accessibility, in leaf order (leaves without one
// skipped).
std::vector<std::string> leafAccessibilityValues(const BoxItemView& view);
// The frame of the view's picture leaf (its preview image, else its first image leaf), in the
// view's coordinates; none without one.
std::optional<platform::Rect> imageViewFrame(const BoxItemView& view);

// How many windows the view stands for and which of them is active; none for a view that stands
// for no set of windows.
struct WindowSetReading {
    std::int64_t slotCount = 0;
    std::optional<std::int64_t> activeIndex;
};
std::optional<WindowSetReading> windowSetOf(const BoxItemView& view);
// The view's shown multiplicity slot marks, in slot order: each one's leading edge and whether it
// wears the mark colour of the view's mark appearance itself (not its dimmed form).
struct MultiplicitySlotReading {
    double minX = 0;
    bool solid = false;
};
std::vector<MultiplicitySlotReading> shownMultiplicitySlots(const BoxItemView& view);

// The frames of the badges the view placed, in placing order, and of its close chip (none
// without one), each in the view's own coordinates.
std::vector<platform::Rect> placedBadgeFrames(const BoxItemView& view);
// The frames of the badges the view placed, in placing order, each as its own view holds it (in
// the view it stands in).
std::vector<platform::Rect> placedBadgeViewFrames(const BoxItemView& view);
std::optional<platform::Rect> closeChipFrame(const BoxItemView& view);

// The translation the view's content layer wears across the bar, as the model holds it; none
// without a content layer.
std::optional<platform::Point> contentLayerTranslation(const BoxItemView& view);
// The frame of the view's active indicator mark as the model holds it; none without the mark.
std::optional<platform::Rect> activeIndicatorFrame(const BoxItemView& view);

// Where the view's marks stand across a bar of that orientation, in the view's own layer: the
// centre of each mark's layer on the cross axis, carried up through its superlayers, as the model
// holds it or as the presentation shows it. The first two leaves, the first placed badge and the
// active indicator while shown; none for a mark that is missing or whose layer is not under the
// view's.
struct MarkCentresAcross {
    std::optional<double> firstLeaf;
    std::optional<double> secondLeaf;
    std::optional<double> firstBadge;
    std::optional<double> shownIndicator;
};
MarkCentresAcross markCentresAcross(const BoxItemView& view, Orientation orientation,
                                    bool presentation);

} // namespace inspection

} // namespace vorlane
