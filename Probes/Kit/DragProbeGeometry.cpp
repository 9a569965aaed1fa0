// Drag readings of a fixture bar and the drag driven through its drop target.
#include "Probes/Kit/DragProbeGeometry.h"

#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vorlane::probes {

double probeMainMin(const platform::Rect& rect, bool vertical) {
    return vertical ? rect.minY() : rect.minX();
}

double probeMainLength(const platform::Rect& rect, bool vertical) {
    return vertical ? rect.size.height : rect.size.width;
}

double probeMainEnd(const platform::Rect& rect, bool vertical) {
    return probeMainMin(rect, vertical) + probeMainLength(rect, vertical);
}

double probeCrossMid(const platform::Rect& rect, bool vertical) {
    return vertical ? rect.origin.x + rect.size.width * 0.5
                    : rect.origin.y + rect.size.height * 0.5;
}

platform::Point probeAxisPoint(double main, double cross, bool vertical) {
    return vertical ? platform::Point{cross, main} : platform::Point{main, cross};
}

platform::Point probeViewCentre(const platform::Rect& rect, bool vertical) {
    return probeAxisPoint(probeMainMin(rect, vertical) + probeMainLength(rect, vertical) * 0.5,
                          probeCrossMid(rect, vertical), vertical);
}

platform::Rect probeRectCentredOn(platform::Point point, platform::Size size) {
    return {{point.x - size.width * 0.5, point.y - size.height * 0.5}, size};
}

ProbeGlideStart probeGlideStart(platform::Point from, platform::Point expected,
                                platform::Point slot) {
    constexpr double tolerance = 0.5;
    ProbeGlideStart start;
    start.dx = std::abs(from.x - expected.x);
    start.dy = std::abs(from.y - expected.y);
    start.atExpected = start.dx <= tolerance && start.dy <= tolerance;
    start.atSlot = std::abs(from.x - slot.x) <= tolerance && std::abs(from.y - slot.y) <= tolerance;
    return start;
}

std::vector<std::string> probeBarOrderOf(const std::vector<ProbeViewFrame>& views, bool vertical) {
    std::vector<std::size_t> indices(views.size());
    std::iota(indices.begin(), indices.end(), std::size_t{0});
    std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
        return probeMainMin(views[a].frame, vertical) < probeMainMin(views[b].frame, vertical);
    });
    std::vector<std::string> order;
    order.reserve(views.size());
    for (const auto index : indices) {
        order.push_back(views[index].identity);
    }
    return order;
}

std::optional<std::size_t> probeOrdinalIn(const std::vector<std::string>& order,
                                          std::string_view identity) {
    const auto found = std::find(order.begin(), order.end(), identity);
    if (found == order.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - order.begin());
}

std::string probeQuotedList(const std::vector<std::string>& entries) {
    return quotedTexts(entries);
}

std::string probeOrdinalText(const std::optional<std::size_t>& ordinal) {
    return ordinal ? std::to_string(*ordinal) : std::string("nil");
}

std::string probeOneDecimal(double value) {
    return std::isfinite(value) ? platform::formatFixed(value, 1) : std::string("inf");
}

std::string probeOneDecimalRect(const platform::Rect& rect) {
    const platform::Rect standard = rect.standardized();
    return "(" + probeOneDecimal(standard.origin.x) + "," + probeOneDecimal(standard.origin.y) +
           "," + probeOneDecimal(standard.size.width) + "," +
           probeOneDecimal(standard.size.height) + ")";
}

bool probeBarIsVertical(const BarController& bar) {
    return inspection::barEdge(bar).orientation == Orientation::vertical;
}

ProbeBarSpan probeBarSpan(const BarController& bar, const platform::Rect& frame) {
    const bool vertical = probeBarIsVertical(bar);
    return ProbeBarSpan{probeMainMin(frame, vertical), probeMainLength(frame, vertical),
                        probeCrossMid(frame, vertical)};
}

std::vector<ProbeItemView> probeTopLevelViews(const BarController& bar) {
    platform::assertMainThread("probeTopLevelViews");
    std::vector<ProbeItemView> views;
    for (auto& reading : inspection::itemViews(bar)) {
        views.emplace_back(bar, std::move(reading));
    }
    return views;
}

std::vector<ProbeViewFrame> probeTopLevelFrames(const BarController& bar) {
    std::vector<ProbeViewFrame> frames;
    for (const auto& view : inspection::itemViews(bar)) {
        frames.push_back({view.identity, view.frame, view.hidden});
    }
    return frames;
}

std::vector<std::string> probeBarOrder(const BarController& bar) {
    return probeBarOrderOf(probeTopLevelFrames(bar), probeBarIsVertical(bar));
}

std::optional<ProbeItemView> probeFirstItemView(const BarController& bar,
                                                std::string_view identity) {
    auto reading = inspection::itemView(bar, identity);
    return reading ? std::optional<ProbeItemView>(ProbeItemView(bar, std::move(*reading)))
                   : std::nullopt;
}

int probeVisibleRenderCount(const BarController& bar, std::string_view identity) {
    int count = 0;
    for (const auto& view : inspection::itemViews(bar)) {
        if (view.identity == identity && !view.hidden) {
            ++count;
        }
    }
    return count + ProbeMemberSurfaces::countVisibleMemberSurfaces(bar, std::string(identity));
}

bool probeDragMachineActive(const BarController& bar) {
    return inspection::dragMachineActive(bar);
}

void armProbeGlideStarts(ProbeMotionRecords& records, const std::string& identity) {
    const ItemIdentity armed{identity};
    records.unwatchMoveOrigins(armed);
    records.watchMoveOrigins(armed);
}

std::vector<platform::Rect> probeGlideStarts(const ProbeMotionRecords& records,
                                             const std::string& identity) {
    return records.watchedMoveOrigins(ItemIdentity{identity})
        .value_or(std::vector<platform::Rect>{});
}

std::optional<DropTargetDrag> DropTargetDrag::of(std::shared_ptr<BarController> bar,
                                                 std::string anchorIdentity,
                                                 std::string draggedIdentity) {
    platform::assertMainThread("DropTargetDrag.of");
    if (!bar) {
        return std::nullopt;
    }
    const auto sourceID = probeSourceID(*bar, anchorIdentity);
    if (!sourceID) {
        return std::nullopt;
    }
    DroppedItemRef ref{*sourceID, ItemIdentity{std::move(draggedIdentity)}};
    return DropTargetDrag(std::move(bar), std::move(ref), ItemIdentity{std::move(anchorIdentity)});
}

void DropTargetDrag::holdAnchor() const {
    driver_.setAnchor(anchor_.token);
}

void DropTargetDrag::releaseAnchor() const {
    driver_.setAnchor(std::nullopt);
}

void DropTargetDrag::holdImageSize() const {
    const auto frame = draggedItemFrame(*bar_, driver_.dragged().identity.token);
    driver_.setImageSize(frame ? std::optional<platform::Size>(frame->size) : std::nullopt);
}

void DropTargetDrag::releaseImageSize() const {
    driver_.setImageSize(std::nullopt);
}

void DropTargetDrag::enter(platform::Point point) const {
    driver_.enter(point);
}

void DropTargetDrag::move(platform::Point point) const {
    driver_.move(point);
}

void DropTargetDrag::exit() const {
    driver_.exit();
}

bool DropTargetDrag::drop(platform::Point point) const {
    return driver_.drop(point);
}

void DropTargetDrag::end(platform::Point point) const {
    driver_.end(point);
}

void finishDragProbe(ProbeReport& report, const ProbeOutput& output, std::string_view tag,
                     bool passed, std::string_view detail,
                     const std::shared_ptr<BarController>& bar) {
    if (bar) {
        driving::dragEnd(*bar, std::nullopt);
        driving::markItemDragAnchor(*bar, std::nullopt);
        driving::markItemDragImageSize(*bar, std::nullopt);
    }
    probeBarStopper(bar)();
    if (output.restoreStores) {
        output.restoreStores();
    }
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(tag) + " " +
                       std::string(detail),
                   passed ? 0 : 1);
}

} // namespace vorlane::probes
