// The lifecycle full-cycle probe.
#include "Probes/Launch/LifecycleCycleProbe.h"

#include "Hosting/Extensions/ExtensionsManagerPage.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/SettingsWindowPort.h"
#include "Vorlane/Controller/SettingsBarPort.h"

#include <algorithm>
#include <filesystem>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

// The size asked for in the sidebar picture. The pass or fail verdict depends on whether the
// picture was written, not on what it shows.
constexpr int sidebarWidth = 260;
constexpr int sidebarHeight = 620;

// The count of active rows before the cycle and the checks after each pass both go through this
// test, so they agree on what active means.
bool isActiveRow(const InstalledExtension& row) {
    return row.status.is<ActivationStatus::Active>();
}

// One active row with the identifier is enough. A missing row and a row in another status both
// give false, so a unit that left the list reads the same as one that is merely off.
bool hasActiveRow(const std::vector<InstalledExtension>& rows, const std::string& id) {
    return std::any_of(rows.begin(), rows.end(), [&](const InstalledExtension& row) {
        return row.id == id && isActiveRow(row);
    });
}

// The list is expected as the control of the first row in the first section. The pointer leads
// into the page, so the page must outlive it; a null result makes the inventory picture count as
// not written.
const SettingsList* extensionsList(const SettingsPage& page) {
    if (page.sections.empty() || page.sections.front().rows.empty()) {
        return nullptr;
    }
    return page.sections.front().rows.front().control<SettingsList>();
}

// Writes the picture and prints its line; whether it was written.
bool writeImage(ProbeReport& report, const fs::path& folder, const std::string& name,
                const std::optional<std::vector<std::uint8_t>>& png) {
    // Bytes that are missing or empty count as a failed picture, and no image line is printed for
    // them.
    if (!png || png->empty()) {
        return false;
    }
    const auto written = writeProbeEvidence(folder, name, *png);
    if (!written) {
        return false;
    }
    report.fact("LIFECYCLE-CYCLE: image=" + written->string());
    return true;
}

bool writeInventory(ProbeReport& report, const fs::path& folder, const std::string& label,
                    const std::vector<InstalledExtension>& rows) {
    // The page stays in a local because the list is used through a pointer into it until the
    // drawing is done.
    const SettingsPage page = ExtensionsManagerSettingsPage::page();
    const SettingsList* list = extensionsList(page);
    if (!list) {
        return false;
    }
    // A drawing with no width or height is refused here, even if it came with bytes.
    const auto drawn = inspection::drawnSettingsList(*list, {rows, {}}, true);
    if (!drawn || drawn->width <= 0 || drawn->height <= 0) {
        return false;
    }
    return writeImage(report, folder, "inventory-" + label + ".png", drawn->png);
}

bool writeSidebar(ProbeReport& report, const fs::path& folder, const std::string& label,
                  const BarController& bar, std::shared_ptr<shell::SettingsBarPort> port) {
    return writeImage(
        report, folder, "sidebar-" + label + ".png",
        inspection::settingsSidebarPNG(bar, std::move(port), sidebarWidth, sidebarHeight));
}

// The set hands its identifiers over in ascending order, so the printed list does not depend on
// the order in which the units were cycled.
std::string sortedList(const std::set<std::string>& ids) {
    return quotedTexts(std::vector<std::string>(ids.begin(), ids.end()));
}

// The steps run in a fixed order: read and picture the untouched bar, switch every unit off and
// judge, switch every unit on and judge, then give one verdict. The probe is taken by value so
// that the coroutine frame holds its own copy across the suspension, when the caller's reference
// may be gone.
platform::Task<void> driveLifecycleCycle(ProbeRun probe) {
    ProbeReport report(probe.output);
    const auto evidence =
        probeEvidenceFolder(probe.launch, lifecycleCycleDirVariable, "vorlane-lifecycle-cycle");
    if (!evidence.folder) {
        report.finishUnmeasured(lifecycleCycleTag, evidence.missingReason());
        co_return;
    }
    const fs::path folder = *evidence.folder;
    const auto controller =
        co_await makeProbeBarController(probeWindowsOf({}), emptyProbeSpace("probe.space"), false);
    if (!controller) {
        report.failEarly(lifecycleCycleTag, "the stage could not build a fixture bar",
                         probe.output.restoreStores);
        co_return;
    }
    const auto stop = probeBarStopper(controller);
    const auto& bar = *controller;
    const auto port = driving::settingsBarPort(*controller);
    const auto extensions = driving::settingsWindowExtensions(*controller);
    // Read once, before anything is switched. The list contains the window source itself, so
    // asking about grouping again later could name a different last unit, and the two passes would
    // no longer cover the same identifiers.
    const auto cyclable = cyclableUnits(inspection::groupsWindowsByApplication(bar));
    // Asks the bar anew at each call, so the same function serves the check after switching off
    // and the one after switching on. It refers to the controller's bar, which the controller
    // pointer in this coroutine keeps alive.
    const std::function<bool(const std::string&)> live = [&bar](const std::string& id) {
        return inspection::extensionLive(bar, id);
    };
    bool images = true;
    const auto pictures = [&](const std::string& label) {
        // The write stands to the left of the && so that it runs even when an earlier picture
        // failed. With the operands swapped, one failed inventory would suppress all later
        // pictures.
        images = writeInventory(report, folder, label, extensions->installedExtensions()) && images;
        images = writeSidebar(report, folder, label, bar, port) && images;
    };

    // These rows are the baseline for the row count compared at the end, so they must be read
    // before the first unit is switched.
    const auto before = extensions->installedExtensions();
    const auto activeBefore = std::count_if(before.begin(), before.end(), isActiveRow);
    report.fact("LIFECYCLE-CYCLE: before rowCount=" + std::to_string(before.size()) +
                " activeCount=" + std::to_string(activeBefore));
    pictures("before");

    // All units are off before any is judged, so the check sees the bar with the whole set
    // withdrawn, not one unit at a time.
    for (const auto& id : cyclable) {
        extensions->setExtensionEnabled(false, id);
    }
    const auto still = activeCyclable(cyclable, extensions->installedExtensions(), live);
    report.fact(
        "LIFECYCLE-CYCLE: afterOff stillActiveOfTheCyclable=" + std::to_string(still.size()) + "/" +
        std::to_string(cyclable.size()) + " ids=" + sortedList(still));
    pictures("off");

    for (const auto& id : cyclable) {
        extensions->setExtensionEnabled(true, id);
    }
    // One reading of the rows serves the return check, the row count and the duplicate check, so
    // all three describe the same moment.
    const auto after = extensions->installedExtensions();
    const auto back = reactivatedCyclable(cyclable, after, live);
    report.fact("LIFECYCLE-CYCLE: afterOn reactivatedOfTheCyclable=" + std::to_string(back.size()) +
                "/" + std::to_string(cyclable.size()));
    pictures("on");

    // The count alone is not enough: if one row vanished and another appeared twice, the total
    // would still match. The duplicate check covers that case.
    const bool rowCountRestored = after.size() == before.size();
    const bool distinct = noDuplicateRows(after);
    report.fact("LIFECYCLE-CYCLE: rowCountRestored=" + truthText(rowCountRestored) +
                " noDuplicateRows=" + truthText(distinct) + " images=" + truthText(images));
    // The set of returned units can match the list's size only if no identifier is listed twice.
    // With fifteen units, fourteen back gives 14/15 and a failure, as does a single missing
    // picture.
    const bool passed =
        still.empty() && back.size() == cyclable.size() && rowCountRestored && distinct && images;
    // The verdict stands on the progress lines above, which the lane reads as this probe's
    // findings; the bar is stopped before its stores are given back.
    stop();
    if (probe.output.restoreStores) {
        probe.output.restoreStores();
    }
    // The sentence is the same for both outcomes; only the first word and the exit code differ.
    // The number is how many units were cycled, not how many passed.
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(lifecycleCycleTag) + " " +
                       std::to_string(cyclable.size()) +
                       " cyclable units withdraw on disable and restore live on enable, with no "
                       "duplicate row",
                   passed ? 0 : 1);
}

} // namespace

// Identifiers are compared exactly with the row identifiers. One that matches no row could slip
// through the switching-off check, but it would always fail the return check, which needs an
// active row.
std::vector<std::string> cyclableUnits(bool groupedActive) {
    return {"app.vorlane.hovertower",
            "app.vorlane.materials",
            "app.vorlane.previews",
            "app.vorlane.compaction",
            "app.vorlane.group-membership",
            "app.vorlane.fullscreen",
            "app.vorlane.windowcount",
            "app.vorlane.notifications",
            "app.vorlane.grouping.settings",
            "app.vorlane.launchers",
            "app.vorlane.trash",
            "app.vorlane.spaces",
            "app.vorlane.layout.flex",
            "app.vorlane.chrome",
            groupedActive ? "app.vorlane.grouping" : "app.vorlane.windows"};
}

// Either sign of life keeps a unit in the result, while the check for returned units demands both.
// A unit with an active row but no live contributions therefore fails whichever pass it turns up
// in.
std::set<std::string> activeCyclable(const std::vector<std::string>& cyclable,
                                     const std::vector<InstalledExtension>& rows,
                                     const std::function<bool(const std::string&)>& live) {
    std::set<std::string> still;
    for (const auto& id : cyclable) {
        if (hasActiveRow(rows, id) || live(id)) {
            still.insert(id);
        }
    }
    return still;
}

std::set<std::string> reactivatedCyclable(const std::vector<std::string>& cyclable,
                                          const std::vector<InstalledExtension>& rows,
                                          const std::function<bool(const std::string&)>& live) {
    std::set<std::string> back;
    for (const auto& id : cyclable) {
        if (hasActiveRow(rows, id) && live(id)) {
            back.insert(id);
        }
    }
    return back;
}

// Inserting into the set reports whether the identifier was new, so the first repeat ends the
// search. An empty list has no duplicates.
bool noDuplicateRows(const std::vector<InstalledExtension>& rows) {
    std::set<std::string> ids;
    for (const auto& row : rows) {
        if (!ids.insert(row.id).second) {
            return false;
        }
    }
    return true;
}

// Returns without waiting for the cycle; the outcome arrives through the probe's output. The
// executor is dereferenced here and must not be null.
void runLifecycleCycleProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveLifecycleCycle, probe).detach();
}

} // namespace vorlane::probes
