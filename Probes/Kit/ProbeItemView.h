// A top-level item view of a fixture bar as a probe holds it across the bar's passes. Main
// thread only.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"

#include <memory>
#include <string>

namespace vorlane::probes {

// A top-level item view of a fixture bar, named by its identity: each reading asks the bar
// afresh, and once the bar no longer shows it (or is gone) it answers what it read last, as the
// view itself, taken off the bar, would.
class ProbeItemView {
public:
    ProbeItemView(const BarController& bar, inspection::ItemViewReading reading);

    ItemIdentity identity() const { return ItemIdentity{last_.identity}; }
    const std::string& section() const { return now().section; }
    platform::Rect frame() const { return now().frame; }
    bool isHidden() const { return now().hidden; }
    // The whole reading, members included.
    const inspection::ItemViewReading& reading() const { return now(); }

private:
    const inspection::ItemViewReading& now() const;

    std::weak_ptr<const BarController> bar_;
    mutable inspection::ItemViewReading last_;
};

} // namespace vorlane::probes
