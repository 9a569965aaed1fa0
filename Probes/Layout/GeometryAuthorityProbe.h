// The frames the placement step gives the top-level items are the bar's one geometric authority.
// Drawn fit (DRAWN-FIT-PLAIN, and DRAWN-FIT-PROTECTED with the primary section kept out of
// compaction first): on a bar of 300 windows every drawn icon stays inside its placed cell along
// the bar, compaction has reached its terminal tier and the settled content extent lands on the
// length the bar may use. Drag basis (DRAG-BASIS-1): the slot frames drag targeting reads equal
// the placed frames, and keep equalling them while a file dragged in from outside moves the item
// views aside. One leg per launch, one verdict line tagged with the leg.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarHandle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

namespace GeometryAuthority {

inline constexpr std::string_view drawnFitPlainLeg = "DRAWN-FIT-PLAIN";
inline constexpr std::string_view drawnFitProtectedLeg = "DRAWN-FIT-PROTECTED";
inline constexpr std::string_view dragBasisLeg = "DRAG-BASIS-1";
// How far, in points, a reading may stray from the authority and still agree with it.
inline constexpr double tolerance = 1.0;
inline constexpr int drawnFitWindowCount = 300;
// The file the drag basis leg drags in from outside; never opened.
inline constexpr std::string_view outsideDragFile = "file:///tmp/vorlane-probe-basis.txt";

// One top-level item view as the drawn-fit walk sees it, in the coordinator's order.
struct DrawnItem {
    // The main extent of its placed frame; none when placement gave it none.
    std::optional<double> cellMain;
    // The main extent of the image it draws; none when it draws none.
    std::optional<double> leafMain;
    // Its item's section is one the settings keep out of compaction.
    bool inProtectedSection = false;
    // The render pass treats it as protected.
    bool protectedItem = false;
};

struct DrawnFitWalk {
    int measured = 0;
    int protectedItems = 0;
    double worstOverhang = 0.0;
    // "index=<i> protected=<bool>cellMain=<c> leafMain=<l>" of the worst overhang; empty while
    // no drawn icon overhangs its cell.
    std::string worstDetail;
};

// Walks the views, passing over the fold host and every view without a placed frame or a drawn
// image; the largest overhang of an image past its cell names its item.
DrawnFitWalk walkDrawnItems(const std::vector<DrawnItem>& items,
                            std::optional<std::int64_t> foldHostIndex);

struct DrawnFitReading {
    DrawnFitWalk walk;
    std::optional<std::int64_t> foldHostIndex;
    // The first view's cell along the bar; the largest finite double without one.
    double firstCellMain = 0.0;
    // Half the configured item size.
    double floorIconSide = 0.0;
    // The settled content extent; not a number while unset.
    double settledExtent = 0.0;
    double rawAvailability = 0.0;
};

bool landsExactly(const DrawnFitReading& reading);
bool terminalEngaged(const DrawnFitReading& reading);
bool drawnFitPassed(const DrawnFitReading& reading, bool protectedLeg);
std::string drawnFitDetail(const DrawnFitReading& reading);

// One slot drag targeting reads, with the placed frame of its identity along the bar.
struct SlotBasis {
    std::string identity;
    double mainStart = 0.0;
    double mainEnd = 0.0;
    // None when placement gave the identity no frame.
    std::optional<double> resolvedMin;
    std::optional<double> resolvedExtent;
};

struct BasisCheck {
    int compared = 0;
    double worstDelta = 0.0;
    // "token=<id> basis=[<start>, <end>] resolved=[<min>, <max>]" of the worst slot; empty while
    // every slot matches exactly.
    std::string worstDetail;
    // The first slot placement placed nowhere; the check stops there.
    std::optional<std::string> unplacedIdentity;
};

BasisCheck checkDragBasis(const std::vector<SlotBasis>& slots);

// One slot read while the outside drag holds its gap open.
struct MidDragSlot {
    double mainStart = 0.0;
    // The placed frame's main minimum; none without one.
    std::optional<double> resolvedMin;
    // The main minimum of the item view's current frame; none without a view.
    std::optional<double> viewMin;
};

struct MidDragShift {
    double midDragDelta = 0.0;
    double liveShiftFromBase = 0.0;
};

// Over the slots with both a placed frame and a view: how far the basis strayed from the placed
// frames, and how far the drawn views moved away from the basis.
MidDragShift midDragShift(const std::vector<MidDragSlot>& slots);

struct DragBasisReading {
    BasisCheck basis;
    bool offsetLive = false;
    MidDragShift shift;
};

bool dragBasisPassed(const DragBasisReading& reading);
std::string dragBasisDetail(const DragBasisReading& reading);

// "the drag basis carries <identity>, which the walk placed nowhere".
std::string unplacedSlotDetail(std::string_view identity);
inline constexpr std::string_view fixtureDidNotRender = "fixture did not render";

// A leg's fixture bar, left running for the caller to finish, with what the leg read of it.
struct DrawnFitMeasure {
    // Null when no bar could be staged.
    std::shared_ptr<BarController> bar;
    // None when the bar had no render coordinator to read.
    std::optional<DrawnFitReading> reading;
};
struct DragBasisMeasure {
    std::shared_ptr<BarController> bar;
    // None after an early failure, which `failure` then tells.
    std::optional<DragBasisReading> reading;
    std::string failure;
};

// The drawn-fit leg on a bar of 300 windows: (protected first) two refreshes, a layout, the walk.
platform::Task<DrawnFitMeasure> measureDrawnFit(bool protectedLeg, ProbeBarStage stage);
// The drag-basis leg on the three windows: the basis at rest, then a file dragged in from
// outside onto "b", held for two 150 ms steps on the stage's executor, read, and let go without
// a drop.
platform::Task<DragBasisMeasure> measureDragBasis(ProbeBarStage stage);

} // namespace GeometryAuthority

// The probe's entry for any of the three legs (the row's frame); the run ends the process.
void runGeometryAuthorityProbe(const ProbeRun& run);

} // namespace vorlane::probes
