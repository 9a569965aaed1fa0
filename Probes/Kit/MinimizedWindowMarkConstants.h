// The two process-wide values of the minimized mark probe's snapshots: the dark grey backdrop
// they are drawn on and the flex content of the item view they draw. Each is built on its first
// read, once, and kept for the life of the process; every read answers the same object.
#pragma once

#include "Engine/Layout/FlexBox.h"
#include "Platform/Geometry/Color.h"

namespace vorlane::probes::MinimizedWindowMarkProbe {

// Opaque dark grey: red, green and blue 0.12.
const platform::SRGBColor& backdropColor();

// A row without gap or padding, aligned and justified at the start, with one child that does not
// grow: the "window" icon without a size of its own.
const FlexBox& itemBox();

} // namespace vorlane::probes::MinimizedWindowMarkProbe
