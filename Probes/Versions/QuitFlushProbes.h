// Whether a quit writes a configuration change that is still pending in a preset apply. An apply
// runs as a task of its own, so a write made before that task has run misses the change; the
// shell's quit path therefore waits for the pending apply before it writes.
//
// The race check shows both sides on two fixture bars in turn over one scratch store: a write
// right after an apply that is not awaited misses the applied corner roundness (the race is
// real), and a write after awaiting the pending apply keeps it. The terminate-later check runs
// beside the started bar: it asks the program to end the way a desktop session does (SIGTERM to
// this process, which the shell routes to its terminate-later path), dispatches an apply the
// moment the shell has accepted the quit and queued its save, and judges at the will-terminate
// moment what the stored configuration holds. Neither apply asks to be saved itself, so only the
// flush under test can bring the value to disk.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view quitFlushRaceVariable = "VORLANE_PROBE_QUIT_FLUSH_RACE";
inline constexpr std::string_view quitTerminateLaterVariable = "VORLANE_PROBE_QUIT_TERMINATE_LATER";

// The corner roundness each apply asks for.
inline constexpr double unawaitedFlushTarget = 0.3;
inline constexpr double awaitedFlushTarget = 0.6;
inline constexpr double terminateLaterTarget = 0.45;
// How long the terminate-later check waits for the quit it asked for.
inline constexpr double terminateLaterLimitSeconds = 10;

// The chrome's corner roundness in stored configuration bytes; none when there are no bytes or
// the import refuses them.
std::optional<double> storedCornerRoundness(const std::optional<std::vector<std::uint8_t>>& bytes);

// "Optional(<value>)" with the value in its shortest decimal form ("Optional(1.0)"), or "nil".
std::string optionalDoubleText(const std::optional<double>& value);

// What each leg of the race check found on disk after its write.
struct QuitFlushRaceReading {
    std::optional<double> unawaited;
    std::optional<double> awaited;
};

struct QuitFlushVerdict {
    bool passed = false;
    // The whole final line.
    std::string line;
};

// Raced: the unawaited write stored a value, and not the applied one (a missing or unreadable
// file shows nothing about the race). Survived: the awaited write stored exactly the applied
// value. The check passes when both hold.
QuitFlushVerdict judgeQuitFlushRace(const QuitFlushRaceReading& reading);

// The verdict at the will-terminate moment: the stored value is exactly the applied one.
QuitFlushVerdict judgeTerminateLater(double elapsedSeconds, const std::optional<double>& got);
// The line of a quit that never came.
std::string terminateLaterTimeoutLine();

// The start-up chain's entry: the race check as one task; it ends the process.
void runQuitFlushRaceProbe(const ProbeRun& run);
// The live hook's entry: arms the check beside the running bar; the quit ends the process.
void runQuitTerminateLaterProbe(const ProbeRun& run);

} // namespace vorlane::probes
