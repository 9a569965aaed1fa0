// The scratch store root of a probe launch.
#include "Probes/Kit/ProbeStoreIsolation.h"

#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Support/ProbeText.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

bool& isolationOff() {
    static bool off = false;
    return off;
}

std::vector<std::pair<std::string, fs::path>>& locationsBeforeIsolation() {
    static std::vector<std::pair<std::string, fs::path>> locations;
    return locations;
}

// What exists of the path resolved (links included), the rest normalised, without a trailing
// separator.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    fs::path result = fs::weakly_canonical(path, error);
    if (error) {
        result = path.lexically_normal();
    }
    if (!result.has_filename() && result.has_parent_path() && result != result.root_path()) {
        result = result.parent_path();
    }
    return result;
}

std::string refusalText(const std::string& reason) {
    return "Vorlane refused to launch: " + escapeProbeText(reason) +
           ", so the process stops here before anything is written or deleted.";
}

// A new private folder made by mkdtemp, or, when none could be made, why not.
struct DefaultRoot {
    fs::path folder;
    std::string failure;
};

DefaultRoot makeDefaultRoot(const fs::path& temporaryFolder) {
    auto made = makeProbeScratch("vorlane-probe-default-", temporaryFolder);
    if (!made.folder) {
        return {{}, made.failure};
    }
    return {*made.folder, {}};
}

bool isEmptyFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_empty(folder, error) && !error;
}

void markRoot(const fs::path& root) {
    try {
        platform::writeFileAtomically(root / probeRootMarker,
                                      std::string_view("made by a probe launch's isolation\n"));
    } catch (const std::exception&) {
        // An unmarked root is only treated more carefully by a later launch.
    }
}

void copyFile(const fs::path& from, const fs::path& to, bool replace) {
    std::error_code error;
    if (!replace && fs::exists(fs::symlink_status(to, error))) {
        return;
    }
    try {
        if (auto bytes = platform::readFile(from)) {
            platform::writeFileAtomically(to, *bytes);
        }
    } catch (const std::exception&) {
        // A file left in the root by an earlier run stays when the store's file cannot be read.
    }
}

void copyFolder(const fs::path& from, const fs::path& to, bool replace) {
    std::error_code error;
    if (replace) {
        // A link in the root's place is removed itself; what it names is never touched.
        fs::remove_all(to, error);
    } else if (fs::exists(fs::symlink_status(to, error))) {
        return;
    }
    if (!fs::is_directory(fs::symlink_status(from, error))) {
        return;
    }
    // A link inside a store could name the user's own files: a probe writing through the copy
    // would reach them, so links are left behind.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::skip_symlinks, error);
}

void setVariable(const char* name, const fs::path& value) {
    ::setenv(name, value.c_str(), 1);
}

} // namespace

bool probeStoreIsolationOff() {
    return isolationOff();
}

void setProbeStoreIsolationOff(bool off) {
    platform::assertMainThread("setProbeStoreIsolationOff");
    isolationOff() = off;
}

bool pathIsWithin(const fs::path& inner, const fs::path& outer) {
    if (inner.empty() || outer.empty()) {
        return false;
    }
    const fs::path a = resolved(inner);
    const fs::path b = resolved(outer);
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) {
            continue;
        }
        if (ai == a.end() || *ai != *bi) {
            return false;
        }
    }
    return true;
}

void seedProbeStoreRoot(const fs::path& root, const std::vector<ProbeStoreRow>& rows, bool owned) {
    std::error_code error;
    fs::create_directories(root, error);
    for (const auto& row : rows) {
        if (row.override && row.override()) {
            continue;
        }
        const fs::path source = row.location();
        const fs::path target = root / row.entryName;
        if (row.kind == ProbeStoreKind::file) {
            copyFile(source, target, owned);
        } else {
            copyFolder(source, target, owned);
        }
    }
}

ProbeIsolation isolateProbeLaunchStores(const ProbeIsolationInputs& inputs) {
    ProbeIsolation result;
    if (!isProbeLaunch(inputs.launch) || probeStoreIsolationOff() ||
        platform::plantedFault(probeStoreIsolationOffFault)) {
        return result;
    }
    fs::path root;
    bool owned = false;
    std::error_code error;
    if (auto named = inputs.launch.variable("VORLANE_PROBE_STORE_ROOT")) {
        root = fs::path(*named);
        if (named->empty() || !root.is_absolute()) {
            result.outcome = ProbeIsolation::Outcome::refused;
            result.refusal = refusalText("VORLANE_PROBE_STORE_ROOT is \"" + *named +
                                         "\", which is not an absolute folder");
            return result;
        }
    } else if (inputs.temporaryFolder.empty()) {
        result.outcome = ProbeIsolation::Outcome::refused;
        result.refusal = refusalText("no probe store root could be made: the temporary folder "
                                     "names no folder");
        return result;
    } else {
        root = inputs.temporaryFolder / "vorlane-probe-default-";
    }
    for (const auto& real : inputs.realLocations) {
        if (pathIsWithin(root, real) || pathIsWithin(real, root)) {
            result.outcome = ProbeIsolation::Outcome::refused;
            result.refusal =
                refusalText("the probe store root \"" + root.string() + "\" is, holds or lies " +
                            "inside \"" + real.string() + "\", a folder of the user's own stores");
            return result;
        }
    }
    if (inputs.launch.has("VORLANE_PROBE_STORE_ROOT")) {
        const auto status = fs::status(root, error);
        if (fs::exists(status) && !fs::is_directory(status)) {
            result.outcome = ProbeIsolation::Outcome::refused;
            result.refusal =
                refusalText("the probe store root \"" + root.string() + "\" is not a folder");
            return result;
        }
        if (!fs::exists(status)) {
            owned = fs::create_directories(root, error);
            if (error) {
                // Stores pointed into a folder that is not there would fail at their first
                // write, or write somewhere no one looks.
                result.outcome = ProbeIsolation::Outcome::refused;
                result.refusal = refusalText("the probe store root \"" + root.string() +
                                             "\" could not be made (" + error.message() + ")");
                return result;
            }
        } else {
            owned = fs::exists(root / probeRootMarker, error) || isEmptyFolder(root);
        }
    } else {
        auto made = makeDefaultRoot(inputs.temporaryFolder);
        if (made.folder.empty()) {
            result.outcome = ProbeIsolation::Outcome::refused;
            result.refusal = refusalText("no probe store root could be made: " + made.failure);
            return result;
        }
        root = std::move(made.folder);
        owned = true;
    }
    if (owned) {
        markRoot(root);
    }
    // The user's own places, for the checks that compare them before and after a run: taken
    // before the configuration is pointed at the file the launch names, which is the run's and
    // not the user's.
    locationsBeforeIsolation().clear();
    for (const auto& row : inputs.rows) {
        if (row.location) {
            locationsBeforeIsolation().emplace_back(row.entryName, row.location());
        }
    }
    // Start-up points the configuration at the file the launch names before it routes; a
    // program that isolates earlier does it here, so that file is neither copied nor moved.
    if (auto given = inputs.launch.variable("VORLANE_CONFIG_OVERRIDE_PATH");
        given && !given->empty()) {
        for (const auto& row : inputs.rows) {
            if (row.entryName == "config.vorlanepreset" && row.override && !row.override()) {
                row.setOverride(fs::path(*given));
            }
        }
    }
    seedProbeStoreRoot(root, inputs.rows, owned);
    for (const auto& row : inputs.rows) {
        if (row.override && !row.override() && row.setOverride) {
            row.setOverride(root / row.entryName);
        }
    }
    if (inputs.redirectUserFolders) {
        inputs.redirectUserFolders(root);
    }
    result.outcome = ProbeIsolation::Outcome::isolated;
    result.root = root;
    return result;
}

std::optional<UserStoreLocations> recordedUserStoreLocations() {
    const auto configuration = storeLocationBeforeIsolation("config.vorlanepreset");
    const auto barState = storeLocationBeforeIsolation("state.json");
    if (!configuration || !barState) {
        return std::nullopt;
    }
    return UserStoreLocations{*configuration, *barState};
}

std::optional<fs::path> storeLocationBeforeIsolation(std::string_view entryName) {
    for (const auto& [name, location] : locationsBeforeIsolation()) {
        if (name == entryName) {
            return location;
        }
    }
    return std::nullopt;
}

ProbeIsolationInputs programIsolationInputs(const ProbeLaunch& launch) {
    ProbeIsolationInputs inputs;
    inputs.launch = launch;
    inputs.rows = programStoreRows();
    // A temporary folder that names no folder leaves none, and a default root is refused.
    inputs.temporaryFolder = probeTemporaryFolder().value_or(fs::path());
    inputs.realLocations.push_back(SupportDirectory::url());
    try {
        inputs.realLocations.push_back(platform::supportDirectory());
        const fs::path configuration = platform::configDirectory();
        inputs.realLocations.push_back(configuration);
        inputs.realLocations.push_back(configuration.parent_path() / "autostart");
        inputs.realLocations.push_back(platform::dataHomeDirectory() / "Trash");
    } catch (const std::exception&) {
        // Without a home folder there are no per-user folders to protect beyond the stores'.
    }
    for (const auto& row : inputs.rows) {
        inputs.realLocations.push_back(row.location());
    }
    inputs.redirectUserFolders = [](const fs::path& root) {
        SupportDirectory::setTestOverrideURL(root);
        // User defaults, the autostart folder and the trash resolve through these; every
        // process the probe starts inherits them too.
        for (const auto& [name, folder] :
             {std::pair{"XDG_CONFIG_HOME", "xdg-config"}, std::pair{"XDG_DATA_HOME", "xdg-data"},
              std::pair{"XDG_STATE_HOME", "xdg-state"}}) {
            const fs::path path = root / folder;
            ::mkdir(path.c_str(), 0700);
            setVariable(name, path);
        }
    };
    return inputs;
}

} // namespace vorlane::probes
