// What a live group-create hover does to the bar's geometry while the pointer still hovers, on a
// fixture bar of probe windows, one frame per launch. DRAG-SPAN-LIVE-1: on a bar that hugs its
// content, the hover that joins the two windows into a new group changes the content extent and
// the bar's span follows it. DRAG-RESEED-PRESSURE-1: with plain windows added until the bar sits
// just past the first count at which compaction shrinks the icons, the same hover relieves the
// pressure; the bar reflows, and the drag session's seed geometry names exactly what is drawn
// with no reseed left pending. Neither frame drops: the drag is exited and ended where it began.
#pragma once

#include "Hosting/Interaction/DropRepositionMapping.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view reseedPressureVariable = "VORLANE_PROBE_DRAG_RESEED_PRESSURE";

namespace ReseedPressureChecks {

inline constexpr std::string_view pressureFrame = "DRAG-RESEED-PRESSURE-1";
inline constexpr std::string_view spanFrame = "DRAG-SPAN-LIVE-1";

using RenderedItems = std::vector<DropRepositionMapping::RenderedItem>;

// The largest distance, over the reference's items, between an item's start or end and the same
// identity's in `current`; 0 for an empty reference, infinity when the reference names an
// identity `current` lacks. Identities only in `current` do not count.
double renderedItemDrift(const RenderedItems& reference, const RenderedItems& current);

// The search for the first window count at which the icons shrink, one roster size at a time:
// `size()` is the count to try next, `record` takes whether it shrank the icons. A start already
// shrunk walks down until a size fits and then up again; a start that fits walks up to the first
// size that shrinks. The steps after the first try share one budget of `stepLimit`.
class ContentFitBoundarySearch {
public:
    static constexpr int stepLimit = 48;

    // Starts at the larger of the two counts.
    ContentFitBoundarySearch(int baseCount, int estimate);

    int size() const { return size_; }
    bool finished() const { return phase_ == Phase::finished; }
    // The boundary once finished; none when the budget ran out first.
    std::optional<int> answer() const { return answer_; }
    void record(bool shrunk);

private:
    enum class Phase { first, down, up, finished };
    void advanceTo(int size);
    void finishWith(std::optional<int> answer);

    int base_;
    int estimate_;
    int size_;
    int steps_ = 0;
    Phase phase_ = Phase::first;
    std::optional<int> answer_;
};

// The whole number of item pitches that fit in the band less both end pads; the base count when
// the pitch is too small to count with.
int contentFitEstimate(double band, double endPad, double pitch, int baseCount);

struct SpanReading {
    double spanBefore = 0;
    double spanAfter = 0;
    double contentBefore = 0;
    double contentAfter = 0;
    double band = 0;
};
// The bar hugged its content before the hover, the content extent moved and the span moved with it.
bool spanPassed(const SpanReading& reading);
std::string spanDetail(const SpanReading& reading);

struct PressureReading {
    int windows = 0;
    double iconBefore = 0;
    double iconAfter = 0;
    double reflow = 0;
    double seedDrift = 0;
    bool reseedPending = false;
    std::size_t topLevelBefore = 0;
    std::size_t topLevelAfter = 0;
};
// The bar reflowed, the seed names what is drawn and no reseed is pending; the icon side only
// reports.
bool pressurePassed(const PressureReading& reading);
std::string pressureDetail(const PressureReading& reading);

} // namespace ReseedPressureChecks

// The probe's entry for either frame; the run ends the process.
void runDragReseedPressureProbe(const ProbeRun& run);

} // namespace vorlane::probes
