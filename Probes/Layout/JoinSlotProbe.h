// The join slot of a drag over a user group: while an item hovers over the group, the slot the
// drag draft gives it among the members is the insertion index the member-slot rule gives for
// the pointer, and one drag swept forward across the group only ever moves its slot forward,
// through at least three of them. Proven on a group whose stored members are the bar's windows
// ("aligned") and on one whose stored members name no window ("divergent"), each on a bar of its
// own; the run leaves the configuration file as it found it.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"
#include "Sources/Composition/DragDraft.h"
#include "Sources/Windows/WindowInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view joinSlotTag = "JOIN-SLOT-1";
inline constexpr std::string_view joinSlotMemberOwner = "app.vorlane.probe.members";

// The values from `from` toward `through` by `by`: from + i·by for i = 0, 1, ... (each one fused
// multiply-add from `from`), while they lie before `through` in the direction of `by`; a value
// equal to `through` is the last. No values for a zero or non-finite step or a non-finite end.
struct ProbeStride {
    double from = 0;
    double through = 0;
    double by = 0;
};
std::vector<double> strideValues(const ProbeStride& stride);
std::int64_t strideThroughCount(const ProbeStride& stride);

// A member window of the fixture: "window:app.vorlane.probe.members:<n>", titled "M<n>".
WindowInfo joinSlotMemberWindow(int number);
std::string joinSlotMemberIdentity(int number);

struct JoinSlotLeg {
    std::string label;
    std::vector<int> memberNumbers;
};
// "aligned" over the member windows, then "divergent" over members no window has.
std::vector<JoinSlotLeg> joinSlotLegs();

// A span along the bar's main axis.
struct MainSpan {
    double start = 0;
    double end = 0;
    bool operator==(const MainSpan&) const = default;
};
// Each member frame (in the group view's coordinates) as a span of the bar, the group view's
// frame starting at `groupMin` along the main axis.
std::vector<MainSpan> memberSpansOf(double groupMin, const std::vector<platform::Rect>& members,
                                    bool vertical);
// The member-slot rule's insertion index of an entering item for each stride value.
std::vector<std::int64_t> joinSlotContractIndices(const std::vector<MainSpan>& spans,
                                                  const ProbeStride& stride, double gap,
                                                  double draggedExtent);
// One point per stride value, at the dragged frame's middle across the bar.
std::vector<platform::Point> joinSlotDragPath(bool vertical, const ProbeStride& stride,
                                              const platform::Rect& draggedFrame);

// The strides over a group view's frame for an item `draggedExtent` long: the samples between
// insets of a fifth of the group on each side (one point further in), eight steps apart; the
// sweep from just past the group's start to one dragged extent past its end, in 24 steps.
struct JoinSlotStrides {
    ProbeStride samples;
    ProbeStride sweep;
};
JoinSlotStrides joinSlotStrides(double groupMin, double groupLength, double draggedExtent);

// The position of `dragged` among the draft's members of the group; none without a draft, the
// group or the item among its members.
std::optional<std::int64_t> joinSlotReading(const std::optional<DragDraft>& draft,
                                            const std::string& groupToken,
                                            const ItemIdentity& dragged);

struct JoinSlotLegResult {
    bool passed = false;
    std::string detail;
};
// Passes when the readings (a missing one counted as -1) equal `want` and `want` holds at least
// two different slots: "want=[..] got=[\"..\", ..]", with " NOT-DISCRIMINATING" when it does
// not.
JoinSlotLegResult joinSlotFreshVerdict(const std::vector<std::int64_t>& want,
                                       const std::vector<std::optional<std::int64_t>>& got);
// Passes when the readings never go back and visit at least three slots:
// "readings=[..] monotone=<true|false> distinct=<n>".
JoinSlotLegResult joinSlotSweepVerdict(const std::vector<std::int64_t>& readings);
// "<label>[fresh:<fresh> sweep:<sweep>]", passing when both passed.
JoinSlotLegResult joinSlotLegResult(const std::string& label, const JoinSlotLegResult& fresh,
                                    const JoinSlotLegResult& sweep);
// "<label>=fixture-failed", failing.
JoinSlotLegResult joinSlotFixtureFailed(const std::string& label);

struct JoinSlotVerdict {
    std::string line;
    int status = 1;
};
// "OK|FAIL <tag> <leg> <leg> cfg=<held|MUTATED>": passes when every leg passed and the two
// configuration fingerprints are equal.
JoinSlotVerdict joinSlotVerdict(std::string_view tag, const std::vector<JoinSlotLegResult>& legs,
                                const std::string& configBefore, const std::string& configAfter);

// One leg on a fresh fixture bar of the stage (its waits on the stage's executor), torn down
// before it answers.
platform::Task<JoinSlotLegResult> runJoinSlotLeg(JoinSlotLeg leg, ProbeBarStage stage);

void runJoinSlotProbe(const ProbeRun& run);

} // namespace vorlane::probes
