// What the drawing probes share: the scale their off-screen views are measured at.
#pragma once

namespace vorlane::probes {

// The backing scale of the main screen; 1 when there is none.
double mainScreenBackingScale();

} // namespace vorlane::probes
