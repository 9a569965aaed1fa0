// A committed reorder keeps the item views: every item that has a view before the drag and
// still has one after it keeps the same view object, moved rather than built anew. The drag
// moves the first of five items behind the third and drops it; the probe also requires that the
// order did change and that all five items kept a view, so a refused drop or lost views cannot
// pass. One verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarReadings.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view viewReuseVariable = "VORLANE_PROBE_VIEW_REUSE";

namespace ViewReuseChecks {

inline constexpr std::string_view criterion = "REUSE-1";

// Item identity to the object showing it; the first of two views with one identity wins.
using ViewSnapshot = std::map<std::string, const void*>;

struct ReuseReading {
    // Identities with a view both before and after, in identity order.
    std::vector<std::string> persisting;
    // The persisting identities whose view object changed, ascending.
    std::vector<std::string> changed;
    // How many of the fixture's items are among the persisting.
    std::size_t fixturesPersisting = 0;
    bool reordered = false;
};

ReuseReading compare(const ViewSnapshot& before, const ViewSnapshot& after,
                     const std::vector<std::string>& fixtures, bool reordered);
// No view was rebuilt, the order changed and every fixture item kept a view.
bool reusePassed(const ReuseReading& reading);
// "persisting=<n> rebuilt=<m>", " changed=[<a>,<b>]" when any changed, then " reordered=<b>".
std::string reuseDetail(const ReuseReading& reading);

} // namespace ViewReuseChecks

// The render pass's top-level views by identity, the first view of an identity winning, each held
// so that no later view can take its place while the snapshot lives.
std::map<std::string, inspection::ViewInstance> snapshotItemViews(const BarController& bar);

// The probe's entry; the run ends the process.
void runViewReuseProbe(const ProbeRun& run);

} // namespace vorlane::probes
