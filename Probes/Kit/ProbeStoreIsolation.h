// Moving a probe launch's stores into a scratch root, so nothing a probe (or a start-up that
// follows it) writes can reach the user's own files. The root is seeded with a copy of the
// stores' current files, every store is pointed into it, and the launch's per-user folders (the
// support folder, user defaults, trash, autostart) follow.
#pragma once

#include "Probes/Kit/ProbeStores.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

// The file that marks a root as made by an isolation; only such a root (or an empty folder,
// which gets the mark) has its entries replaced.
inline constexpr std::string_view probeRootMarker = ".vorlane-probe-root";

// What one isolation works on, so tests give their own stores and folders.
struct ProbeIsolationInputs {
    ProbeLaunch launch;
    std::vector<ProbeStoreRow> rows;
    // Where a root of its own is made when the launch names none; empty: nowhere (refused).
    std::filesystem::path temporaryFolder;
    // The user's real support folder, its other per-user folders and every store's location as
    // the launch found them: a root that is one of them, holds one or lies inside one is
    // refused.
    std::vector<std::filesystem::path> realLocations;
    // Points the launch's per-user folders into the root, after the stores.
    std::function<void(const std::filesystem::path& root)> redirectUserFolders;
};

struct ProbeIsolation {
    enum class Outcome {
        // Not a probe launch, or isolation is switched off: nothing touched.
        notIsolated,
        isolated,
        // The root named is unsafe or unusable: nothing was written or deleted.
        refused,
    };
    Outcome outcome = Outcome::notIsolated;
    std::filesystem::path root;
    // The text a refused launch prints.
    std::string refusal;
};

// The planted fault of the isolation: every launch runs on the stores as it found them, so
// whatever a probe writes reaches the user's own files.
inline constexpr std::string_view probeStoreIsolationOffFault = "probe-store-isolation-off";

// The switch a negative control sets to show that a launch without isolation writes through;
// false at launch. Main thread only.
bool probeStoreIsolationOff();
void setProbeStoreIsolationOff(bool off);

// Once per probe launch, before any probe starts: the root is VORLANE_PROBE_STORE_ROOT (an
// absolute path) or a new private folder "vorlane-probe-default-XXXXXX" (mkdtemp) in the temporary
// folder; it is seeded, and every store whose redirection is unset is pointed at its entry in
// the root. A set one is left alone, neither copied nor moved; the configuration is first
// pointed at the file VORLANE_CONFIG_OVERRIDE_PATH names, as start-up would. A root that cannot
// be made refuses the launch, so no store is ever pointed into a folder that is not there.
ProbeIsolation isolateProbeLaunchStores(const ProbeIsolationInputs& inputs);

// Where the store of that entry name ("config.vorlanepreset", "state.json", "History", ...) kept
// its file or folder just before the latest isolation pointed it into its root or at the file
// VORLANE_CONFIG_OVERRIDE_PATH names: the user's own place.
// None before any isolation, and for a name no row has.
std::optional<std::filesystem::path> storeLocationBeforeIsolation(std::string_view entryName);

// Copies the stores' current files into the root: files replace what the root holds, folders
// replace the root's folder (removed first, so a store without a folder leaves none). In a root
// that is not `owned` (a folder the launch named that holds files of someone else's), only
// missing entries are added and nothing is replaced or removed. Symbolic links are not copied.
// Failures are ignored. Rows whose store is already redirected are skipped.
void seedProbeStoreRoot(const std::filesystem::path& root, const std::vector<ProbeStoreRow>& rows,
                        bool owned);

// Where the user's own configuration and bar-state files lay when a launch's isolation began,
// before any store was pointed into the scratch root or at the file
// VORLANE_CONFIG_OVERRIDE_PATH names. A probe that promises to leave the user's files alone
// reads them there, read-only.
struct UserStoreLocations {
    std::filesystem::path configuration;
    std::filesystem::path barState;
    bool operator==(const UserStoreLocations&) const = default;
};

// The locations the latest isolated launch recorded (storeLocationBeforeIsolation of the two);
// none before one (or outside a probe launch). Main thread only.
std::optional<UserStoreLocations> recordedUserStoreLocations();

// The inputs of this program's launch: its stores, the system's temporary folder, the real
// folders of the user (support folder, installed support folder, user defaults, data folder's
// trash, autostart folder) and a redirection that moves the support folder to the root and the
// XDG data, configuration and state folders into it.
ProbeIsolationInputs programIsolationInputs(const ProbeLaunch& launch);

// Whether `inner` is `outer` or lies inside it, component by component, after resolving what
// exists of both.
bool pathIsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer);

} // namespace vorlane::probes
