// The program's stores that keep files, as probe isolation sees them: where each keeps its file
// or folder now, and its process-wide redirection.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

enum class ProbeStoreKind { file, folder };

struct ProbeStoreRow {
    // The name of the store's entry in a scratch root, and in the support folder.
    std::string entryName;
    ProbeStoreKind kind = ProbeStoreKind::file;
    std::function<std::optional<std::filesystem::path>()> override;
    std::function<void(std::optional<std::filesystem::path>)> setOverride;
    // The location in force: the redirection when set, else its place in the support folder.
    std::function<std::filesystem::path()> location;
};

// The five rows in the order isolation handles them: the configuration file
// ("config.vorlanepreset"), the bar state ("state.json"), the history ("History"), the
// extensions ("Extensions") and the assets ("assets"). The configuration, history and extension
// stores are not in this build yet: their rows keep the redirection here, and their place is in
// the support folder, which a probe launch moves into its root as well; each row takes its
// store's own redirection when the store arrives.
std::vector<ProbeStoreRow> programStoreRows();

} // namespace vorlane::probes
