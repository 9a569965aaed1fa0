// The pointer feed checked on a real fixture bar wearing the shipped wave shader: the input
// router's pointer-move handler hands the canvas page a real point of the page and whether it
// lies over the bar, and never an item's identity; the feed is coalesced to about the display's
// refresh (one push per 16 ms however fast the pointer moves); it costs no work while no canvas
// is installed; it obeys its own setting without stopping the concealment the page is told of;
// and it stops under each way the panel is concealed (withdrawn, alpha-hidden, slid off its
// edge), resuming once the panel is back. The page's side is watched by wrapping its own pointer
// and concealment setters before the bar pushes.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Probes/Kit/ProbeRun.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view pointerFeedVariable = "VORLANE_PROBE_POINTER_FEED";
inline constexpr std::string_view pointerFeedTag = "POINTER-FEED";

// The coalescing leg: how long the handler is driven without a pause, the pushes that gives
// against a 16 ms gate, the pushes accepted, and by how much the calls must outnumber them.
inline constexpr double pointerFeedDriveSeconds = 0.2;
inline constexpr int pointerFeedExpectedPushes = 12;
inline constexpr int pointerFeedFewestPushes = 5;
inline constexpr int pointerFeedMostPushes = 22;
inline constexpr int pointerFeedCollapseRatio = 50;
// A push count the page did not answer with.
inline constexpr int unreadablePushCount = -1;

// The three ways the panel is concealed, in the order the last leg drives them.
inline constexpr std::array<std::string_view, 3> pointerFeedConcealModes = {
    "withdrawn", "alpha-hidden", "slid-off-edge"};

// The reading's flag: the captured argument list ends with "true]" (over the bar) or "false]".
bool pointerReadingEndsWithFlag(std::string_view captured, bool overBar);

// The push count the page answered: its JSON value when that is an integer, else -1.
int pointerPushCountFromAnswer(const std::optional<std::string>& answerJson);
// From 5 to 22 pushes; an unreadable count never holds.
bool pointerCadenceHolds(int pushCount);
// The calls outnumber the pushes more than fifty to one; an unreadable count never holds, for
// a count nobody read says nothing of how much the coalescing collapsed.
bool pointerCollapseHolds(int calls, int pushCount);
// "calls=<n> pushCount=<m> expected~12 over 0.2s against a 16ms interval".
std::string pointerCadenceDetail(int calls, int pushCount);
// "calls=<n> pushCount=<m>".
std::string pointerCollapseDetail(int calls, int pushCount);

// "nil", or "Optional(<seconds on the monotonic clock>s)".
std::string optionalPushTimeDescription(const std::optional<platform::MonotonicInstant>& time);
// "lastPointerFeedPush=" and that description.
std::string lastPushDetail(const std::optional<platform::MonotonicInstant>& time);

// Keeps the page's pointer setter, zeroes window.__probePointerPushCount and puts in the
// setter's place a function of (x, y, overBar) that counts each call and then calls the kept
// setter (when it is one) with the same receiver and arguments; answers true.
std::string pointerCountingWrapperScript();
// Clears window.__probeCapturedConcealed, keeps the page's concealment setter and puts in its
// place one that stores String(c) there before calling the kept one; one expression answering
// true.
std::string concealmentCaptureScript();

// The verdict: the failures line (none without failures), whether the probe passed, and the
// detail of its final line.
struct PointerFeedVerdict {
    std::optional<std::string> failureSummary;
    bool passed = true;
    std::string detail;
};
PointerFeedVerdict pointerFeedVerdict(const std::vector<std::string>& failures);

void runPointerFeedProbe(const ProbeRun& run);

} // namespace vorlane::probes
