// The Trash, pin, group and sweep legs of the document drop probe.
#include "Probes/FileItems/DocumentDropLegs.h"

#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Resolution/DropInfo.h"
#include "Hosting/Interaction/GroupDropTargeting.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Logging/DebugLog.h"
#include "Probes/FileItems/DocumentDropChecks.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Files/FileUrl.h"
#include "Sources/Trash/TrashSource.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace vorlane::probes::DocumentDrop {

namespace {

using namespace std::chrono_literals;

bool containsIdentity(const MembershipOverride& pins, const ItemIdentity& identity) {
    return std::find(pins.added.begin(), pins.added.end(), identity) != pins.added.end();
}

// The bar's own targeting of a point: the item whose entry band holds it along the main axis.
std::optional<std::string> resolvedTarget(const BarController& bar, platform::Point point) {
    if (!inspection::dragSession(bar) || !inspection::layout(bar)) {
        return std::nullopt;
    }
    const double along = inspection::isVertical(bar) ? point.y : point.x;
    const auto region =
        GroupDropTargeting::regionKind(along, inspection::dragSlotFrames(bar), std::nullopt);
    const auto* onItem = region.as<GroupDropTargeting::RegionKind::OnItem>();
    if (!onItem) {
        return std::nullopt;
    }
    if (!rendersItem(bar, onItem->identity.token)) {
        return std::nullopt;
    }
    return onItem->identity.token;
}

// What the bar's hover preview says of the files over the point.
ApplicationFileDrop::Mark hoverPreview(const BarController& bar,
                                       const std::vector<std::string>& files,
                                       platform::Point point) {
    const auto target = inspection::fileDropPreview(bar, files, point);
    return target ? target->second : ApplicationFileDrop::Mark::unmarked;
}

} // namespace

platform::Task<void> runTrashLeg(DropRun run) {
    auto& report = *run.report;
    const std::string trash(TrashSource::identityToken);
    const auto trashView = inspection::itemView(*run.bar, trash);
    if (!trashView) {
        report.skippedAsUnmeasured("ac6", "the fixture bar renders no Trash item");
        co_return;
    }
    const std::vector<std::string> payload = {fixtureURL(run, "drop-trash.txt")};
    const auto point = centreOf(*run.bar, trash);
    TrashReading reading;
    (void)dragEnter(*run.bar, payload, point);
    co_await probePause(*run.executor, dropSettle);
    // Read while the drag is over the bar, as its drop will be targeted.
    reading.resolvedTarget = resolvedTarget(*run.bar, point);
    reading.trashMark = markOf(*run.bar, trash);
    reading.liveVerdict = hoverPreview(*run.bar, payload, point);
    std::set<std::string> keys;
    inspection::readItemView(*run.bar, trash, [&keys](const BoxItemView& view) {
        const auto facts = inspection::factsOf(view);
        keys.insert(facts.capabilityKeys.begin(), facts.capabilityKeys.end());
    });
    reading.decision =
        dropDecision(keys, 0, true, reading.liveVerdict == ApplicationFileDrop::Mark::accepts);
    reading.dropTaken = dragDrop(*run.bar, payload, point);
    dragEnd(*run.bar, point);
    co_await probePause(*run.executor, dropSettle);
    const auto verdict = trashDrop(reading);
    report.criterion("ac6", verdict.passed, verdict.detail);
    std::error_code error;
    const bool still = std::filesystem::exists(run.folder / "drop-trash.txt", error);
    report.fact(std::string("PROBE ac6-note: fixtureStillAtItsPath=") + (still ? "true" : "false"));
}

platform::Task<void> runPinLeg(DropRun run) {
    auto& report = *run.report;
    const auto sources = inspection::membershipSourceIDs(*run.bar);
    if (sources.empty()) {
        report.skippedAsUnmeasured(
            "ac7", "the fixture bar registers no membership-mutable source to pin into");
        co_return;
    }
    // The payload is the refusing application's desktop entry as the environment installs it
    // (the simulated desktop's own applications have no entry on disk to drag).
    const std::string payloadID(refusingBundleID);
    auto entry = platform::DesktopEntryDirectory::fromEnvironment()->lookup(payloadID);
    if (!entry && run.applications) {
        entry = run.applications->lookup(payloadID);
    }
    if (!entry || entry->location.empty() || entry->location.front() != '/') {
        report.skippedAsUnmeasured("ac7", "no installed application resolved for the pin payload");
        co_return;
    }
    DropInfo drop;
    drop.files = {FileUrl::fromPath(entry->location)};

    // Which source takes the payload, and as what: the first that answers, as the bar asks them.
    const auto taker = co_await inspection::pinTarget(run.bar, drop);
    const std::optional<ItemIdentity> payloadIdentity =
        taker ? std::optional<ItemIdentity>(taker->identity) : std::nullopt;
    const std::string targetID = taker ? taker->sourceID : sources.front();
    const ContextKey everywhere{};
    const auto before = inspection::membershipOverride(*run.bar, targetID, everywhere);

    std::vector<platform::Rect> frames;
    for (const auto& identity : renderedIdentities(*run.bar)) {
        frames.push_back(dropTargetFrame(*run.bar, identity));
    }
    const auto point = pinDropPoint(frames, inspection::isVertical(*run.bar));
    (void)dragEnter(*run.bar, drop.files, point);
    co_await probePause(*run.executor, dropSettle);
    PinReading reading;
    const auto marks = renderedMarks(*run.bar);
    reading.nothingMarked = std::none_of(marks.begin(), marks.end(), [](const auto& mark) {
        return mark != inspection::DropMark::none;
    });
    reading.dropTaken = dragDrop(*run.bar, drop.files, point);
    dragEnd(*run.bar, point);
    co_await probePause(*run.executor, 1s);
    const auto after = inspection::membershipOverride(*run.bar, targetID, everywhere);
    reading.pinnedCount = after.added.size();
    reading.gainedPayload = payloadIdentity && containsIdentity(after, *payloadIdentity) &&
                            !containsIdentity(before, *payloadIdentity);
    const auto verdict = pinDrop(reading);
    report.criterion("ac7", verdict.passed, verdict.detail);
}

platform::Task<void> runAppGroupLeg(DropRun run) {
    auto& report = *run.report;
    run.windows->windows.push_back(
        makeDragProbeWindow("acceptsText2", "Accepts Text Two", std::string(acceptingBundleID)));
    // The fixture bar keeps grouping off; the group exists only while it is on.
    driving::setGrouping(*run.bar, true);
    co_await refreshProbeBarUnlessDragging(run.bar);
    co_await probePause(*run.executor, 600ms);
    co_await refreshProbeBarUnlessDragging(run.bar);
    co_await probePause(*run.executor, 400ms);

    const std::string group(acceptingGroupIdentity);
    if (!rendersItem(*run.bar, group)) {
        std::string rendered;
        for (const auto& identity : renderedIdentities(*run.bar)) {
            rendered += (rendered.empty() ? "" : " ") + identity;
        }
        report.skippedAsUnmeasured(
            "ac9-app-group",
            "the automatic per-app grouping produced no group item to drive: rendered " + rendered);
    } else {
        const std::vector<std::string> payload = {fixtureURL(run, "drop-five.txt")};
        const auto point = centreOf(*run.bar, group);
        (void)dragEnter(*run.bar, payload, point);
        co_await probePause(*run.executor, dropSettle);
        const auto mark = markOf(*run.bar, group);
        const bool taken = dragDrop(*run.bar, payload, point);
        dragEnd(*run.bar, centreOf(*run.bar, group));
        co_await probePause(*run.executor, dropSettle);
        const auto verdict = groupDrop(mark, taken);
        report.criterion("ac9-app-group", verdict.passed, verdict.detail);
        const std::string fileName = "drop-five.txt";
        const auto shown = co_await measureDocumentShown(run, fileName);
        reportDocumentShown(report, "ac9-document-shown", shown);
    }
    driving::setGrouping(*run.bar, false);
    co_await refreshProbeBarUnlessDragging(run.bar);
    co_await probePause(*run.executor, 300ms);
}

platform::Task<void> runHoverSweepLeg(DropRun run) {
    auto& report = *run.report;
    const std::vector<std::string> payload = {fixtureURL(run, imageFixture)};
    struct Stop {
        std::string identity;
        platform::Point centre;
    };
    std::vector<Stop> stops;
    for (const auto& identity : renderedIdentities(*run.bar)) {
        stops.push_back({identity, centreOf(*run.bar, identity)});
    }
    if (stops.empty()) {
        report.criterion("ac10", false, "the fixture bar rendered no item to sweep");
        co_return;
    }
    (void)dragEnter(*run.bar, payload, stops.front().centre);
    co_await probePause(*run.executor, dropSettle);
    SweepReading reading;
    reading.displayAsleep = run.displayAsleep;
    for (const auto& stop : stops) {
        reading.answers.push_back(dragMove(*run.bar, payload, stop.centre));
        std::size_t marked = 0;
        inspection::readItemViews(*run.bar, [&](const BoxItemView& view) {
            const auto facts = inspection::factsOf(view);
            if (facts.dropMark != inspection::DropMark::none) {
                if (marked == 0) {
                    reading.marks.push_back(facts.identity.token);
                }
                ++marked;
            }
        });
        if (marked > 1) {
            report.criterion("ac10-single-mark", false, manyMarksDetail(marked));
            break;
        }
    }
    dragEnd(*run.bar, stops.back().centre);
    co_await probePause(*run.executor, dropSettle);

    // The press: the first item's primary-button binding, performed as a click would.
    const auto windows = run.windows;
    if (windows) {
        windows->raised.clear();
    }
    // The first item that shows one of the fixture's windows, whose press the window service
    // records: the pin leg's application may now stand before them, and pressing it would
    // launch an application rather than raise a window.
    std::optional<std::string> pressed;
    for (const auto& identity : renderedIdentities(*run.bar)) {
        const bool fixtureWindow =
            windows && std::any_of(windows->windows.begin(), windows->windows.end(),
                                   [&](const WindowInfo& window) {
                                       return window.identity.token == identity;
                                   });
        if (fixtureWindow) {
            pressed = identity;
            break;
        }
    }
    if (pressed) {
        if (driving::clickItem(*run.bar, *pressed)) {
            platform::debugLog([&] { return "document drop press on " + *pressed; });
        } else {
            platform::debugLog("AX press on item hit no input binding");
        }
    }
    if (windows) {
        std::function<std::size_t()> raised = [windows] { return windows->raised.size(); };
        reading.clickLanded = co_await waitForRaise(*run.executor, raised);
    }
    const auto verdict = sweep(reading);
    report.criterion("ac10", verdict.passed, verdict.detail);
}

} // namespace vorlane::probes::DocumentDrop
