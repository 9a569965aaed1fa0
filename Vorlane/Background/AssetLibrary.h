// The media library: one row per file the asset store holds, the current background's row marked
// pinned, the removal of the others, and the sweep of leftovers of writes that never finished,
// by hand from the storage settings and once per launch when the user turned it on.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/UserDefaults.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// One stored file as the library lists it; the hash is also the row's identity.
struct AssetLibraryEntry {
    std::string hash;
    std::string kindLabel;
    std::int64_t byteCount = 0;
    // The file is the current background and may not be removed.
    bool isPinned = false;

    bool operator==(const AssetLibraryEntry&) const = default;
};

namespace AssetLibraryText {
// Titled with the kind, the size as a file's size is written, tagged "Pinned" (good) when
// pinned, with no toggle.
SettingsListRow listRow(const AssetLibraryEntry& entry);
} // namespace AssetLibraryText

// The display name of the kind of a stored file's bytes: "Video", "Vector Image", "HTML
// Document", "Shader", and "Image" for any other bytes and for bytes that could not be read.
std::string assetKindLabel(const std::optional<std::vector<std::uint8_t>>& bytes);

// Whether the leftovers are reclaimed once at each launch. Off until the user turns it on.
class AssetSweepAutomaticPreference final {
public:
    static constexpr bool shippedDefault = false;
    static constexpr std::string_view key = "vorlane.storage.reclaimUnusedMediaAutomatically";

    explicit AssetSweepAutomaticPreference(std::shared_ptr<platform::UserDefaults> defaults);
    // The stored value when a Bool is stored; otherwise the shipped default.
    bool isEnabled() const;
    void setEnabled(bool enabled);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

// "automatic asset sweep ran: " and the status as its case with its labelled values:
// "reclaimed(count: 2, byteCount: 4096)", "nothingToReclaim".
std::string automaticSweepLogLine(const AssetSweepStatus& status);

// The hash of the stored file the bar wears: the pinned material's, when it is an image of a
// stored file.
std::optional<std::string> currentMediaAssetHash(const std::optional<BarMaterial>& pinned);

// Main thread only. Made through create(): its tasks hold it weakly. The store answers on its
// worker, so the rows are kept and read at once; each change of the store read them again and
// tells `onRowsChange`.
class AssetLibrary final : public std::enable_shared_from_this<AssetLibrary> {
public:
    struct Parts {
        std::shared_ptr<AssetStore> store;
        platform::Executor* executor = nullptr;
        // The bar's pinned material now; none when nothing is pinned or the bar is gone.
        std::function<std::optional<BarMaterial>()> pinnedMaterial;
        std::shared_ptr<platform::UserDefaults> defaults;
    };

    static std::shared_ptr<AssetLibrary> create(Parts parts);
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    // Every stored file in ascending order of its hash; the current background's row pinned.
    static platform::Task<std::vector<SettingsListRow>>
    readRows(std::shared_ptr<AssetStore> store, std::optional<std::string> currentHash);
    // Leftovers there are now, as the storage settings show them before a reclaim.
    static platform::Task<AssetSweepStatus> readSweepStatus(std::shared_ptr<AssetStore> store);
    // Removes the leftovers, never a stored file.
    static platform::Task<AssetSweepStatus> reclaim(std::shared_ptr<AssetStore> store);

    // The kept rows and status (empty and nothing to reclaim until the first read lands).
    const std::vector<SettingsListRow>& rows() const { return rows_; }
    const AssetSweepStatus& sweepStatus() const { return sweepStatus_; }
    // Reads rows and status again on a later turn.
    void refresh();
    // Reads them again now; ends once the kept rows and status are the store's.
    platform::Task<void> readAgain();
    // Removes a file unless it is the current background; the kept rows until the removal
    // lands, after which the rows are read again.
    std::vector<SettingsListRow> deleteAsset(const std::string& hash);
    // Reclaims now; `done` gets what was removed, on the main thread.
    void reclaimUnusedMedia(std::function<void(AssetSweepStatus)> done);
    // The once-per-launch sweep: does nothing while the preference is off.
    platform::Task<void> runAutomaticSweep();

    AssetSweepAutomaticPreference& automaticPreference() { return preference_; }
    std::function<void()> onRowsChange;

private:
    explicit AssetLibrary(Parts parts);

    std::optional<std::string> currentHash() const;
    static platform::Task<void> reread(std::weak_ptr<AssetLibrary> weak);
    static platform::Task<void> remove(std::weak_ptr<AssetLibrary> weak, std::string hash);
    static platform::Task<void> reclaimThenTell(std::weak_ptr<AssetLibrary> weak,
                                                std::function<void(AssetSweepStatus)> done);
    static platform::Task<void> sweepIfEnabled(std::weak_ptr<AssetLibrary> weak);

    Parts parts_;
    AssetSweepAutomaticPreference preference_;
    std::vector<SettingsListRow> rows_;
    AssetSweepStatus sweepStatus_;
    platform::TaskHandle<void> reread_;
};

} // namespace vorlane
