// The program's store rows.
#include "Probes/Kit/ProbeStores.h"

#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/AssetStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Scheduling/MainThread.h"

#include <map>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

// The redirections of stores not in this build, by entry name.
std::optional<fs::path>& pendingOverride(const std::string& entryName) {
    static std::map<std::string, std::optional<fs::path>> overrides;
    return overrides[entryName];
}

ProbeStoreRow pendingRow(std::string entryName, ProbeStoreKind kind) {
    ProbeStoreRow row;
    row.entryName = entryName;
    row.kind = kind;
    row.override = [entryName] { return pendingOverride(entryName); };
    row.setOverride = [entryName](std::optional<fs::path> url) {
        platform::assertMainThread("ProbeStoreRow.setOverride");
        pendingOverride(entryName) = std::move(url);
    };
    row.location = [entryName] {
        if (const auto& override = pendingOverride(entryName)) {
            return *override;
        }
        return SupportDirectory::url() / entryName;
    };
    return row;
}

} // namespace

std::vector<ProbeStoreRow> programStoreRows() {
    std::vector<ProbeStoreRow> rows;
    rows.push_back(ProbeStoreRow{std::string(ConfigStore::fileName), ProbeStoreKind::file,
                                 &ConfigStore::testOverrideURL, &ConfigStore::setTestOverrideURL,
                                 &ConfigStore::url});
    rows.push_back(ProbeStoreRow{std::string(BarStateStore::fileName), ProbeStoreKind::file,
                                 &BarStateStore::testOverrideURL,
                                 &BarStateStore::setTestOverrideURL, &BarStateStore::url});
    rows.push_back(ProbeStoreRow{std::string(HistoryStore::folderName), ProbeStoreKind::folder,
                                 &HistoryStore::testOverrideDirectoryURL,
                                 &HistoryStore::setTestOverrideDirectoryURL,
                                 &HistoryStore::defaultDirectory});
    rows.push_back(pendingRow("Extensions", ProbeStoreKind::folder));
    rows.push_back(
        ProbeStoreRow{"assets", ProbeStoreKind::folder, &AssetStore::testOverrideDirectoryURL,
                      &AssetStore::setTestOverrideDirectoryURL, &AssetStore::defaultDirectory});
    return rows;
}

} // namespace vorlane::probes
