// What the file item probes share: their fixture windows and fixture bar, the guard that keeps
// a fixture inside its folder, the look for a fixture
// item's view right after the bar starts, the display-asleep preflight line, the evidence picture
// of the bar (or of a view the probe names) and the summary of the verdict line.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Windows/WindowInfo.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// "probe.drag.a" (owner "app.vorlane.probe.<number>.a", title "App A") and, when `count` is 2,
// "probe.drag.b" ("app.vorlane.probe.<number>.b", "App B"); neither full screen nor minimized.
// Any other count gives the first window alone.
std::vector<WindowInfo> fileItemFixtureWindows(int probeNumber, int count);

// The fixture bar over those windows, all on the one current Space "probe.space", on isolated
// stores without the carried-over bar state; null when the stage cannot build a bar.
platform::Task<std::shared_ptr<BarController>>
makeFileItemFixtureBar(std::vector<WindowInfo> windows,
                       ProbeBarStage stage = ProbeBarStage::program());

// The bar's item view with that identity (or identity token), as drawn; none when none has it.
std::optional<inspection::ItemViewReading> barItemView(const BarController& bar,
                                                       const ItemIdentity& identity);
std::optional<inspection::ItemViewReading> barItemView(const BarController& bar,
                                                       std::string_view token);

// The identity token of the first fixture window that has no item view on the bar, in the
// windows' order; none when every one has a view.
std::optional<std::string> missingFixtureItemView(const BarController& bar,
                                                  const std::vector<WindowInfo>& windows);

// "PROBE display-asleep: true" or "false".
void printDisplayAsleepPreflight(ProbeReport& report, bool asleep);
void printDisplayAsleepPreflight(ProbeReport& report);

// The evidence picture: `view` (or, when it is null, the bar's item container) laid out and,
// when both its sides are over 1 point, drawn over the window background into "<name>.png" in
// `folder`, then "PROBE image: <path>" and, `withSize`, " size=<W>x<H>" (whole points, cut
// toward zero). A write that fails prints "PROBE image: none (write failed: <name>.png)" in its
// place; nothing is drawn or printed for a missing or degenerate view. Main thread.
void writeProbeEvidenceImage(ProbeReport& report, const BarController* bar,
                             const std::filesystem::path& folder, std::string_view name,
                             std::shared_ptr<platform::View> view = nullptr, bool withSize = false);
// The same for a picture already drawn (none: nothing is written or printed), its size `size`
// or, without one, the picture's own size in points.
void writeProbeEvidencePicture(ProbeReport& report, const std::filesystem::path& folder,
                               std::string_view name,
                               const std::optional<platform::Bitmap>& picture,
                               bool withSize = false, std::optional<platform::Size> size = {});

// Whether every path lies strictly inside the folder: after lexical normalisation it begins with
// the folder's path followed by a separator, so neither "<folder>-other/x" nor "<folder>/../x"
// counts, and neither does the folder itself. False for an empty or relative folder.
bool fixturePathsInside(const std::filesystem::path& folder,
                        const std::vector<std::filesystem::path>& paths);

// "failed=[a,b]" and, `withUnmeasured`, " unmeasured=[c,d]": the report's failed and unmeasured
// criteria in report order, joined by "," without spaces.
std::string fileItemVerdictSummary(const ProbeReport& report, bool withUnmeasured);

} // namespace vorlane::probes
