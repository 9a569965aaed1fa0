// A preset coordinator over real stores in a scratch folder, on the manual executor, with a
// recording double of the bar it serves.
#pragma once

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Storage/UserDefaults.h"
#include "Vorlane/Presets/PresetCoordinator.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Presets/PresetPartsSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorlane::test_support {

class RealizableKeys final : public BarMaterialRealizing {
public:
    std::set<std::string> keys;
    bool isRealizable(const std::string& key) const override { return keys.count(key) > 0; }
};

// Records every step an apply takes on the bar, as "name" lines in order; the settings parts
// write into the store the way the settings coordinator does.
class RecordingPresetHost final : public PresetHost {
public:
    RecordingPresetHost(std::shared_ptr<SettingsStore> settings,
                        std::shared_ptr<ResolutionHost> resolution)
        : settings_(std::move(settings)), resolution_(std::move(resolution)) {}

    bool isPresent() const override { return present; }
    bool groupedActive() const override { return grouped; }
    std::optional<ChromeConfig> chromeConfig() const override { return chrome; }
    std::vector<BadgeKindDescriptor> badgeKinds() const override { return kinds; }
    bool isDragActive() const override { return dragging; }
    ChromeOverride launchChromeOverride() const override { return chromeOverride; }
    std::optional<bool> launchGroupedChoice() const override { return launchGrouped; }
    void mergeIntoBag(const std::string& extensionID, const std::string& key,
                      SettingsValue value) override {
        steps.push_back("merge " + extensionID + " " + key);
        SettingsBag bag = settings_->bag(extensionID);
        bag.values.insert_or_assign(key, std::move(value));
        settings_->seed(std::move(bag), extensionID);
    }
    SectionModel assembleSections() const override { return sections; }
    void restoreSectionOrder(const std::vector<std::string>&) override {
        steps.push_back("restoreSectionOrder");
    }
    CodableColor configuredSolidColor() const override { return solid; }
    void reloadSourceExtensions() override { steps.push_back("reloadSources"); }
    void applyBarMaterial() override { steps.push_back("applyBarMaterial"); }
    void settleOpenUndoStep() override { steps.push_back("settle"); }
    void recordStep(SettingsCommand command) override { recorded.push_back(std::move(command)); }
    void recaptureGestureBaseline() override { steps.push_back("gestureBaseline"); }
    void dismissTower() override { steps.push_back("dismissTower"); }
    void installPointerMoveMonitors() override { steps.push_back("pointerMoveMonitors"); }
    void loadChromeExtension() override { steps.push_back("loadChrome"); }
    void applyChrome() override { steps.push_back("applyChrome"); }
    void applyPresence() override { steps.push_back("applyPresence"); }
    void chromeDidChange() override { steps.push_back("chromeDidChange"); }
    void reinstallKeymapMonitor() override { steps.push_back("keymapMonitor"); }
    void applyFocusLive() override { steps.push_back("focusLive"); }
    platform::Task<bool> refresh() override {
        steps.push_back("refresh");
        if (refreshTakes) {
            co_await platform::sleepFor(*refreshExecutor, *refreshTakes);
        }
        co_return true;
    }
    void relayoutActiveIndicators() override { steps.push_back("relayoutIndicators"); }

    bool present = true;
    bool grouped = false;
    bool dragging = false;
    ChromeOverride chromeOverride = ChromeOverride::none;
    std::optional<bool> launchGrouped;
    std::optional<ChromeConfig> chrome;
    std::vector<BadgeKindDescriptor> kinds;
    SectionModel sections{{SectionSpec{"primary", MainAlign::center}}, "primary"};
    CodableColor solid{0.5, 0.5, 0.5, 1.0};
    std::vector<std::string> steps;
    std::vector<SettingsCommand> recorded;
    // A refresh that takes this long on the executor's clock; at once when absent.
    std::optional<platform::Duration> refreshTakes;
    platform::Executor* refreshExecutor = nullptr;

private:
    std::shared_ptr<SettingsStore> settings_;
    std::shared_ptr<ResolutionHost> resolution_;
};

// A debug line as the log writes it.
inline std::string debugLine(const std::string& text) {
    return "[vorlane] " + text;
}

class PresetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMainExecutor(&executor);
        resolution = ResolutionHost::create(
            std::make_shared<FlexLayoutManager>(),
            SectionModel{{SectionSpec{"primary", MainAlign::center}}, "primary"},
            std::make_shared<CoalescingWindow>());
        settings = std::make_shared<SettingsStore>(resolution->sourceRegistry());
        host = std::make_shared<RecordingPresetHost>(settings, resolution);
        build();
    }
    void TearDown() override {
        coordinator.reset();
        executor.runUntilIdle();
        platform::setMainExecutor(nullptr);
    }

    void build(platform::AtomicWriteHooks configHooks = {},
               platform::AtomicWriteHooks stateHooks = {}) {
        auto parts = test_support::presetPartsOverFreshStores(settings, resolution, ledger,
                                                              std::move(stateHooks));
        parts.materials = materials;
        parts.history = history;
        parts.defaults = defaults;
        parts.executor = &executor;
        parts.configURL = [this] { return configURL(); };
        parts.stateURL = [this] { return stateURL(); };
        parts.configWriteHooks = std::move(configHooks);
        if (configureParts) {
            configureParts(parts);
        }
        coordinator = PresetCoordinator::create(std::move(parts));
        coordinator->setHost(host);
    }

    std::filesystem::path configURL() const { return folder.path() / configName; }
    std::filesystem::path stateURL() const { return folder.path() / "state.json"; }

    ScratchFolder folder{"vorlane-presets"};
    std::string configName = "config.vorlanepreset";
    platform::ManualExecutor executor;
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<RecordingPresetHost> host;
    std::shared_ptr<RealizableKeys> materials = std::make_shared<RealizableKeys>();
    std::shared_ptr<StoreDamageLedger> ledger = std::make_shared<StoreDamageLedger>();
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    std::shared_ptr<HistoryStore> history =
        std::make_shared<HistoryStore>(folder.path() / "History");
    std::shared_ptr<PresetCoordinator> coordinator;
    // Adds the parts a fixture needs beyond the stores before the coordinator is made.
    std::function<void(PresetCoordinatorParts&)> configureParts;
};

} // namespace vorlane::test_support
