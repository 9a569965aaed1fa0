// Reading a fixture bar the way a drag sees it, and driving a drag through its drop target by
// hand. Positions are taken along the bar's main axis (y on a side edge, x otherwise), so the
// same drag probe runs on either orientation: the bar order sorts the top-level item views by
// where they start along that axis, and a point is built from a main and a cross coordinate.
// The pure readings take plain frames, so their rules are tested without a bar; the others read
// the fixture bar's render pass. Main thread only.
#pragma once

#include "Engine/Resolution/DroppedItemRef.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/DragProbeDriving.h"
#include "Probes/Kit/ProbeItemView.h"
#include "Probes/Kit/ProbeMotionRecords.h"
#include "Probes/Seam/BarHandle.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

class ProbeReport;
struct ProbeOutput;

// ---- Pure readings ----

// One top-level item view as the drag readings see it.
struct ProbeViewFrame {
    std::string identity;
    platform::Rect frame;
    bool hidden = false;
};

double probeMainMin(const platform::Rect& rect, bool vertical);
double probeMainLength(const platform::Rect& rect, bool vertical);
// The main-axis minimum plus the main-axis length.
double probeMainEnd(const platform::Rect& rect, bool vertical);
// The middle of the rectangle across the bar (mid x on a side edge, mid y otherwise).
double probeCrossMid(const platform::Rect& rect, bool vertical);
// (main, cross) as a point of the bar: (cross, main) on a side edge.
platform::Point probeAxisPoint(double main, double cross, bool vertical);
// The centre of the rectangle: its main-axis middle and its cross middle.
platform::Point probeViewCentre(const platform::Rect& rect, bool vertical);
// The rectangle of `size` centred on `point`.
platform::Rect probeRectCentredOn(platform::Point point, platform::Size size);

// Where a glide started against where it should have: the distance on each axis, and whether it
// started within half a point of the expected origin, and of the slot the item left.
struct ProbeGlideStart {
    double dx = 0;
    double dy = 0;
    bool atExpected = false;
    bool atSlot = false;
};
ProbeGlideStart probeGlideStart(platform::Point from, platform::Point expected,
                                platform::Point slot);

// The identities sorted ascending by the main-axis minimum of their frames; equal minima keep
// the given order.
std::vector<std::string> probeBarOrderOf(const std::vector<ProbeViewFrame>& views, bool vertical);
// The index of the first entry equal to `identity`; none when absent.
std::optional<std::size_t> probeOrdinalIn(const std::vector<std::string>& order,
                                          std::string_view identity);

// "[" then each entry in double quotes, ", " between entries, then "]".
std::string probeQuotedList(const std::vector<std::string>& entries);
// The decimal ordinal, or "nil".
std::string probeOrdinalText(const std::optional<std::size_t>& ordinal);
// "(x,y,width,height)" of the rectangle standardized, each with one decimal ("inf" for a value
// that is not finite).
std::string probeOneDecimalRect(const platform::Rect& rect);
std::string probeOneDecimal(double value);

// ---- Readings of a fixture bar ----

// Whether the bar stands on a side edge, so its main axis is y.
bool probeBarIsVertical(const BarController& bar);

// A frame as the bar sees it: where it starts along the main axis and how long it is there, and
// its middle across the bar.
struct ProbeBarSpan {
    double mainMin = 0.0;
    double mainLength = 0.0;
    double crossMid = 0.0;

    double mainCentre() const { return mainMin + 0.5 * mainLength; }
    double mainEnd() const { return mainMin + mainLength; }
};
ProbeBarSpan probeBarSpan(const BarController& bar, const platform::Rect& frame);
// The render pass's top-level item views, in stored order; empty without the program's render.
std::vector<ProbeItemView> probeTopLevelViews(const BarController& bar);
std::vector<ProbeViewFrame> probeTopLevelFrames(const BarController& bar);
// The identities of the top-level views in bar order.
std::vector<std::string> probeBarOrder(const BarController& bar);
// The first top-level view, in stored order, showing the identity; none when none does.
std::optional<ProbeItemView> probeFirstItemView(const BarController& bar,
                                                std::string_view identity);
// The shown top-level views bearing the identity plus its shown member surfaces inside group
// views: how many times the bar draws the item now.
int probeVisibleRenderCount(const BarController& bar, std::string_view identity);
// Whether the bar's drag machine is in any state but idle.
bool probeDragMachineActive(const BarController& bar);

// ---- The motion records ----

// Arms the identity's list of glide starts in the records afresh, empty, so only the glides
// after this call are read back; its other records stay as the passes wrote them.
void armProbeGlideStarts(ProbeMotionRecords& records, const std::string& identity);
// The glide starts recorded for an armed identity since it was armed; empty for any other.
std::vector<platform::Rect> probeGlideStarts(const ProbeMotionRecords& records,
                                             const std::string& identity);

// ---- Driving a drag by hand ----

// A drag of one bar item through the bar's drop target, step by step, as the window server would
// call it; every step skips a handler that is not set. The caller pauses between steps.
class DropTargetDrag {
public:
    // The drag of `draggedIdentity` under the source of `anchorIdentity`; none when the anchor
    // has no source.
    static std::optional<DropTargetDrag>
    of(std::shared_ptr<BarController> bar, std::string anchorIdentity, std::string draggedIdentity);

    const DroppedItemRef& reference() const { return driver_.dragged(); }
    // Sets, and clears, the drag session's anchor identity for the length of the drag.
    void holdAnchor() const;
    void releaseAnchor() const;
    // Sets the router's drag image size to that of the dragged item's view (none without one);
    // cleared again by `releaseImageSize`.
    void holdImageSize() const;
    void releaseImageSize() const;
    void enter(platform::Point point) const;
    void move(platform::Point point) const;
    void exit() const;
    // Whether the drop was taken; false when no drop handler is set.
    bool drop(platform::Point point) const;
    void end(platform::Point point) const;

private:
    DropTargetDrag(std::shared_ptr<BarController> bar, DroppedItemRef ref, ItemIdentity anchor)
        : bar_(bar), driver_(std::move(bar), std::move(ref)), anchor_(std::move(anchor)) {}

    std::shared_ptr<BarController> bar_;
    // Mutable: a step changes the bar, not this record of the drag.
    mutable ProbeDragDriver driver_;
    ItemIdentity anchor_;
};

// ---- Ending a drag probe ----

// Ends any drag still open on the bar (so nothing drafted outlives the probe), stops the bar,
// restores the stores, then prints "OK <tag> <detail>" (status 0) or "FAIL <tag> <detail>"
// (status 1) as the probe's only line.
void finishDragProbe(ProbeReport& report, const ProbeOutput& output, std::string_view tag,
                     bool passed, std::string_view detail,
                     const std::shared_ptr<BarController>& bar);

} // namespace vorlane::probes
