// The private stores of a fixture bar: a fresh scratch folder for its configuration and bar-state
// files, and the way back. Going back restores the redirections that were in force before (in a
// probe launch, the scratch root's), never "none", which would point the stores at the user's
// own files.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vorlane::probes {

// Makes a private "vorlane-probe-XXXXXX" in the temporary folder, remembers every store's
// redirection, copies the configuration file in force there and points the configuration at the
// copy, then loads the bar state in force, points the bar state there and writes it back: whole
// when `keepBarState`, else with the current format version and without groups or
// item-preference overrides. Failures to copy are ignored. Main thread only. Answers the scratch
// folder; when none can be made, the running probe refuses (status 2), nothing is redirected and
// the answer is empty (the undo that follows changes nothing).
std::filesystem::path isolateProbeStores(bool keepBarState);

// The same redirection for a store probe: makes a private "vorlane-probe-<name>-XXXXXX" in the
// temporary folder (empty and refused as above when it cannot), remembers every store's redirection
// and points the configuration, bar-state and history stores at "config.vorlanepreset",
// "state.json" and "History" inside it. Nothing is written there: each file appears when its store
// first saves. Undone by clearProbeStoreOverrides.
std::filesystem::path isolateNamedProbeStores(std::string_view name);

// Undoes the latest isolateProbeStores that is not undone yet: every store's redirection goes
// back to what it was, then its scratch folder is removed (errors ignored). With nothing to
// undo it does nothing. Main thread only.
void clearProbeStoreOverrides();

// The scratch folder of the latest isolation not undone yet.
std::optional<std::filesystem::path> probeScratchRoot();

} // namespace vorlane::probes
