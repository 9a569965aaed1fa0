// Fixture-bar store redirections and their undoing.
#include "Probes/Kit/ProbeStoreRedirection.h"

#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Kit/ProbeStores.h"

#include <string>
#include <system_error>
#include <vector>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view configEntry = "config.vorlanepreset";

struct SavedRedirections {
    fs::path root;
    // Per store, by entry name, as it was before.
    std::vector<std::pair<std::string, std::optional<fs::path>>> overrides;
};

// Nested isolations undo last-first.
std::vector<SavedRedirections>& saved() {
    static std::vector<SavedRedirections> stack;
    return stack;
}

const ProbeStoreRow* rowNamed(const std::vector<ProbeStoreRow>& rows, std::string_view name) {
    for (const auto& row : rows) {
        if (row.entryName == name) {
            return &row;
        }
    }
    return nullptr;
}

// A new private root, with every store's redirection remembered. When none can be made the
// running probe refuses; the redirections are remembered all the same, unchanged, so the undo
// that follows still undoes this isolation and not the one before it.
std::optional<fs::path> madeRoot(const std::vector<ProbeStoreRow>& rows, std::string_view prefix) {
    const auto root = probeScratchOrRefuse(prefix);
    SavedRedirections before{root.value_or(fs::path()), {}};
    for (const auto& row : rows) {
        before.overrides.emplace_back(row.entryName, row.override());
    }
    saved().push_back(std::move(before));
    return root;
}

} // namespace

fs::path isolateProbeStores(bool keepBarState) {
    platform::assertMainThread("isolateProbeStores");
    const auto rows = programStoreRows();
    const auto made = madeRoot(rows, "vorlane-probe-");
    if (!made) {
        return {};
    }
    const fs::path root = *made;

    if (const auto* config = rowNamed(rows, configEntry)) {
        const fs::path configFile = root / configEntry;
        try {
            if (auto bytes = platform::readFile(config->location())) {
                platform::writeFileAtomically(configFile, *bytes);
            }
        } catch (const std::exception&) {
            // The override still points at the scratch file, which stays absent.
        }
        config->setOverride(configFile);
    }

    BarStateStore reader(StoreDamageLedger::shared());
    BarState state = reader.load(BarStateStore::url());
    const fs::path stateFile = root / BarStateStore::fileName;
    BarStateStore::setTestOverrideURL(stateFile);
    if (!keepBarState) {
        state.formatVersion = BarState::currentFormatVersion;
        state.groups.clear();
        state.itemPreferenceOverrides.clear();
    }
    BarStateStore writer(StoreDamageLedger::shared());
    writer.persist(state, stateFile);
    return root;
}

fs::path isolateNamedProbeStores(std::string_view name) {
    platform::assertMainThread("isolateNamedProbeStores");
    const auto rows = programStoreRows();
    const auto made = madeRoot(rows, "vorlane-probe-" + std::string(name) + "-");
    if (!made) {
        return {};
    }
    const fs::path root = *made;
    for (const auto* entry : {&configEntry, &BarStateStore::fileName, &HistoryStore::folderName}) {
        if (const auto* row = rowNamed(rows, *entry)) {
            row->setOverride(root / *entry);
        }
    }
    return root;
}

void clearProbeStoreOverrides() {
    platform::assertMainThread("clearProbeStoreOverrides");
    if (saved().empty()) {
        return;
    }
    const SavedRedirections before = std::move(saved().back());
    saved().pop_back();
    const auto rows = programStoreRows();
    for (const auto& [name, override] : before.overrides) {
        if (const auto* row = rowNamed(rows, name)) {
            row->setOverride(override);
        }
    }
    if (!before.root.empty()) {
        std::error_code ignored;
        fs::remove_all(before.root, ignored);
    }
}

std::optional<fs::path> probeScratchRoot() {
    if (saved().empty() || saved().back().root.empty()) {
        return std::nullopt;
    }
    return saved().back().root;
}

} // namespace vorlane::probes
