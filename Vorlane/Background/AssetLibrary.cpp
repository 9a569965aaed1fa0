#include "Vorlane/Background/AssetLibrary.h"

#include "Hosting/Media/AssetContentType.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>
#include <variant>

namespace vorlane {

namespace AssetLibraryText {

SettingsListRow listRow(const AssetLibraryEntry& entry) {
    SettingsListRow row;
    row.id = entry.hash;
    row.title = entry.kindLabel;
    if (entry.isPinned) {
        row.tags.push_back({std::string(pinnedTagText), SettingsListTagTone::good});
    }
    row.secondaryText = fileByteCountText(entry.byteCount);
    row.isOn = false;
    row.showsControl = false;
    return row;
}

} // namespace AssetLibraryText

std::string assetKindLabel(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) {
        return "Image";
    }
    const std::string type = AssetContentType::detect(*bytes);
    if (type.starts_with("video/")) {
        return "Video";
    }
    if (type == "image/svg+xml") {
        return "Vector Image";
    }
    if (type == AssetContentType::htmlType) {
        return "HTML Document";
    }
    if (type == AssetContentType::fragmentShaderType) {
        return "Shader";
    }
    return "Image";
}

AssetSweepAutomaticPreference::AssetSweepAutomaticPreference(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {}

bool AssetSweepAutomaticPreference::isEnabled() const {
    return defaults_ ? defaults_->boolean(key).value_or(shippedDefault) : shippedDefault;
}

void AssetSweepAutomaticPreference::setEnabled(bool enabled) {
    if (defaults_) {
        defaults_->set(key, enabled);
    }
}

std::string automaticSweepLogLine(const AssetSweepStatus& status) {
    std::string line = "automatic asset sweep ran: ";
    switch (status.kind) {
    case AssetSweepStatus::Kind::reclaimable:
        line += "reclaimable";
        break;
    case AssetSweepStatus::Kind::reclaimed:
        line += "reclaimed";
        break;
    case AssetSweepStatus::Kind::nothingToReclaim:
        return line + "nothingToReclaim";
    }
    return line + "(count: " + std::to_string(status.count) +
           ", byteCount: " + std::to_string(status.byteCount) + ")";
}

std::optional<std::string> currentMediaAssetHash(const std::optional<BarMaterial>& pinned) {
    if (!pinned) {
        return std::nullopt;
    }
    const auto* image = std::get_if<BarMaterial::Image>(&pinned->value());
    if (!image) {
        return std::nullopt;
    }
    if (const auto* file = std::get_if<ImageRef::File>(&image->ref.value())) {
        return file->hash;
    }
    return std::nullopt;
}

std::shared_ptr<AssetLibrary> AssetLibrary::create(Parts parts) {
    return std::shared_ptr<AssetLibrary>(new AssetLibrary(std::move(parts)));
}

AssetLibrary::AssetLibrary(Parts parts) : parts_(std::move(parts)), preference_(parts_.defaults) {}

std::optional<std::string> AssetLibrary::currentHash() const {
    return parts_.pinnedMaterial ? currentMediaAssetHash(parts_.pinnedMaterial()) : std::nullopt;
}

platform::Task<std::vector<SettingsListRow>>
AssetLibrary::readRows(std::shared_ptr<AssetStore> store, std::optional<std::string> currentHash) {
    std::vector<SettingsListRow> rows;
    // A std::set iterates in ascending order of its strings.
    const std::set<std::string> hashes = co_await store->allHashes();
    for (const auto& hash : hashes) {
        const auto bytes = co_await store->data(hash);
        const auto size = co_await store->size(hash);
        const bool pinned = (currentHash && *currentHash == hash) ||
                            platform::plantedFault("asset-library-pins-every-row");
        const AssetLibraryEntry entry{hash, assetKindLabel(bytes), size.value_or(0), pinned};
        rows.push_back(AssetLibraryText::listRow(entry));
        // The planted fault of the listing: every held file comes out as two rows.
        if (platform::plantedFault("asset-library-lists-each-file-twice")) {
            rows.push_back(AssetLibraryText::listRow(entry));
        }
    }
    co_return rows;
}

platform::Task<AssetSweepStatus> AssetLibrary::readSweepStatus(std::shared_ptr<AssetStore> store) {
    const AssetStrandedWrites stranded = co_await store->strandedWrites();
    if (stranded.count == 0) {
        co_return AssetSweepStatus::nothingToReclaim();
    }
    co_return AssetSweepStatus::reclaimable(stranded.count, stranded.byteCount);
}

platform::Task<AssetSweepStatus> AssetLibrary::reclaim(std::shared_ptr<AssetStore> store) {
    const AssetStrandedWriteOutcome outcome = co_await store->reclaimStrandedWrites();
    if (outcome.removed.empty()) {
        co_return AssetSweepStatus::nothingToReclaim();
    }
    co_return AssetSweepStatus::reclaimed(static_cast<std::int64_t>(outcome.removed.size()),
                                          outcome.byteCount);
}

platform::Task<void> AssetLibrary::readAgain() {
    return reread(weak_from_this());
}

void AssetLibrary::refresh() {
    platform::assertMainThread("AssetLibrary.refresh");
    if (!parts_.store || !parts_.executor) {
        return;
    }
    reread_ = platform::spawn(*parts_.executor, &AssetLibrary::reread, weak_from_this());
}

platform::Task<void> AssetLibrary::reread(std::weak_ptr<AssetLibrary> weak) {
    std::shared_ptr<AssetStore> store;
    std::optional<std::string> current;
    if (const auto self = weak.lock()) {
        store = self->parts_.store;
        current = self->currentHash();
    } else {
        co_return;
    }
    auto rows = co_await readRows(store, current);
    const AssetSweepStatus status = co_await readSweepStatus(store);
    const auto self = weak.lock();
    if (!self) {
        co_return;
    }
    self->rows_ = std::move(rows);
    self->sweepStatus_ = status;
    if (self->onRowsChange) {
        self->onRowsChange();
    }
}

std::vector<SettingsListRow> AssetLibrary::deleteAsset(const std::string& hash) {
    platform::assertMainThread("AssetLibrary.deleteAsset");
    const auto current = currentHash();
    if (!parts_.store || !parts_.executor || (current && *current == hash)) {
        return rows_;
    }
    platform::spawn(*parts_.executor, &AssetLibrary::remove, weak_from_this(), hash).detach();
    return rows_;
}

platform::Task<void> AssetLibrary::remove(std::weak_ptr<AssetLibrary> weak, std::string hash) {
    std::shared_ptr<AssetStore> store;
    if (const auto self = weak.lock()) {
        store = self->parts_.store;
        // The pin may have moved to this file since the removal was asked for.
        const auto current = self->currentHash();
        if (current && *current == hash) {
            co_return;
        }
    } else {
        co_return;
    }
    (void)co_await store->deleteAsset(hash);
    if (const auto self = weak.lock()) {
        self->refresh();
    }
}

void AssetLibrary::reclaimUnusedMedia(std::function<void(AssetSweepStatus)> done) {
    platform::assertMainThread("AssetLibrary.reclaimUnusedMedia");
    if (!parts_.store || !parts_.executor) {
        if (done) {
            done(AssetSweepStatus::nothingToReclaim());
        }
        return;
    }
    platform::spawn(*parts_.executor, &AssetLibrary::reclaimThenTell, weak_from_this(),
                    std::move(done))
        .detach();
}

platform::Task<void> AssetLibrary::reclaimThenTell(std::weak_ptr<AssetLibrary> weak,
                                                   std::function<void(AssetSweepStatus)> done) {
    auto tell = std::move(done);
    std::shared_ptr<AssetStore> store;
    std::optional<std::string> current;
    if (const auto self = weak.lock()) {
        store = self->parts_.store;
        current = self->currentHash();
    } else {
        co_return;
    }
    const AssetSweepStatus status = co_await reclaim(store);
    if (platform::plantedFault("asset-reclaim-removes-unworn-files")) {
        for (const auto& hash : co_await store->allHashes()) {
            if (hash != current) {
                (void)co_await store->deleteAsset(hash);
            }
        }
    }
    if (const auto self = weak.lock()) {
        self->sweepStatus_ = AssetSweepStatus::nothingToReclaim();
        if (tell) {
            tell(status);
        }
    }
}

platform::Task<void> AssetLibrary::runAutomaticSweep() {
    return sweepIfEnabled(weak_from_this());
}

platform::Task<void> AssetLibrary::sweepIfEnabled(std::weak_ptr<AssetLibrary> weak) {
    std::shared_ptr<AssetStore> store;
    if (const auto self = weak.lock()) {
        if (!self->preference_.isEnabled() || !self->parts_.store) {
            co_return;
        }
        store = self->parts_.store;
    } else {
        co_return;
    }
    const AssetSweepStatus status = co_await reclaim(store);
    platform::debugLog([&] { return automaticSweepLogLine(status); });
    if (const auto self = weak.lock()) {
        self->sweepStatus_ = AssetSweepStatus::nothingToReclaim();
    }
}

} // namespace vorlane
