// What the program builds for the coordinators whose own subsystems are not built yet, so the
// controller runs whole today. The render stand-in resolves the bar's item list on every
// refresh and reports it in the debug log (nothing draws it yet); the settings bridge writes
// settings into the live store and loads the window or grouping source; the preset stand-in saves
// the bar state. The chrome, tower, input and panel stand-ins do nothing and answer that nothing
// is there: no drag, no open tower, no panel window.
#pragma once

#include "Engine/Resolution/ResolutionHost.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// One item of the bar's list as the last refresh resolved it, in bar order.
struct BarListItem {
    std::string section;
    std::int64_t position = 0;
    std::string id;
    std::string identity;

    bool operator==(const BarListItem&) const = default;
};

class ItemListRenderCoordinator final
    : public RenderCoordinating,
      public std::enable_shared_from_this<ItemListRenderCoordinator> {
public:
    ItemListRenderCoordinator(std::shared_ptr<ResolutionHost> resolution,
                              platform::Executor& executor);

    void setHost(std::weak_ptr<BarController> host) override { host_ = std::move(host); }
    // Resolves the item tree and keeps the list; logs its length and one line per item.
    platform::Task<bool> refresh() override;
    void refreshFromSpaceChange() override;
    void markActiveItem() override {}
    void flushDisplay() override {}
    void teardown() override { items_.clear(); }
    double currentThickness() override { return 0.0; }
    std::optional<double> settledContentExtent() const override { return std::nullopt; }
    double currentMainAxisLength() const override { return 0.0; }
    std::vector<std::vector<SourceItem>>
    candidateMemberLists(const std::optional<ItemIdentity>&) const override {
        return {};
    }
    std::optional<double> hoverRisePeakLift() const override { return std::nullopt; }
    std::optional<platform::Point> hoverFieldCursor() const override { return cursor_; }
    void setHoverFieldCursor(std::optional<platform::Point> cursor) override { cursor_ = cursor; }
    bool placeItemViewsAgain(double) override { return false; }

    const std::vector<BarListItem>& items() const { return items_; }
    std::int64_t refreshCount() const { return refreshCount_; }

    // The bar's list from the resolved slots, section by section in the model's order.
    static std::vector<BarListItem> barList(const ResolutionHost& resolution,
                                            const std::vector<ResolvedSlot>& slots);

private:
    static platform::Task<bool> run(std::shared_ptr<ItemListRenderCoordinator> self);

    std::shared_ptr<ResolutionHost> resolution_;
    platform::Executor* executor_;
    std::weak_ptr<BarController> host_;
    std::optional<platform::Point> cursor_;
    std::vector<BarListItem> items_;
    std::int64_t refreshCount_ = 0;
};

class SettingsBridge final : public SettingsCoordinating {
public:
    explicit SettingsBridge(platform::Executor& executor);

    void setHost(std::weak_ptr<BarController> host) override { host_ = std::move(host); }
    // Stores the text in the live settings and applies it: a grouping setting loads the matching
    // source; every write asks for a refresh and a save. No undo step is kept yet.
    void writeSetting(const std::string& extensionID, const std::string& key,
                      const std::string& value) override;
    // Writes the grouping switch, unless grouping already is as asked.
    void setGrouping(bool grouped) override;
    void reloadSourceExtensions() override;
    void applyBarMaterial() override {}
    void startCanvasWatchdog() override {}
    void cancelCanvasWatchdog() override {}
    void removeInstalledBarSurface() override {}
    void setLastVolumeEjectFailureNotice(std::optional<std::string> notice) override {
        lastVolumeEjectFailureNotice_ = std::move(notice);
    }
    void setLastLinkOpenFailureNotice(std::optional<std::string> notice) override {
        lastLinkOpenFailureNotice_ = std::move(notice);
    }

    const std::optional<std::string>& lastVolumeEjectFailureNotice() const {
        return lastVolumeEjectFailureNotice_;
    }
    const std::optional<std::string>& lastLinkOpenFailureNotice() const {
        return lastLinkOpenFailureNotice_;
    }

private:
    platform::Executor* executor_;
    std::weak_ptr<BarController> host_;
    std::optional<std::string> lastVolumeEjectFailureNotice_;
    std::optional<std::string> lastLinkOpenFailureNotice_;
};

class StatePresetCoordinator final : public PresetCoordinating {
public:
    void setHost(std::weak_ptr<BarController> host) override { host_ = std::move(host); }
    // No stored configuration is read yet: applies the launch's grouping choice as a launch
    // value and answers false.
    bool loadPersistedConfig() override;
    bool applyFlagshipPreset(int, bool) override { return false; }
    // Applying a retained version comes with the configuration's apply: nothing is applied.
    bool previewRetainedVersion(const HistoryEntry&) override { return false; }
    bool commitRetainedVersion(const HistoryEntry&) override { return false; }
    void applySnapshot(const PresetEnvelope&) override {}
    HistoryPreviewState& historyPreview() override { return historyPreview_; }
    void registerAppCommands() override {}
    bool persistScheduled() const override { return persistScheduled_; }
    void setPersistScheduled(bool scheduled) override { persistScheduled_ = scheduled; }
    void persistNow() override;
    // Writes the bar state; a failed write keeps the last good file and says so in the log.
    void persistConfiguration() override;

    std::int64_t writes() const { return writes_; }

private:
    std::weak_ptr<BarController> host_;
    HistoryPreviewState historyPreview_;
    bool persistScheduled_ = false;
    std::int64_t writes_ = 0;
};

// Loads the chrome feature with the launch's chrome and applies nothing.
class IdleChromeCoordinator final : public ChromeCoordinating {
public:
    void setHost(std::weak_ptr<BarController> host) override { host_ = std::move(host); }
    void applyChrome(std::optional<double>) override {}
    void applyPresence() override {}
    void loadChromeExtension() override;
    void installUITestLaunchHooks() override {}
    void pointerDidLeaveBar() override {}
    void stopRevealWatch() override {}
    void stopFullscreenRevealWatch() override {}

private:
    std::weak_ptr<BarController> host_;
};

class IdleTowerCoordinator final : public TowerCoordinating {
public:
    void setHost(std::weak_ptr<BarController>) override {}
    void bindTowerCallbacks() override {}
    void installFocusLossObservers() override {}
    void installPointerMoveMonitors() override {}
    void removeMonitorsAndObservers() override {}
    void teardown() override {}
    std::optional<ItemIdentity> openGroupIdentity() const override { return std::nullopt; }
    std::optional<platform::Rect> openGroupItemScreenFrame() const override { return std::nullopt; }
    bool isDismissalSuspended() const override { return false; }
    platform::Task<void> reopenGroup(ItemIdentity, platform::Rect) override;
};

// Lets every event pass and keeps the click monitor's token until it is torn down.
class IdleInputRouter final : public InputRouting {
public:
    void setHost(std::weak_ptr<BarController>) override {}
    bool isDragActive() const override { return false; }
    std::optional<platform::Event> handleClickMonitorEvent(const platform::Event& event) override {
        return event;
    }
    void handleReinjectedRightClick(const platform::Event&) override {}
    void setClickMonitor(std::shared_ptr<platform::Disposable> token) override;
    void installScrollMonitors() override {}
    void installOverlapMoveMonitors() override {}
    void bindDragDestination() override {}
    void teardown() override;
    void clearTowerChildDragSource() override {}

private:
    std::shared_ptr<platform::Disposable> clickMonitor_;
};

class AbsentPanelSubstrate final : public PanelSubstrate {
public:
    void show() override {}
    void setBackgroundSurfaceCleared() override {}
    std::shared_ptr<platform::Disposable>
    installRightClickReinjection(std::function<void(const platform::Event&)>) override {
        return nullptr;
    }
    void setAccessibilityName(const std::string&) override {}
    std::optional<platform::Rect> contentWindowFrame() const override { return std::nullopt; }
};

} // namespace vorlane
