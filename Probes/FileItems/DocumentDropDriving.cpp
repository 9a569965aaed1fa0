// Driving the document drop probe's fixture bar.
#include "Probes/FileItems/DocumentDropDriving.h"

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/FileItems/DocumentDropChecks.h"
#include "Probes/Kit/FilesWindowProbeSupport.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Files/FileUrl.h"

#include <chrono>
#include <variant>

namespace vorlane::probes::DocumentDrop {

namespace {

using namespace std::chrono_literals;

// The desktop names an application it launched itself by its identifier, and one started
// through its desktop entry (as a dropped document starts it) by the entry's file name.
bool isApplication(const std::optional<std::string>& runningID, std::string_view bundleID) {
    return runningID &&
           (*runningID == bundleID || *runningID == std::string(bundleID) + ".desktop");
}

} // namespace

std::string fixtureURL(const DropRun& run, std::string_view name) {
    return FileUrl::fromPath((run.folder / std::string(name)).string());
}

std::vector<std::string> fixtureURLs(const DropRun& run, const std::vector<std::string>& names) {
    std::vector<std::string> urls;
    for (const auto& name : names) {
        urls.push_back(fixtureURL(run, name));
    }
    return urls;
}

bool rendersItem(const BarController& bar, std::string_view identity) {
    return inspection::itemView(bar, identity).has_value();
}

std::vector<std::string> renderedIdentities(const BarController& bar) {
    std::vector<std::string> identities;
    for (const auto& view : inspection::itemViews(bar)) {
        identities.push_back(view.identity);
    }
    return identities;
}

inspection::DropMark markOf(const BarController& bar, std::string_view identity) {
    auto mark = inspection::DropMark::none;
    inspection::readItemView(bar, identity, [&mark](const BoxItemView& view) {
        mark = inspection::factsOf(view).dropMark;
    });
    return mark;
}

std::vector<inspection::DropMark> renderedMarks(const BarController& bar) {
    std::vector<inspection::DropMark> marks;
    inspection::readItemViews(bar, [&marks](const BoxItemView& view) {
        marks.push_back(inspection::factsOf(view).dropMark);
    });
    return marks;
}

std::vector<inspection::DropMark> marksOfOthers(const BarController& bar, std::string_view except) {
    std::vector<inspection::DropMark> marks;
    inspection::readItemViews(bar, [&](const BoxItemView& view) {
        const auto facts = inspection::factsOf(view);
        if (facts.identity.token != except) {
            marks.push_back(facts.dropMark);
        }
    });
    return marks;
}

platform::Rect dropTargetFrame(const BarController& bar, std::string_view identity) {
    // The frame the bar's own drop targeting places the item at (an item inside a section's
    // container has its view frame in that container's space); the view's frame without one.
    if (const auto placed = inspection::placedFrame(bar, identity)) {
        return *placed;
    }
    const auto view = inspection::itemView(bar, identity);
    return view ? view->frame : platform::Rect{};
}

platform::Point centreOf(const BarController& bar, std::string_view identity) {
    return itemCentre(dropTargetFrame(bar, identity));
}

namespace {

driving::DragContents filesOf(const std::vector<std::string>& files) {
    driving::DragContents contents;
    contents.files = files;
    return contents;
}

} // namespace

unsigned dragEnter(BarController& bar, const std::vector<std::string>& files,
                   platform::Point point) {
    platform::assertMainThread("DocumentDrop.dragEnter");
    return driving::dragEnter(bar, filesOf(files), point);
}

unsigned dragMove(BarController& bar, const std::vector<std::string>& files,
                  platform::Point point) {
    platform::assertMainThread("DocumentDrop.dragMove");
    return driving::dragMove(bar, filesOf(files), point);
}

bool dragDrop(BarController& bar, const std::vector<std::string>& files, platform::Point point) {
    platform::assertMainThread("DocumentDrop.dragDrop");
    return driving::drop(bar, filesOf(files), point);
}

void dragEnd(BarController& bar, platform::Point point) {
    platform::assertMainThread("DocumentDrop.dragEnd");
    driving::dragEnd(bar, point);
}

platform::Task<void> hoverFiles(DropRun run, std::vector<std::string> files,
                                platform::Point point) {
    (void)dragEnter(*run.bar, files, point);
    co_await probePause(*run.executor, dropSettle);
}

platform::Task<DropOutcome> dropFilesOnItem(DropRun run, std::string item,
                                            std::vector<std::string> names) {
    std::vector<std::string> before;
    for (const auto& name : names) {
        before.push_back(fileFingerprint(run.folder / name));
    }
    const auto urls = fixtureURLs(run, names);
    const auto point = centreOf(*run.bar, item);
    (void)dragEnter(*run.bar, urls, point);
    co_await probePause(*run.executor, dropSettle);
    DropOutcome outcome;
    outcome.dropTaken = dragDrop(*run.bar, urls, point);
    dragEnd(*run.bar, point);
    co_await probePause(*run.executor, dropSettle);
    std::vector<std::string> after;
    for (const auto& name : names) {
        after.push_back(fileFingerprint(run.folder / name));
    }
    outcome.everyFileUnchanged = everyFileUnchanged(before, after);
    co_return outcome;
}

std::vector<std::int32_t> runningPIDs(const DropRun& run, std::string_view bundleID) {
    std::vector<std::int32_t> pids;
    if (!run.desktop.workspace) {
        return pids;
    }
    for (const auto& application : run.desktop.workspace->runningApplications()) {
        if (isApplication(application.bundleID, bundleID)) {
            pids.push_back(application.pid);
        }
    }
    return pids;
}

bool applicationRuns(const DropRun& run, std::string_view bundleID) {
    return !runningPIDs(run, bundleID).empty();
}

std::vector<std::string> acceptingWindowTitles(const platform::DesktopServices& desktop) {
    namespace ax = platform::accessibility_names;
    std::vector<std::string> titles;
    if (!desktop.workspace || !desktop.accessibility) {
        return titles;
    }
    auto& accessibility = *desktop.accessibility;
    accessibility.setMessagingTimeout(FilesWindowProbeSupport::messagingTimeout);
    for (const auto& application : desktop.workspace->runningApplications()) {
        if (!isApplication(application.bundleID, acceptingBundleID)) {
            continue;
        }
        const auto windows =
            accessibility.attribute(accessibility.applicationElement(application.pid), ax::windows);
        const auto* elements =
            windows ? std::get_if<std::vector<platform::AccessibilityElement>>(&*windows) : nullptr;
        if (!elements) {
            continue;
        }
        for (const auto& window : *elements) {
            const auto title = accessibility.attribute(window, ax::title);
            if (const auto* text = title ? std::get_if<std::string>(&*title) : nullptr) {
                titles.push_back(*text);
            }
        }
    }
    return titles;
}

platform::Task<DocumentShown> measureDocumentShown(DropRun run, std::string fileName) {
    if (!run.trusted) {
        co_return documentShown(false, false, false, fileName);
    }
    const auto desktop = run.desktop;
    std::function<std::vector<std::string>()> titles = [desktop] {
        return acceptingWindowTitles(desktop);
    };
    const bool found = co_await waitForDocumentWindow(*run.executor, titles, fileName);
    co_return documentShown(true, found, !found && allDisplaysAsleep(), fileName);
}

void reportDocumentShown(ProbeReport& report, std::string_view criterion,
                         const DocumentShown& shown) {
    if (shown.kind == DocumentShown::Kind::skipped) {
        report.skippedAsUnmeasured(criterion, shown.text);
        return;
    }
    report.criterion(criterion, shown.kind == DocumentShown::Kind::passed, shown.text);
}

} // namespace vorlane::probes::DocumentDrop
