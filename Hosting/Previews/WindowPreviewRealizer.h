// A realizer of window previews: an object that makes the picture of a hover tower's window cell
// for a set of preview keys.
#pragma once

#include <set>
#include <string>

namespace vorlane {

// Main thread only.
class WindowPreviewRealizer {
public:
    virtual ~WindowPreviewRealizer();
    // The preview keys it answers for.
    virtual std::set<std::string> keys() const = 0;
};

} // namespace vorlane
