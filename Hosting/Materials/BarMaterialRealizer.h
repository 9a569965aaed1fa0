// A realizer of bar materials: an object that draws the bar's surface for a set of material
// keys.
#pragma once

#include <set>
#include <string>

namespace vorlane {

// Main thread only.
class BarMaterialRealizer {
public:
    virtual ~BarMaterialRealizer();
    // The material keys it answers for; may be empty.
    virtual std::set<std::string> keys() const = 0;
};

} // namespace vorlane
