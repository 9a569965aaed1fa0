// The settings coordinator of the running program, behind the controller's port: made over the
// parts the controller hands its settings maker (the settings store, section registry and
// resolution host among them), and connected, once the controller links it, to ports that answer
// from those parts, the controller and its other coordinators (each held weakly).
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Vorlane/Background/AssetLibrary.h"
#include "Vorlane/Background/BackgroundServices.h"
#include "Vorlane/Background/BarBackground.h"
#include "Vorlane/Background/CanvasWatchdog.h"
#include "Vorlane/Background/MediaPick.h"
#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Settings/SettingsCoordinator.h"
#include "Vorlane/Wiring/ProgramSettingsParts.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The planted fault that leaves the solid form without its canvas realizer.
inline constexpr std::string_view solidRealizerUnregisteredFault =
    "solid-canvas-realizer-unregistered";

class ProgramSettingsPorts;

class ProgramSettingsCoordinator final : public SettingsCoordinating, public ProgramSettingsParts {
public:
    ProgramSettingsCoordinator(const SettingsParts& parts, platform::Executor& executor,
                               BackgroundServices background = {});
    ~ProgramSettingsCoordinator() override;

    void link(const SettingsCoordinatorLinks& links) override;
    void writeSetting(const std::string& extensionID, const std::string& key,
                      const std::string& value) override {
        coordinator_->writeSetting(extensionID, key, value);
    }
    std::weak_ptr<SettingsEditing> editing() const override { return coordinator_; }
    std::optional<std::string> settingText(const std::string& extensionID,
                                           const std::string& key) const override {
        return coordinator_->settingText(extensionID, key);
    }
    void setOnUndoHistoryChange(std::function<void()> callback) override {
        coordinator_->onUndoHistoryChange = std::move(callback);
    }
    void setOnSettingsChange(
        std::function<void(const std::string&, const std::optional<std::string>&)> callback)
        override {
        coordinator_->onSettingsChange = std::move(callback);
    }
    void setDeclaredSectionsRead(std::function<std::vector<OwnedSettingsSection>()> read) override {
        if (read) {
            coordinator_->declaredSectionsRead = std::move(read);
        }
    }
    std::vector<SectionOverviewRow> sectionOverviewRows() const override {
        return coordinator_->sectionOverviewRows();
    }
    std::vector<SectionOverviewRow> arrangeSections(const std::vector<std::string>& ids) override {
        return coordinator_->applySectionOrderEdit(ids);
    }
    void resetSectionOrder() override { coordinator_->resetSectionOrder(); }
    void setSectionCompacts(const std::string& affinity, bool compacts) override {
        coordinator_->setSectionProtection(affinity, compacts);
    }
    void setGrouping(bool grouped) override { coordinator_->setGrouping(grouped); }
    void reloadSourceExtensions() override { coordinator_->reloadSourceExtensions(); }
    void applyBarMaterial() override { coordinator_->applyBarMaterial(); }
    void startCanvasWatchdog() override {
        if (watchdog_) {
            watchdog_->start();
        }
    }
    void setCanvasConcealed(bool concealed) override;
    void cancelCanvasWatchdog() override {
        if (watchdog_) {
            watchdog_->cancel();
        }
    }
    void removeInstalledBarSurface() override {
        if (background_) {
            background_->clear();
        }
    }
    // The label of the canvas the watchdog suspended, while it is.
    std::optional<std::string> suspendedCanvasLabel() const override {
        return background_ ? background_->suspendedLabel() : std::nullopt;
    }
    void resumeSuspendedCanvas() override {
        if (watchdog_) {
            (void)watchdog_->resume();
        }
    }
    void chooseBarMedia(std::function<void(BarMediaSummary)> done,
                        std::function<void(double)> progress) override;
    void cancelBarMediaPick() override;
    std::vector<SettingsListRow> mediaLibraryRows() const override;
    std::vector<SettingsListRow> deleteMediaAsset(const std::string& hash) override;
    // The library read again from the store now, as the list shows it after.
    platform::Task<std::vector<SettingsListRow>> rereadMediaLibraryRows() override;
    // A pick from the open panel once the user chose `path`: kept in the store and worn, or
    // refused (the alert is the panel's own step); the library then reads again.
    platform::Task<BarMediaPickOutcome> adoptPickedMedia(std::string path) override;
    // The once-per-launch reclaim, run again now (nothing while its preference is off).
    platform::Task<void> runAutomaticAssetSweep() override;
    AssetSweepStatus mediaSweepStatus() const override;
    void reclaimUnusedMedia(std::function<void(AssetSweepStatus)> done) override;
    void setLastVolumeEjectFailureNotice(std::optional<std::string> notice) override {
        coordinator_->lastVolumeEjectFailureNotice = std::move(notice);
    }
    void setLastLinkOpenFailureNotice(std::optional<std::string> notice) override {
        coordinator_->lastLinkOpenFailureNotice = std::move(notice);
    }
    void mergeIntoBag(const decltype(SettingsBag::values)& values,
                      const std::string& extensionID) override {
        coordinator_->mergeIntoBag(values, extensionID);
    }
    void applyChromeChange(const std::string& extensionID, const std::string& key) override {
        coordinator_->applyChromeChange(extensionID, key);
    }
    SectionModel assembleSections() override { return coordinator_->assembleSections(); }
    void restoreSectionOrder(const std::vector<std::string>& order) override {
        coordinator_->restoreSectionOrder(order);
    }
    void settleOpenUndoStep() override { coordinator_->settleOpenUndoStep(); }
    void recordStep(SettingsCommand command) override {
        coordinator_->recordStep(std::move(command));
    }
    void pruneUndoStack() override { coordinator_->pruneUndoHistory(); }
    void undo() override { coordinator_->undo(); }
    void redo() override { coordinator_->redo(); }
    CodableColor configuredSolidColor() const override;
    SettingsStepPresentation stepPresentation() const override {
        return coordinator_->stepPresentation();
    }
    Keymap liveKeymap() const override { return coordinator_->liveKeymap(); }
    std::optional<std::string> lastStepNotice() const override {
        return coordinator_->lastStepNotice();
    }
    std::optional<std::string> lastLinkOpenFailureNotice() const override {
        return coordinator_->lastLinkOpenFailureNotice;
    }
    std::optional<std::string> lastVolumeEjectFailureNotice() const override {
        return coordinator_->lastVolumeEjectFailureNotice;
    }
    // The summary of the media background, which the status menu's unreadable-media notice and
    // the media row read.
    BarMediaSummary backgroundCanvasKind() const override;

    // Whether the canvas page is told where the pointer is now: the materials' pointer setting
    // is not off and the panel draws its background surface (it draws none while concealed).
    bool canPushPointerFeed() const override;
    // Tells the installed canvas page the pointer's page point and whether it is over the bar,
    // while the feed may push; a surface that is no web page gets nothing.
    void pushCanvasPointer(double x, double y, bool overBar) const override;

    // The coordinator behind the port, for the maker that files it.
    const std::shared_ptr<SettingsCoordinator>& coordinator() const { return coordinator_; }
    const std::shared_ptr<BarBackground>& background() const override { return background_; }
    const std::shared_ptr<CanvasWatchdog>& watchdog() const override { return watchdog_; }
    const std::shared_ptr<CanvasBridge>& canvasBridge() const override { return bridge_; }
    // The port that pins the bar's material (what an adopted media pick writes through).
    std::weak_ptr<SettingsBarHost> barHost() const override;
    const std::shared_ptr<BarMediaCanvas>& mediaCanvas() const override { return media_; }

    void setOnBackgroundSummaryChange(std::function<void()> callback) override {
        *summaryChanged_ = std::move(callback);
    }

private:
    void makeMediaParts(platform::Executor& executor);

    std::shared_ptr<SettingsCoordinator> coordinator_;
    std::shared_ptr<ProgramSettingsPorts> ports_;
    std::shared_ptr<SettingsStore> settings_;
    std::weak_ptr<PanelSubstrate> substrate_;
    std::weak_ptr<UserGroupStore> userGroups_;
    BackgroundServices services_;
    // The one bridge every canvas page is driven through.
    std::shared_ptr<CanvasBridge> bridge_;
    std::shared_ptr<BarMediaCanvas> media_;
    std::shared_ptr<BarBackground> background_;
    std::shared_ptr<CanvasWatchdog> watchdog_;
    // The pick of media and the library of stored files; none without an asset store.
    std::shared_ptr<MediaPickBar> mediaPickBar_;
    std::shared_ptr<BarMediaPicker> mediaPicker_;
    std::shared_ptr<AssetLibrary> library_;
    // The once-per-launch reclaim of leftovers, when the user turned it on.
    platform::TaskHandle<void> automaticSweep_;
    // The host's own realizer of the "solid" material, registered for the coordinator's life.
    std::shared_ptr<platform::Disposable> solidRealizer_;
    // Shared with the media callbacks made at construction.
    std::shared_ptr<std::function<void()>> summaryChanged_ =
        std::make_shared<std::function<void()>>();
};

} // namespace vorlane
