// The geometry authority probe.
#include "Probes/Layout/GeometryAuthorityProbe.h"
#include "Probes/Seam/SettingsWindowPort.h"

#include "Engine/Layout/SectionPressurePolicy.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeDriving.h"
#include "Probes/Kit/DragProbeFixture.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Drag/DragSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>

namespace vorlane::probes {

namespace GeometryAuthority {

namespace {

std::string number(double value) {
    return platform::formatDouble(value);
}

} // namespace

// Measures every view that has both a placed cell and a drawn image, and keeps only the worst
// overhang. protectedItems is counted after the skips, so it never exceeds measured, and it
// follows inProtectedSection, while the detail text prints protectedItem.
DrawnFitWalk walkDrawnItems(const std::vector<DrawnItem>& items,
                            std::optional<std::int64_t> foldHostIndex) {
    DrawnFitWalk walk;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        // The fold host is matched by its position in items, so the caller must pass one entry per
        // drawn view, in drawn order, and leave none out.
        if (foldHostIndex && *foldHostIndex == static_cast<std::int64_t>(i)) {
            continue;
        }
        if (!item.cellMain || !item.leafMain) {
            continue;
        }
        if (item.inProtectedSection) {
            ++walk.protectedItems;
        }
        ++walk.measured;
        // An icon smaller than its cell gives a negative overhang, which never beats the starting
        // 0. A 14.5 point icon in a 12 point cell gives 2.5, which is over the 1 point tolerance
        // and fails the leg. On a tie the earlier item keeps the detail.
        const double overhang = *item.leafMain - *item.cellMain;
        if (overhang > walk.worstOverhang) {
            walk.worstOverhang = overhang;
            walk.worstDetail =
                "index=" + std::to_string(i) + " protected=" + truthText(item.protectedItem) +
                " cellMain=" + number(*item.cellMain) + " leafMain=" + number(*item.leafMain);
        }
    }
    return walk;
}

// The extent may miss the availability by at most 1 point in either direction, so content that
// ends short fails just like content that runs over. An unset extent arrives as not-a-number and
// counts as a miss.
bool landsExactly(const DrawnFitReading& reading) {
    return !std::isnan(reading.settledExtent) &&
           std::abs(reading.settledExtent - reading.rawAvailability) <= tolerance;
}

// The first cell must be more than the tolerance below half the item size. With 48 point items the
// floor is 24, so a cell of 22 counts and one of 23 does not. A missing first cell is read as the
// largest double and so never counts.
bool terminalEngaged(const DrawnFitReading& reading) {
    return reading.firstCellMain < reading.floorIconSide - tolerance;
}

// At least one measured item is required because an empty walk has a worst overhang of 0 and would
// otherwise pass the fit test with nothing looked at. The protected leg likewise needs at least
// one measured item from a kept section, or it would show nothing beyond the plain leg.
bool drawnFitPassed(const DrawnFitReading& reading, bool protectedLeg) {
    return reading.walk.measured >= 1 && landsExactly(reading) && terminalEngaged(reading) &&
           reading.walk.worstOverhang <= tolerance &&
           (!protectedLeg || reading.walk.protectedItems >= 1);
}

std::string drawnFitDetail(const DrawnFitReading& reading) {
    return "measured=" + std::to_string(reading.walk.measured) +
           " protectedItems=" + std::to_string(reading.walk.protectedItems) +
           " tolerance=" + number(tolerance) +
           " worstOverhang=" + number(reading.walk.worstOverhang) + " " + reading.walk.worstDetail +
           " " + "terminalEngaged=" + truthText(terminalEngaged(reading)) +
           " firstCellMain=" + number(reading.firstCellMain) +
           " floorIconSide=" + number(reading.floorIconSide) +
           " settledExtent=" + number(reading.settledExtent) +
           " rawAvailability=" + number(reading.rawAvailability) +
           " landsExactly=" + truthText(landsExactly(reading)) + " foldHostIndex=" +
           (reading.foldHostIndex ? std::to_string(*reading.foldHostIndex) : std::string("none"));
}

// Compares both ends of each slot with its placed frame, so a shift and a change of length are
// both caught. A slot at [100, 140] against a frame starting at 100 with extent 42 has a delta of
// 2, all of it from the far end.
BasisCheck checkDragBasis(const std::vector<SlotBasis>& slots) {
    BasisCheck check;
    // This is the number of slots handed in, set before the loop, so it also includes slots that
    // were not reached when the check stops early. It is 0 for an empty basis, which
    // dragBasisPassed rejects.
    check.compared = static_cast<int>(slots.size());
    for (const auto& slot : slots) {
        if (!slot.resolvedMin || !slot.resolvedExtent) {
            check.unplacedIdentity = slot.identity;
            return check;
        }
        const double resolvedMin = *slot.resolvedMin;
        const double resolvedMax = resolvedMin + *slot.resolvedExtent;
        const double delta =
            std::max(std::abs(slot.mainStart - resolvedMin), std::abs(slot.mainEnd - resolvedMax));
        if (delta > check.worstDelta) {
            check.worstDelta = delta;
            check.worstDetail = "token=" + slot.identity + " basis=[" + number(slot.mainStart) +
                                ", " + number(slot.mainEnd) + "] resolved=[" + number(resolvedMin) +
                                ", " + number(resolvedMax) + "]";
        }
    }
    return check;
}

// Takes two independent maxima over the same slots. With the basis at 100, the placed frame at 100
// and the view drawn at 124, midDragDelta stays 0 while liveShiftFromBase becomes 24, which is the
// pattern the leg wants to see.
MidDragShift midDragShift(const std::vector<MidDragSlot>& slots) {
    MidDragShift shift;
    for (const auto& slot : slots) {
        // A slot that lacks either reading is left out of both maxima, so the two figures describe
        // the same set of slots.
        if (!slot.resolvedMin || !slot.viewMin) {
            continue;
        }
        shift.midDragDelta =
            std::max(shift.midDragDelta, std::abs(slot.mainStart - *slot.resolvedMin));
        shift.liveShiftFromBase =
            std::max(shift.liveShiftFromBase, std::abs(*slot.viewMin - slot.mainStart));
    }
    return shift;
}

// The last two conditions on the drag keep the result from being empty: if no gap opened or no
// view moved, the basis would match the placed frames trivially and the mid-drag comparison would
// prove nothing.
bool dragBasisPassed(const DragBasisReading& reading) {
    return reading.basis.worstDelta <= tolerance && reading.basis.compared != 0 &&
           reading.offsetLive && reading.shift.midDragDelta <= tolerance &&
           reading.shift.liveShiftFromBase > 0.0;
}

std::string dragBasisDetail(const DragBasisReading& reading) {
    return "compared=" + std::to_string(reading.basis.compared) +
           " tolerance=" + number(tolerance) + " worstDelta=" + number(reading.basis.worstDelta) +
           " " + reading.basis.worstDetail + " " +
           "midDragDelta=" + number(reading.shift.midDragDelta) +
           " offsetLive=" + truthText(reading.offsetLive) +
           " liveShiftFromBase=" + number(reading.shift.liveShiftFromBase);
}

std::string unplacedSlotDetail(std::string_view identity) {
    return "the drag basis carries " + std::string(identity) + ", which the walk placed nowhere";
}

} // namespace GeometryAuthority

namespace GeometryAuthority {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration dragStepWait = 150ms;

std::vector<WindowInfo> drawnFitWindows() {
    std::vector<WindowInfo> windows;
    windows.reserve(drawnFitWindowCount);
    for (int i = 0; i < drawnFitWindowCount; ++i) {
        const auto number = std::to_string(i);
        windows.push_back(makeDragProbeWindow("g" + number, "Item " + number));
    }
    return windows;
}

std::vector<WindowInfo> dragBasisWindows() {
    return {makeDragProbeWindow("a", "A"), makeDragProbeWindow("b", "B"),
            makeDragProbeWindow("c", "C")};
}

// The identity may be absent, which becomes an empty optional. The explicit optional around the
// found frame is needed because both arms of the conditional must share a type, and nullopt does
// not combine with a plain Rect.
std::optional<platform::Rect> basePlacedFrame(const inspection::PlacedFrames& frames,
                                              const ItemIdentity& identity) {
    const auto found = frames.find(identity);
    return found == frames.end() ? std::nullopt : std::optional<platform::Rect>(found->second);
}

// Joins two sources by identity: the placed frames give the cell and the drawn items give the
// image. There is no suspension between the reads, so this coroutine does not yield to other work
// halfway through the set.
DrawnFitReading readDrawnFit(const BarController& bar, const inspection::LayoutReading& layout) {
    DrawnFitReading reading;
    const auto folded = inspection::foldedItemIndices(bar);
    if (!folded.empty()) {
        reading.foldHostIndex = folded.front();
    }
    // The sections the user keeps out of compaction, as the bar's settings store them.
    const std::set<std::string> keptSections = inspection::compactionKeptSections(bar);
    const auto placed = inspection::placedFrames(bar);
    const auto drawn = inspection::drawnItems(bar);
    std::vector<DrawnItem> items;
    items.reserve(drawn.size());
    for (const auto& view : drawn) {
        DrawnItem item;
        if (const auto cell = basePlacedFrame(placed, ItemIdentity{view.identity})) {
            item.cellMain = inspection::mainAxisLength(bar, *cell);
        }
        if (view.imageFrame) {
            item.leafMain = inspection::mainAxisLength(bar, *view.imageFrame);
        }
        if (view.sourceSection) {
            const auto& section = *view.sourceSection;
            item.inProtectedSection = keptSections.contains(section);
            item.protectedItem = SectionPressurePolicy::isProtected(section, keptSections);
        }
        // An entry is added even when the cell or the image is missing. Dropping it would shift
        // the later positions, and foldHostIndex would then point at the wrong item in the walk.
        items.push_back(item);
    }
    reading.walk = walkDrawnItems(items, reading.foldHostIndex);
    reading.floorIconSide = 0.5 * layout.chrome.itemSize;
    // The largest double makes terminalEngaged false when there is no first view or it has no
    // placed frame, so a missing cell cannot look like a very small one.
    reading.firstCellMain = std::numeric_limits<double>::max();
    if (!drawn.empty()) {
        if (const auto first = basePlacedFrame(placed, ItemIdentity{drawn.front().identity})) {
            reading.firstCellMain = inspection::mainAxisLength(bar, *first);
        }
    }
    reading.settledExtent =
        layout.settledContentExtent.value_or(std::numeric_limits<double>::quiet_NaN());
    reading.rawAvailability = layout.mainAxisAvailability;
    return reading;
}

// A slot whose identity has no placed frame keeps both resolved values empty, and checkDragBasis
// takes that as the reason to stop and name it.
std::vector<SlotBasis> slotBases(const BarController& bar,
                                 const std::vector<DropRepositionMapping::RenderedItem>& slots) {
    const auto placed = inspection::placedFrames(bar);
    std::vector<SlotBasis> bases;
    bases.reserve(slots.size());
    for (const auto& slot : slots) {
        SlotBasis basis{slot.identity.token, slot.mainStart, slot.mainEnd, {}, {}};
        if (const auto frame = basePlacedFrame(placed, slot.identity)) {
            basis.resolvedMin = inspection::mainAxisMin(bar, *frame);
            basis.resolvedExtent = inspection::mainAxisLength(bar, *frame);
        }
        bases.push_back(std::move(basis));
    }
    return bases;
}

// Reads two positions for each slot during the drag: where placement put the item and where its
// view stands now. The view's frame carries the live displacement, so it must not be used in place
// of the placed frame.
std::vector<MidDragSlot>
midDragSlots(const BarController& bar,
             const std::vector<DropRepositionMapping::RenderedItem>& slots) {
    const auto placed = inspection::placedFrames(bar);
    std::vector<MidDragSlot> read;
    read.reserve(slots.size());
    for (const auto& slot : slots) {
        MidDragSlot entry{slot.mainStart, {}, {}};
        if (const auto frame = basePlacedFrame(placed, slot.identity)) {
            entry.resolvedMin = inspection::mainAxisMin(bar, *frame);
        }
        if (const auto view = probeFirstItemView(bar, slot.identity.token)) {
            entry.viewMin = inspection::mainAxisMin(bar, view->frame());
        }
        read.push_back(entry);
    }
    return read;
}

// True when at least one item in the running drag session has a nonzero offset. Without a drag or
// an active session it returns false, so after the drag has ended this no longer tells whether a
// gap had opened.
bool gapOffsetLive(const BarController& bar) {
    const auto drag = probeDragSession(bar);
    if (!drag || !drag->machine.session) {
        return false;
    }
    const auto& offsets = drag->machine.session->layout.offsets;
    return std::any_of(offsets.begin(), offsets.end(),
                       [](const auto& entry) { return entry.second != 0.0; });
}

} // namespace

} // namespace GeometryAuthority

platform::Task<GeometryAuthority::DrawnFitMeasure>
GeometryAuthority::measureDrawnFit(bool protectedLeg, ProbeBarStage stage) {
    DrawnFitMeasure measure;
    const auto windows = drawnFitWindows();
    const auto fixture = co_await makeFixtureBar(windows, stage);
    measure.bar = fixture.controller;
    // The bar is returned even when it has no layout, because the caller still needs it to finish
    // the run. The empty reading is what marks the failure.
    if (!measure.bar || !inspection::layout(*measure.bar)) {
        co_return measure;
    }
    // The setting is switched before the refreshes below so that the layout being measured is made
    // with the section already kept out.
    if (protectedLeg) {
        // Protecting a section is turning its compaction off.
        driving::setSectionCompacts(*measure.bar, "primary", false);
    }
    co_await refreshProbeBarUnlessDragging(measure.bar);
    co_await refreshProbeBarUnlessDragging(measure.bar);
    driving::layOutContent(*measure.bar);
    // The layout is fetched again because the earlier check was made before the refreshes
    // suspended this coroutine. If it is gone by now, the reading stays empty.
    if (const auto layout = inspection::layout(*measure.bar)) {
        measure.reading = readDrawnFit(*measure.bar, *layout);
    }
    co_return measure;
}

platform::Task<GeometryAuthority::DragBasisMeasure>
GeometryAuthority::measureDragBasis(ProbeBarStage stage) {
    DragBasisMeasure measure;
    // This is the default reason for the early returns that set none of their own. It is still
    // there after success, so callers must test reading first and use failure only when that is
    // empty.
    measure.failure = std::string(fixtureDidNotRender);
    const auto windows = dragBasisWindows();
    const auto fixture = co_await makeFixtureBar(windows, stage);
    measure.bar = fixture.controller;
    // The reference stays valid across the suspensions because measure lives in the coroutine's
    // own frame.
    const auto& bar = measure.bar;
    if (!bar || !inspection::layout(*bar) || !inspection::dragSession(*bar) || !stage.executor) {
        co_return measure;
    }
    co_await refreshProbeBarUnlessDragging(bar);
    driving::layOutContent(*bar);

    DragBasisReading reading;
    // The basis is checked at rest, before the drag begins. An unplaced slot ends the leg here,
    // with no drag to undo.
    reading.basis = checkDragBasis(slotBases(*bar, inspection::dragSlotFrames(*bar)));
    if (reading.basis.unplacedIdentity) {
        measure.failure = unplacedSlotDetail(*reading.basis.unplacedIdentity);
        co_return measure;
    }
    // The second window, "b", is the target because it has a neighbour on each side.
    const auto target = probeFirstItemView(*bar, windows[1].identity.token);
    if (!target) {
        co_return measure;
    }
    const auto point = probeViewCentre(target->frame(), probeBarIsVertical(*bar));
    const std::vector<std::string> files{std::string(outsideDragFile)};
    (void)driving::dragEnter(*bar, {files, {}, {}}, point);
    co_await probePause(*stage.executor, dragStepWait);
    (void)driving::dragMove(*bar, {files, {}, {}}, point);
    co_await probePause(*stage.executor, dragStepWait);
    driving::layOutContent(*bar);

    // Offsets, slots and view frames must all be read while the drag is still held. Once it exits
    // and ends, the session this reads from can no longer be relied on to show the gap.
    reading.offsetLive = gapOffsetLive(*bar);
    // The slot frames are fetched anew instead of reusing those read at rest, since the point is
    // whether the basis still matches placement during the drag.
    reading.shift = midDragShift(midDragSlots(*bar, inspection::dragSlotFrames(*bar)));
    driving::dragExit(*bar);
    driving::dragEnd(*bar, point);
    measure.reading = reading;
    co_return measure;
}

namespace GeometryAuthority {

namespace {

// The run and the leg are taken by value because the task is detached and goes on after the
// function that spawned it has returned.
platform::Task<void> runDrawnFit(ProbeRun run, std::string leg, bool protectedLeg) {
    ProbeReport report(run.output);
    const auto stage = ProbeBarStage::program();
    const auto measure = co_await measureDrawnFit(protectedLeg, stage);
    // Returning after the failed verdict keeps the run to one verdict line and keeps the code
    // below from reading an empty optional.
    if (!measure.reading) {
        finishDragProbe(report, run.output, leg, false, fixtureDidNotRender, measure.bar);
        co_return;
    }
    finishDragProbe(report, run.output, leg, drawnFitPassed(*measure.reading, protectedLeg),
                    drawnFitDetail(*measure.reading), measure.bar);
}

platform::Task<void> runDragBasis(ProbeRun run, std::string leg) {
    ProbeReport report(run.output);
    const auto stage = ProbeBarStage::program();
    const auto measure = co_await measureDragBasis(stage);
    if (!measure.reading) {
        finishDragProbe(report, run.output, leg, false, measure.failure, measure.bar);
        co_return;
    }
    finishDragProbe(report, run.output, leg, dragBasisPassed(*measure.reading),
                    dragBasisDetail(*measure.reading), measure.bar);
}

} // namespace

} // namespace GeometryAuthority

void runGeometryAuthorityProbe(const ProbeRun& run) {
    using namespace GeometryAuthority;
    // Without a frame the drag basis leg runs. Any name other than the two drawn-fit legs also
    // leads there, and the verdict is tagged with the name as given.
    const std::string leg = run.frame.value_or(std::string(dragBasisLeg));
    if (leg == drawnFitPlainLeg || leg == drawnFitProtectedLeg) {
        platform::spawn(*run.executor, &runDrawnFit, run, leg, leg == drawnFitProtectedLeg)
            .detach();
        return;
    }
    platform::spawn(*run.executor, &runDragBasis, run, leg).detach();
}

} // namespace vorlane::probes
