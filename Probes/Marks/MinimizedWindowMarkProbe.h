// The minimized window mark check: on a real window of another application, started for the
// run, the minimized-window ledger must mark the window when it is minimized and clear the mark
// when it is raised, each within 3 seconds (leg A); and an item whose traits carry the state the
// ledger gives must be dimmed while the mark is on, undimmed while it is off, and still dimmed by
// another state while it is off (leg B). It builds no bar and touches no store; it draws three
// pictures of an item at the decided opacities, prints one verdict line and ends the process.
//
// The window comes from a disposable instance of a fixture application: Fixture Utility first,
// then Fixture Editor opening a marker document of the run's own, each launched at most twice
// with up to four 3-second passes per launch. When none yields a window the run says why, from a
// fresh Fixture Utility's counts, and the verdict is UNMEASURED.
#pragma once

#include "Engine/Model/TextSet.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes::MinimizedWindowMarkChecks {

inline constexpr std::string_view tag = "MINIMIZED-MARK";
inline constexpr std::string_view folderVariable = "VORLANE_PROBE_MINIMIZED_MARK_PNG_DIR";
inline constexpr std::string_view minimizedTrait = "signify:minimized";
inline constexpr std::string_view fullscreenTrait = "signify:fullscreen";
// How long a wait for the attribute or the ledger lasts, and how often it looks.
inline constexpr double settleDeadlineSeconds = 3.0;
inline constexpr double settlePollSeconds = 0.05;

// How a wait for the ledger ended.
struct LedgerSettle {
    double elapsedSeconds = 0;
    bool timedOut = false;
};

// "unmeasured(never settled)" for a wait that timed out, else the whole milliseconds (truncated)
// and "ms".
std::string settleText(const LedgerSettle& settle);

// The keys ascending, each in double quotes, ", " between, in brackets: "[]" when empty.
std::string stateKeysText(const TextSet& keys);

// The opacity the window state marks give an item whose traits are `keys`, with the minimized
// mark on (the dim style) or off (the hidden style).
double markOpacity(const TextSet& keys, bool markOn);

// The shortest decimal that reads back as the value, always with a fractional part.
std::string opacityText(double value);

struct LegA {
    bool heldBeforeMinimize = false;
    bool attributeSet = false;
    LedgerSettle marked;
    bool attributeCleared = false;
    LedgerSettle cleared;
};
// The attribute set and cleared, the window not held before, and neither ledger wait timed out.
bool legAPassed(const LegA& leg);
// Its five report lines, in order.
std::vector<std::string> legALines(const LegA& leg);

struct LegB {
    TextSet keys;
    double markOn = 1.0;
    double markOff = 1.0;
    double otherStateMarkOff = 1.0;
};
// The three opacity decisions for the keys the ledger gave.
LegB decideLegB(const TextSet& keys);
// The keys hold the minimized state and the decisions are exactly the dimmed opacity, 1.0 and
// the dimmed opacity.
bool legBPassed(const LegB& leg);
// Its four report lines, in order.
std::vector<std::string> legBLines(const LegB& leg);

// What a fresh instance showed when no window could be had; absent counts mean it never
// launched.
struct SpawnDiagnosis {
    bool launched = false;
    bool rawWindow = false;
    std::size_t raw = 0;
    std::size_t onInstance = 0;
    bool trusted = false;
    std::size_t elsewhere = 0;
};
// The cause text of the report.
std::string diagnosisCause(const SpawnDiagnosis& diagnosis);

struct Verdict {
    std::string line;
    int status = 1;
};
// With a window (`legsPassed` given): OK (0) when the ledger observed a process and both legs
// passed, else FAIL (1). Without one: UNMEASURED (2) when the ledger observed a process, else
// FAIL (1). The prefix is followed by the lines joined with "; ".
Verdict verdict(const std::vector<std::string>& lines, std::size_t observedProcesses,
                std::optional<bool> legsPassed);

} // namespace vorlane::probes::MinimizedWindowMarkChecks

namespace vorlane::probes {

// The probe's entry; the run ends the process.
void runMinimizedWindowMarkProbe(const ProbeRun& run);

} // namespace vorlane::probes
