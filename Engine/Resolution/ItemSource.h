// An item source as the registries see it: an object that fills the bar with items and names
// itself by a stable identifier.
#pragma once

#include <string>

namespace vorlane {

// Implemented by every item source; main thread only. Only the identifier is declared here:
// asking a source for its items joins this interface together with the item records the
// resolution pass exchanges with it.
class ItemSource {
public:
    virtual ~ItemSource() = default;

    // Unique among registered sources; settings bags and signals address the source by it.
    virtual std::string id() const = 0;
};

} // namespace vorlane
