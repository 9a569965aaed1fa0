// What every leg of the document drop probe shares: the run it belongs to, and driving the
// fixture bar's drop target with files the way a drag from another application would (enter,
// move, drop and end, each with the file URLs, no bar item and no other URL), reading the marks
// the item views show, and the check that the accepting application shows a document. Main
// thread only.
#pragma once

#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/FileItems/DocumentDropChecks.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/ItemViewFacts.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes::DocumentDrop {

// One run of the probe, handed to every leg by value.
struct DropRun {
    ProbeReport* report = nullptr;
    platform::Executor* executor = nullptr;
    platform::DesktopServices desktop;
    std::shared_ptr<platform::ApplicationDirectory> applications;
    std::shared_ptr<BarController> bar;
    std::shared_ptr<DragProbeWindowService> windows;
    std::filesystem::path folder;
    bool displayAsleep = false;
    bool trusted = false;
};

// The file URL of a fixture in the evidence folder.
std::string fixtureURL(const DropRun& run, std::string_view name);
std::vector<std::string> fixtureURLs(const DropRun& run, const std::vector<std::string>& names);

// Whether a top-level item view shows the identity; the identities the views show, in order.
bool rendersItem(const BarController& bar, std::string_view identity);
std::vector<std::string> renderedIdentities(const BarController& bar);
// The mark of the first view showing the identity (none without one); every rendered item view's
// mark, in order; and those of every view but the ones showing the identity.
inspection::DropMark markOf(const BarController& bar, std::string_view identity);
std::vector<inspection::DropMark> renderedMarks(const BarController& bar);
std::vector<inspection::DropMark> marksOfOthers(const BarController& bar, std::string_view except);
// The item's frame in the drop target's coordinates, and its centre there.
platform::Rect dropTargetFrame(const BarController& bar, std::string_view identity);
platform::Point centreOf(const BarController& bar, std::string_view identity);
// The drop target's callbacks; one the bar lacks is skipped (an entry or move answers 0, a drop
// is not taken).
unsigned dragEnter(BarController& bar, const std::vector<std::string>& files,
                   platform::Point point);
unsigned dragMove(BarController& bar, const std::vector<std::string>& files, platform::Point point);
bool dragDrop(BarController& bar, const std::vector<std::string>& files, platform::Point point);
void dragEnd(BarController& bar, platform::Point point);

// Enters with the files at the point, then waits 250 ms.
platform::Task<void> hoverFiles(DropRun run, std::vector<std::string> files, platform::Point point);

struct DropOutcome {
    bool dropTaken = false;
    bool everyFileUnchanged = false;
};
// Fingerprints the fixtures, enters at the item's centre, waits 250 ms, drops, ends there,
// waits 250 ms and fingerprints them again.
platform::Task<DropOutcome> dropFilesOnItem(DropRun run, std::string item,
                                            std::vector<std::string> names);

// Whether a running application has the identifier; and the process identifiers of those that
// do, in the workspace's order.
bool applicationRuns(const DropRun& run, std::string_view bundleID);
std::vector<std::int32_t> runningPIDs(const DropRun& run, std::string_view bundleID);

// The titles of the windows of every running instance of the accepting application (each
// launch of the fixture editor is a process of its own), as their element trees give them.
std::vector<std::string> acceptingWindowTitles(const platform::DesktopServices& desktop);

// The document-shown check of a file: skipped without trust (nothing waited for), else a wait of
// up to 12 s for an accepting application's window showing it, and the displays asked again
// when none came.
platform::Task<DocumentShown> measureDocumentShown(DropRun run, std::string fileName);
// Its line under the criterion: SKIP into the unmeasured list, or OK or FAIL.
void reportDocumentShown(ProbeReport& report, std::string_view criterion,
                         const DocumentShown& shown);

} // namespace vorlane::probes::DocumentDrop
