// What the Space preview and member activation checks share: the fixture of a home Space and an
// away Space whose window list follows the Space double, the precondition that the bar is
// configured to show other Spaces at all, the preview container over given windows, and the text
// of what the doubles recorded.
#pragma once

#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeRun.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
class BarController;
namespace inspection {
struct ItemViewReading;
} // namespace inspection
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view homeSpace = "probe.space.s1";
inline constexpr std::string_view awaySpace = "probe.space.s2";

struct TwoSpaceServices {
    std::shared_ptr<DragProbeWindowService> windows;
    std::shared_ptr<DragProbeSpaceService> spaces;
};
// The Space double: the home Space current, holding `home`, the away Space holding `away`; the
// window double lists whatever the Space double's current Space holds (nothing once it is gone).
TwoSpaceServices twoSpaceServices(std::vector<WindowInfo> home, std::vector<WindowInfo> away);
// home.a and home.b (HOME-A, HOME-B) at home, away.a and away.b (AWAY-A, AWAY-B) away.
TwoSpaceServices twoSpaceWindows();

// Why a bar cannot show other Spaces as its configuration stands: its configuration names no
// Spaces source, or its automatic grouping is "none"; none when both are there. A source that is
// configured but does not run is no reason: the checks find no preview and fail.
std::optional<std::string> spacePreviewUnconfigured(const BarController& bar);
class ProbeReport;
// When the bar cannot show other Spaces: stops it, gives the stores back and ends the check
// UNMEASURED under `tag` naming why; true when it did.
bool endedUnconfigured(const std::shared_ptr<BarController>& bar, ProbeReport& report,
                       const ProbeOutput& output, std::string_view tag);

// The first top-level item view whose members are not empty and all show one of `identities`.
std::optional<inspection::ItemViewReading>
previewContainerOver(const BarController& bar, const std::set<std::string>& identities);
// The first top-level item view one of whose members shows the identity.
std::optional<inspection::ItemViewReading> containerShowing(const BarController& bar,
                                                            const std::string& identity);
// The identities of the top-level item views, in bar order, joined with ",".
std::string topLevelIdentities(const BarController& bar);

// "switches=<list> raised=<list>", each list as a probe detail writes one.
std::string recordText(const TwoSpaceServices& services);
// Exactly one switch, to the away Space.
bool switchedAwayOnce(const DragProbeSpaceService& spaces);
void clearRecords(const TwoSpaceServices& services);

} // namespace vorlane::probes
