// A plain reorder drag previews where it lands in one way only: the drag session's draft, which
// the bar shows as its live order. No step may also shift the neighbours by offsets or hold a
// reposition of its own on top. On a fixture bar of four windows the item of "a" is swept from its
// centre past the end of its section's last item, two points a step, and every step records what
// the drag machine shows and how the draft orders the bar; the drag then leaves without a drop,
// so nothing is committed and the configuration file stays as it was.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarHandle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view previewSingularityFrame = "PREVIEW-SINGULARITY-1";

namespace DragPreviewSingularityProbe {

struct Fixture {
    std::shared_ptr<BarController> controller;
    std::string dragged;
    std::string section;
    bool vertical = false;
    // The section's items in bar order when the fixture was made.
    std::vector<std::string> committedOrder;
    // Stops the bar and restores the stores.
    std::function<void()> cleanup;
};

struct SweepResult {
    int samples = 0;
    int offsetSamples = 0;
    int repositionSamples = 0;
    int draftChanges = 0;
    int revisits = 0;
    bool reachedEveryOrdinal = false;
    std::string orders;
};

// ---- Pure rules ----

// The identities with every "probe.drag." removed, run together ("abcd"); "-" without a draft.
std::string orderText(const std::optional<std::vector<std::string>>& identities);
// The committed order without the dragged item, then the dragged item, written as `orderText`.
std::string expectedFinalOrderText(const std::vector<std::string>& committedOrder,
                                   const std::string& dragged);
// How many two-point moves carry the pointer from the centre to the end: half the distance
// rounded, halves away from zero, never fewer than one.
int sweepSteps(double centre, double end);

// The drafted orders as the sweep collects them: a text is kept only when it differs from the
// last one kept, and a kept text already seen before counts as a revisit.
class DraftWalk {
public:
    explicit DraftWalk(std::string first) : texts_{std::move(first)} {}
    void observe(const std::string& text);
    const std::vector<std::string>& texts() const { return texts_; }
    int revisits() const { return revisits_; }

private:
    std::vector<std::string> texts_;
    int revisits_ = 0;
};

// Fills the walk's part of the result: the changes, the revisits, whether it showed one order per
// committed item ending in the expected one, and the texts joined by " -> ".
void concludeWalk(SweepResult& result, const DraftWalk& walk, std::size_t committedCount,
                  const std::string& expectedFinal);
// What a sweep answers when there is nothing to sweep.
SweepResult unrenderedResult();

bool passed(const SweepResult& result, bool configHeld);
// "samples=.. shiftOffsetSamples=.. heldRepositionSamples=.. draftChanges=.. revisits=..
// reachedEveryOrdinal=.. cfg=held|MUTATED".
std::string detail(const SweepResult& result, bool configHeld);

// ---- Over a fixture bar ----

platform::Task<std::optional<Fixture>> makeFixture(ProbeOutput output);
platform::Task<SweepResult> runSweep(ProbeRun run);
std::string draftedOrderText(const Fixture& fixture);
std::string expectedFinalOrderText(const Fixture& fixture);

} // namespace DragPreviewSingularityProbe

// The probe's entry; the run ends the process.
void runPreviewSingularityProbe(const ProbeRun& run);

} // namespace vorlane::probes
