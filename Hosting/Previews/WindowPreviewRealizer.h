// A realizer of window previews: an object that makes the picture of a hover tower's window cell
// for a set of preview keys.
#pragma once

#include "Hosting/Previews/PreviewContext.h"
#include "Platform/Scheduling/Task.h"

#include <set>
#include <string>

namespace vorlane {

// Main thread only.
class WindowPreviewRealizer {
public:
    virtual ~WindowPreviewRealizer();
    // The preview keys it answers for.
    virtual std::set<std::string> keys() const = 0;
    // The picture of one tower child; never fails: a realizer that cannot do better answers the
    // context's icon.
    virtual platform::Task<PreviewResult> realize(PreviewContext context) = 0;
};

} // namespace vorlane
