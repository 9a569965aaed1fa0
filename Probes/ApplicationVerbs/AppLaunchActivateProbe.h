// What a click on a launcher really does to the desktop, checked below the bar: a launcher source
// of the probe's own over the live application service emits the launcher item, and its
// "activate" capability is invoked directly. A launcher of an application that is not running
// starts it and brings it forward, and the call returns before the started application is seen
// running (so the next interaction never queues behind the launch); a second activate of the
// running application, its window closed and another application in front, brings the same
// process forward without a second instance; launchers of an application that is not installed
// or that cannot start start nothing, and return at once.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view appLaunchVariable = "VORLANE_PROBE_APP_LAUNCH";

// The disposable target the probe launches and quits, the application put in front before the
// already-running check, the launcher of no installed application and the one that cannot start.
inline constexpr std::string_view launchTargetID = "app.vorlane.fixture.launch";
inline constexpr std::string_view launchFrontID = "app.vorlane.fixture.files";
inline constexpr std::string_view uninstalledLauncherID = "app.vorlane.probe.doesnotexist";
inline constexpr std::string_view refusingLauncherID = "app.vorlane.probe.refuses";

// How long the launchers of the uninstalled and the refusing application are watched; their
// activate call must have returned within it too.
inline constexpr platform::Duration neverAppearedWatch = std::chrono::seconds(2);

// When the first activate's call ended against when its application was first seen running,
// both from the moment the call was made.
struct LaunchOrderReading {
    platform::Duration markerElapsed{0};
    // Whether the application already ran when the call's follower (the marker) finished.
    bool runningAtMarker = false;
    // Absent when it was never seen running.
    std::optional<platform::Duration> firstSeenElapsed;
};

// Whether the call returned strictly before the application was first seen: false when it ran
// by the time the marker finished or was first seen no later than the marker; none when it never
// appeared, so nothing can be ordered.
std::optional<bool> markerFinishedFirst(const LaunchOrderReading& reading);

// The already-running leg's readings.
struct SameInstanceReading {
    std::int32_t pidBefore = 0;
    std::optional<std::int32_t> pidAfter;
    std::size_t countBefore = 0;
    // The most instances seen at any reading after the second activate.
    std::size_t countAfter = 0;
    // Whether the application still showed a window before the second activate.
    bool windowPresent = true;
    bool cameForward = false;
};

// The same process came forward: the instance after is the one before, no instance was added,
// no window stood open before the call, and it came to the front.
bool sameInstanceCameForward(const SameInstanceReading& reading);
// "noWindow=<> cameForward=<> countBefore=<n> countAfter=<n> pidBefore=<pid>
// pidAfter=<Optional(pid) or nil>".
std::string sameInstanceDetail(const SameInstanceReading& reading);

// A launcher that starts nothing: nothing appeared in the watch, and the call returned within it
// (a call held by a dialog or a launch would not).
bool startedNothingAtOnce(bool neverAppeared, platform::Duration callElapsed);
// "neverAppeared=<> callElapsed=<s>s stillResponds=<Optional(flag) or nil>", and for the refusing
// launcher " (no dialog blocked the call)" when the call returned within the watch.
std::string startedNothingDetail(bool neverAppeared, platform::Duration callElapsed,
                                 std::optional<bool> stillResponds, bool refusingLeg);

// Seconds as the shortest text that reads back as the same double ("2.0", "0.25", "5e-05").
std::string probeSecondsText(platform::Duration duration);

// "APP LAUNCH ACTIVATE PROBE: OK" or ": FAIL " with the failed names joined by ",", then
// " unmeasured=" and the skipped names joined by "," when there are any.
std::string appLaunchVerdictLine(const std::vector<std::string>& failures,
                                 const std::vector<std::string>& unmeasured);

// The desktop entry of the application that cannot start: its Exec the given program (which the
// probe makes with an interpreter that does not exist).
std::string refusingDesktopEntry(const std::filesystem::path& program);

// The refusing application as built: its desktop entry, named as the refusing launcher, in the
// applications folder, and the private folder holding the program its Exec names.
struct RefusingFixture {
    std::filesystem::path entry;
    std::filesystem::path folder;
};

// Makes a private folder in `temporaryFolder` holding the program, and writes the entry into
// `applicationsFolder` (made when missing), replacing one there; none, having left nothing,
// when either cannot be made.
std::optional<RefusingFixture> buildRefusingFixture(const std::filesystem::path& applicationsFolder,
                                                    const std::filesystem::path& temporaryFolder);
// Removes the entry and the private folder; failures are ignored.
void removeRefusingFixture(const RefusingFixture& fixture);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runAppLaunchActivateProbe(const ProbeRun& run);

} // namespace vorlane::probes
