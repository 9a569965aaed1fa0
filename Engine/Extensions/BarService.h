// The host's bar as extensions reach it under the host-service key "bar": where the bar is on
// the screen and how much room its items have.
#pragma once

#include "Platform/Geometry/Geometry.h"

namespace vorlane {

// Main thread only.
class BarService {
public:
    virtual ~BarService() = default;

    // The frame, in screen coordinates, of the window holding the bar's content; the zero
    // rectangle while there is none.
    virtual platform::Rect barFrame() const = 0;
    // Points along the bar's main axis that items may take: the bar's length less its two end
    // pads, never below 0.
    virtual double availableLength() const = 0;
};

} // namespace vorlane
