// The steps every leg of the drag draft lifecycle probe shares.
#include "Probes/Drag/DraftLifecycleLeg.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Vorlane/Drag/DragSession.h"

#include <cctype>
#include <functional>

namespace vorlane::probes {

namespace {

std::string upperCase(std::string text) {
    for (auto& letter : text) {
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return text;
}

// A drag still open when the leg ends is ended where it last was, so the bar is at rest before it
// is stopped.
void endOpenDrag(DraftLeg& leg) {
    if (!leg.drag || !leg.bar) {
        return;
    }
    const auto session = probeDragSession(*leg.bar);
    if (session && session->machine.isActive()) {
        leg.drag->end(leg.lastPoint.value_or(platform::Point{}));
    }
    leg.drag.reset();
}

} // namespace

std::vector<UserGroupRecord> draftLegStoredGroups(const BarController& bar) {
    return inspection::userGroupRecords(bar);
}

std::vector<ItemIdentity> draftWindowIdentities(std::initializer_list<const char*> names) {
    std::vector<ItemIdentity> identities;
    for (const auto* name : names) {
        identities.push_back(ItemIdentity{draftWindowIdentity(name)});
    }
    return identities;
}

platform::Task<bool> startDraftLegBar(DraftLegRun leg, std::vector<std::string> names) {
    platform::assertMainThread("DraftLifecycleProbe.startBar");
    std::vector<WindowInfo> windows;
    for (const auto& name : names) {
        windows.push_back(makeDragProbeWindow(name, upperCase(name)));
    }
    auto service = probeWindowsOf(windows);
    auto spaces = probeSpaceOf("probe.space", windows);
    auto stage = leg->stage;
    leg->bar = co_await makeProbeBarController(std::move(service), std::move(spaces), false,
                                               std::move(stage));
    co_return leg->bar != nullptr;
}

platform::Task<void> draftLegPause(DraftLegRun leg, platform::Duration delay) {
    co_await probePause(*leg->probe.executor, delay);
}

platform::Task<void> writeZeroHolds(DraftLegRun leg) {
    co_await writeGroupCreateDwellSetting(leg->bar, "0");
}

platform::Task<void> refreshDraftLegBar(DraftLegRun leg) {
    co_await refreshProbeBarUnlessDragging(leg->bar);
}

void enterDrag(DraftLeg& leg, const std::string& sourceID, const std::string& dragged,
               const std::string& anchor, platform::Point point,
               std::optional<platform::Size> imageSize) {
    leg.drag.emplace(leg.bar, DroppedItemRef{sourceID, ItemIdentity{dragged}});
    leg.drag->setAnchor(anchor);
    if (imageSize) {
        leg.drag->setImageSize(imageSize);
    }
    leg.drag->enter(point);
    leg.lastPoint = point;
}

void moveDrag(DraftLeg& leg, platform::Point point) {
    if (leg.drag) {
        leg.drag->move(point);
        leg.lastPoint = point;
    }
}

void endDrag(DraftLeg& leg, platform::Point point, bool clearAnchor) {
    if (!leg.drag) {
        return;
    }
    leg.drag->end(point);
    if (clearAnchor) {
        leg.drag->setAnchor(std::nullopt);
        leg.drag->setImageSize(std::nullopt);
    }
    leg.drag.reset();
}

void failDraftLeg(DraftLeg& leg, std::string_view reason) {
    endOpenDrag(leg);
    const auto stopper = probeBarStopper(leg.bar);
    const auto output = leg.probe.output;
    const std::function<void()> cleanUp = [stopper, output] {
        stopper();
        if (output.restoreStores) {
            output.restoreStores();
        }
    };
    leg.report.failEarly(leg.tag, reason, cleanUp);
}

void finishDraftLeg(DraftLeg& leg, const DraftVerdict& verdict) {
    endOpenDrag(leg);
    leg.report.criterion(leg.tag, verdict.passed, verdict.judged);
    leg.report.finishStoppingController(leg.tag, verdict.passed, verdict.detail,
                                        probeBarStopper(leg.bar));
}

} // namespace vorlane::probes
