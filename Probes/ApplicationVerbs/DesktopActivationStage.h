// What the two probes of activation across desktops share: the live services they build for
// themselves over the desktop the program chose (no bar), the choice of the home and target
// desktops among the user desktops, the bounded wait for a desktop, the end of the editor
// instances they launched, and the text forms of their details.
#pragma once

#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Services/WindowControl.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Support/WindowProbeSupport.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// What a run is handed; copies share the spawner's memory of its instances.
struct DesktopActivationServices {
    LiveDesktop live;
    std::shared_ptr<const GrantPreflightReading> grants;
    DisposableWindowSpawner spawner;
    EditorWindowSteps<ProbeWindowHandle> steps;
    platform::Executor* executor = nullptr;
    ProbeOutput output;
};

// The program's: the chosen desktop with its own enumerations, the live grant reading, and
// launches through the run's installed applications (the desktop entries of the environment
// when the run has none).
DesktopActivationServices desktopActivationServices(const ProbeRun& run);

// The preflight's refusals, in the order they are asked.
inline constexpr std::string_view fewerThanTwoUserDesktops =
    "fewer than 2 user desktops enumerated";
inline constexpr std::string_view notStartingOnAUserDesktop = "not starting on a user desktop";
inline constexpr std::string_view noSecondDesktop = "no second desktop distinct from home";

struct DesktopActivationChoice {
    // The identifiers of the Spaces that are no full-screen Spaces, in the window server's order.
    std::vector<std::string> userDesktops;
    // The first user desktop, in that order, other than home; absent on a refusal.
    std::optional<std::string> target;
    // One of the three refusals, or none.
    std::optional<std::string_view> refusal;
};

// Home is the current desktop at the start (absent when it could not be read).
DesktopActivationChoice chooseActivationDesktops(const std::vector<ProbeSpaceEntry>& spaces,
                                                 const std::optional<std::string>& home);

// A failed run's exit status: 2 when the machine has fewer than two user desktops, so there was
// nothing to measure; 1 for every other failure.
int failedRunStatus(const std::optional<std::string_view>& refusal);

// "Optional(\"<id>\")", or "nil" when absent; the identifier is escaped only when printed.
std::string optionalDescription(const std::optional<std::string>& value);
// "[\"a\", \"b\"]"; [] when empty.
std::string listDescription(const std::vector<std::string>& values);
// "[Optional(\"a\"), nil]"; [] when empty.
std::string optionalListDescription(const std::vector<std::optional<std::string>>& values);
// The names joined by "," (no blank).
std::string joinedNames(const std::vector<std::string>& names);

// Reads the current desktop at once and after every 250 ms pause until it is `target` or
// `timeout` has passed since the wait began, then once more; answers the last reading.
platform::Task<std::optional<std::string>> waitForDesktop(LiveDesktop live, std::string target,
                                                          platform::Duration timeout,
                                                          platform::Executor& executor);

// Asks each instance that still runs as the spawner launched it to quit, as a plain request of
// the workspace that is not waited for.
void requestQuit(const DesktopActivationServices& services, const std::vector<std::int32_t>& pids);
// Makes sure none of them outlives the probe: each that still runs as launched gets 2 s to end
// before it is forced to.
platform::Task<void> ensureEnded(DesktopActivationServices services,
                                 std::vector<std::int32_t> pids);

inline constexpr platform::Duration desktopPoll = std::chrono::milliseconds(250);
inline constexpr platform::Duration quitGrace = std::chrono::seconds(2);

} // namespace vorlane::probes
