#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include "Platform/Scheduling/MainThread.h"

namespace vorlane {

SettingsHostActions SettingsHostActions::inert() {
    platform::assertMainThread("SettingsHostActions::inert");
    SettingsHostActions actions;
    // Do nothing.
    actions.dropReportWrite = [](bool) {};
    actions.recoverLostConfigWrite = [](bool) {};
    actions.reportConfigRecoveryWrite = [](bool) {};
    actions.explainSharedFileWrite = [](bool) {};
    actions.sharedFileOpeningSelectionWrite = [](SharedConfigOpeningSelection) {};
    actions.importReviewDetailWrite = [](SharedConfigImportReviewDetail) {};
    actions.keyboardAccessWrite = [](bool) {};
    actions.quit = [] {};
    actions.checkForUpdates = [] {};
    actions.automaticUpdateChecksWrite = [](bool) {};
    actions.preReleaseChannelWrite = [](bool) {};
    actions.reclaimUnusedMediaAutomaticWrite = [](bool) {};
    actions.setCompactionEnabled = [](const std::string&, bool) {};
    actions.setFocusExcluded = [](const std::string&, bool) {};
    actions.setGroupSurfaceChoice = [](const std::string&, const std::optional<std::string>&) {};
    actions.deleteGroup = [](const std::string&) {};
    actions.openPrivacyPane = [](GrantKind) {};
    // Answer an empty list.
    actions.shareablePartsRead = [] { return std::vector<SharedConfigPart>{}; };
    actions.declaredCommandsRead = [] { return std::vector<DeclaredCommand>{}; };
    actions.compactionRowsRead = [] { return std::vector<CompactionStrategyRow>{}; };
    // The order passed in is ignored, and the empty list matches what compactionRowsRead gives.
    actions.reorderCompaction = [](const std::vector<std::string>&) {
        return std::vector<CompactionStrategyRow>{};
    };
    actions.focusExclusionRowsRead = [] { return std::vector<SettingsListRow>{}; };
    actions.groupsRowsRead = [] { return std::vector<GroupSettingsProjection::Row>{}; };
    actions.backgroundPickerOptionsRead = [] { return std::vector<PickerOption>{}; };
    actions.itemMenuRowsRead = [] { return std::vector<ItemMenuRowDescriptor>{}; };
    // Answer nothing.
    actions.runningBuildRead = [] { return std::optional<std::string>(); };
    actions.groupSurfaceChoiceRead = [](const std::string&) {
        return std::optional<std::string>();
    };
    // Answer false.
    actions.launchAtLoginRead = [] { return false; };
    actions.hideSystemDockRead = [] { return false; };
    // The request is ignored: asking for true still answers false, unlike the login write below,
    // which echoes it.
    actions.hideSystemDockWrite = [](bool) { return false; };
    actions.automaticUpdateChecksRead = [] { return false; };
    actions.preReleaseChannelRead = [] { return false; };
    actions.reclaimUnusedMediaAutomaticRead = [] { return false; };
    // Answer true.
    actions.dropReportRead = [] { return true; };
    actions.recoverLostConfigRead = [] { return true; };
    actions.reportConfigRecoveryRead = [] { return true; };
    actions.explainSharedFileRead = [] { return true; };
    actions.keyboardAccessRead = [] { return true; };
    // Answer the value given.
    actions.historyRetentionCapWrite = [](std::int64_t cap) { return cap; };
    actions.launchAtLoginWrite = [](bool on) { return on; };
    // Fixed values.
    actions.historyRetentionCapRead = [] { return std::int64_t{100}; };
    actions.sharedFileOpeningSelectionRead = [] {
        return SharedConfigOpeningSelection::everything;
    };
    actions.importReviewDetailRead = [] { return SharedConfigImportReviewDetail::parts; };
    actions.badgeKindsRead = [] { return std::vector<BadgeKindDescriptor>{}; };
    actions.grantStateRead = [] { return GrantState{false, false}; };
    return actions;
}

// The two parts are completed independently, so a page may bring only its own reader and still
// write through the port. A part already set is kept, which makes a second call on a completed
// value change nothing.
SettingValues SettingValues::over(const SettingsHostActions& actions, SettingValues given) {
    // The closure takes its own copy of the weak pointer, not a reference to the actions, so it
    // may outlive the record it was made from without keeping the port alive.
    if (!given.read) {
        given.read = [settings = actions.ports.settings](const std::string& extensionID,
                                                         const std::string& key) {
            // The lock holds the port for the length of the call. Once it is gone the caller gets
            // an empty optional, the same as when the port itself answers nothing.
            const auto port = settings.lock();
            return port ? port->settingText(extensionID, key) : std::nullopt;
        };
    }
    if (!given.write) {
        given.write = [settings = actions.ports.settings](const std::string& extensionID,
                                                          const std::string& key,
                                                          const std::string& value) {
            // A write after the port is gone is dropped without any report to the caller.
            if (const auto port = settings.lock()) {
                port->writeSetting(extensionID, key, value);
            }
        };
    }
    return given;
}

} // namespace vorlane
