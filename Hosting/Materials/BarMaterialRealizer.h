// A realizer of bar materials: an object that draws the bar's surface for a set of material
// keys.
#pragma once

#include "Hosting/Materials/BarSurface.h"

#include <memory>
#include <set>
#include <string>

namespace vorlane {

// Main thread only.
class BarMaterialRealizer {
public:
    virtual ~BarMaterialRealizer();
    // The material keys it answers for; may be empty.
    virtual std::set<std::string> keys() const = 0;
    // A new surface for one of its keys; the caller owns it and installs it behind the bar's
    // items.
    virtual std::shared_ptr<BarSurface> makeSurface(const std::string& key) = 0;
    // Brings a surface it made in line with the bar's geometry and chrome; run on every apply.
    virtual void updateSurface(BarSurface& surface, const std::string& key,
                               const BarSurfaceContext& context) = 0;
};

} // namespace vorlane
