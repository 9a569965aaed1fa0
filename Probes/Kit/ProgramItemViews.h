// The program's own item views of a fixture bar, for the probes that still read a drawn view
// directly (its superview, its subviews, its footprints) or write one; the others read
// ProbeItemView. Main thread only.
#pragma once

#include "Vorlane/Controller/BarController.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vorlane {
class BoxItemView;
} // namespace vorlane

namespace vorlane::probes {

// The render pass's top-level item views, in stored order; empty without the program's render.
std::vector<std::shared_ptr<BoxItemView>> probeTopLevelViewObjects(const BarController& bar);
// The first of them showing the identity; null when none does.
std::shared_ptr<BoxItemView> probeItemViewObject(const BarController& bar,
                                                 std::string_view identity);

} // namespace vorlane::probes
