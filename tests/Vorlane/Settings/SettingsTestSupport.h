// A settings coordinator over an in-memory settings store, a resolution host and one recording
// double of every port, on the manual executor.
#pragma once

#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Vorlane/Settings/SettingsCoordinator.h"
#include "Vorlane/Wiring/HostedSections.h"
#include "tests/Support/ExecutorFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane::test_support {

// Every call written into one list, in order; answers as its fields say.
class RecordingSettingsPorts final : public SettingsBarHost,
                                     public SettingsPresetSteps,
                                     public SettingsLiveBar,
                                     public SettingsChrome,
                                     public SettingsSectionSource {
public:
    // SettingsBarHost
    void clearActivePresetName() override { calls.push_back("clearPresetName"); }
    bool groupedActive() const override { return grouped; }
    void reloadSourceExtensions() override { calls.push_back("reloadSources"); }
    std::map<std::string, std::string> sectionProviderNames() const override {
        return providerNames;
    }
    std::vector<DeclaredCommand> declaredCommands() const override { return commands; }
    std::optional<BarMaterial> pinnedMaterial() const override { return pinned; }
    void setPinnedMaterial(std::optional<BarMaterial> material) override {
        // The text is picked before the argument is moved from: a material gives "pin", nullopt
        // gives "unpin". The value is kept too, so pinnedMaterial() answers with it afterwards.
        calls.push_back(material ? "pin" : "unpin");
        pinned = std::move(material);
    }

    // SettingsPresetSteps
    void scheduleConfigurationPersist() override { calls.push_back("save"); }
    void mintAutomaticVersion() override { calls.push_back("mint"); }
    // The point is taken by value, so the coroutine frame owns it however long the task waits to
    // run. With no co_await in the body, the call is logged and the point kept in one go.
    platform::Task<void> applyRestorePoint(BarRestorePoint point) override {
        calls.push_back("restorePoint");
        restored.push_back(std::move(point));
        co_return;
    }
    platform::Task<void> applyReset(BarResetScope scope) override {
        // The scope becomes part of the logged text. Whatever is not arrangement is logged as
        // "reset allSettings".
        calls.push_back(scope == BarResetScope::arrangement ? "reset arrangement"
                                                            : "reset allSettings");
        co_return;
    }

    // SettingsLiveBar
    void requestRefresh() override { calls.push_back("refresh"); }
    void resetDirtyGate() override { calls.push_back("dirtyGate"); }
    void relayoutActiveIndicators() override { calls.push_back("indicators"); }
    void loadChromeExtension() override { calls.push_back("loadChrome"); }
    void applyPresence() override { calls.push_back("applyPresence"); }
    void showRegionPreview() override { calls.push_back("regionPreview"); }
    void chromeChanged() override { calls.push_back("chromeChanged"); }
    void dismissTower() override { calls.push_back("dismissTower"); }
    void installPointerMoveMonitors() override { calls.push_back("pointerMonitors"); }
    void installKeymapMonitor() override { calls.push_back("keymapMonitor"); }
    void reloadFocus() override { calls.push_back("reloadFocus"); }
    void disableFocus() override { calls.push_back("disableFocus"); }
    void applyFocus() override { calls.push_back("applyFocus"); }

    // SettingsChrome
    bool applyChrome(std::optional<double>) override {
        // The argument is not logged, so a test can see that chrome was applied but not with which
        // number.
        calls.push_back("applyChrome");
        return false;
    }

    // SettingsSectionSource
    SectionModel assemble(const std::vector<std::string>& order, MainAlign justify) const override {
        // Answered by a real HostedSections and not logged, as with the other const queries.
        return sections.assemble(order, justify);
    }
    std::vector<SectionEntry> entries() const override { return sections.registry().entries(); }

    // Matches whole texts: count("reset") does not find "reset arrangement".
    std::size_t count(const std::string& call) const {
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }

    // Holds the calls that act, from all five interfaces together. The const queries leave no
    // entry, so a test can compare the whole list exactly without being upset by reads.
    std::vector<std::string> calls;
    bool grouped = false;
    std::map<std::string, std::string> providerNames;
    std::vector<DeclaredCommand> commands;
    std::optional<BarMaterial> pinned;
    std::vector<BarRestorePoint> restored;
    HostedSections sections;
};

// Builds the object graph anew in each SetUp and starts connected, as with a live bar. Tests drive
// time through the executor inherited from the base.
class SettingsCoordinatorFixture : public ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        // Made first, because the store needs its source registry and the coordinator needs both.
        resolution = ResolutionHost::create(
            std::make_shared<FlexLayoutManager>(),
            SectionModel{{SectionSpec{"primary", MainAlign::center}}, "primary"},
            std::make_shared<CoalescingWindow>());
        settings = std::make_shared<SettingsStore>(resolution->sourceRegistry());
        // The recorder is passed here and again in connect(). disconnect() replaces just the links
        // given to connect(), not this argument.
        coordinator = SettingsCoordinator::create(settings, ports, resolution, executor);
        connect();
    }
    void TearDown() override {
        // The fixture lets go of the coordinator before the queue is drained, so leftover tasks
        // run after it is gone. A test that has already reset the pointer can still be torn down
        // this way.
        coordinator.reset();
        executor.runUntilIdle();
        ExecutorFixture::TearDown();
    }

    // One recorder fills four of the five links, which keeps their calls in a single order. The
    // group store is a real one.
    void connect() { coordinator->connect(SettingsLinks{ports, ports, ports, groups, ports}); }
    // Acts as a coordinator whose bar is gone.
    void disconnect() { coordinator->connect(SettingsLinks{}); }

    // Reads the store directly and not through the coordinator, so a write that is recorded but
    // not yet applied still shows the old value, or nullopt when the key is absent.
    std::optional<std::string> stored(const std::string& extensionID, const std::string& key) {
        return settings->reader(extensionID)->string(key);
    }
    // Lets the tasks started so far run, without moving time.
    void turn() { executor.runUntilIdle(); }

    // Made with the fixture object and not in SetUp(), so a test that calls SetUp() again keeps
    // the earlier log and groups.
    std::shared_ptr<RecordingSettingsPorts> ports = std::make_shared<RecordingSettingsPorts>();
    std::shared_ptr<UserGroupStore> groups = std::make_shared<UserGroupStore>();
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<SettingsCoordinator> coordinator;
};

} // namespace vorlane::test_support
