// What each settings action reaches: the delegate's own preferences (launch at login, the
// system dock, the dropped-setting report, updates, grants), the standard user defaults for the
// preferences the bar reads, and the running bar through its settings port for what the window's
// own ports (handed over in the actions) do not give. Without a bar, an action that reaches it
// gives the neutral answer.
#include "Vorlane/Shell/SettingsActions.h"

#include "Hosting/History/ConfigRecoveryPolicy.h"
#include "Hosting/History/HistoryRetentionPreference.h"
#include "Hosting/History/RunningVersion.h"
#include "Hosting/Interaction/KeyboardAccessPreference.h"
#include "Hosting/Services/LaunchAtLogin.h"
#include "Hosting/Services/SystemDockHiding.h"
#include "Hosting/SharedConfiguration/SharedConfigNoticePreference.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Vorlane/Background/AssetLibrary.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Controller/SettingsStepActions.h"
#include "Vorlane/Controller/SettingsWindowExtensions.h"
#include "Vorlane/Controller/SettingsWindowPresets.h"
#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"
#include "Vorlane/Shell/AppDelegate.h"

#include <utility>

namespace vorlane::shell {
namespace {

using Weak = std::weak_ptr<AppDelegate>;

// The delegate's standard defaults, while the delegate lives.
std::shared_ptr<platform::UserDefaults> defaultsOf(const Weak& weak) {
    const auto self = weak.lock();
    return self ? self->dependencies().defaults : nullptr;
}

// What `get` reads of the delegate's bar (one of the ports it offers the window), while the
// delegate and its bar live; empty otherwise.
template <class Get> auto whileBarLives(const Weak& weak, Get&& get) {
    const auto self = weak.lock();
    using Port = decltype(get(*self->controller()));
    return self && self->controller() ? get(*self->controller()) : Port{};
}

// The bar's settings port, while the delegate and its bar live.
std::shared_ptr<SettingsBarPort> barOf(const Weak& weak) {
    return whileBarLives(weak, [](const auto& bar) { return bar.settingsBar(); });
}

// The standard defaults, while a bar is there to read what they hold.
std::shared_ptr<platform::UserDefaults> barDefaultsOf(const Weak& weak) {
    const auto self = weak.lock();
    return self && self->controller() ? self->dependencies().defaults : nullptr;
}

// The settings coordinator's port for the window, while the delegate and its bar live.
std::shared_ptr<SettingsWindowSettings> settingsOf(const Weak& weak) {
    return whileBarLives(weak, [](const auto& bar) { return bar.windowSettings().lock(); });
}

// The bar's presets and retained versions, while the delegate and its bar live.
std::shared_ptr<SettingsWindowPresets> presetsOf(const Weak& weak) {
    return whileBarLives(weak, [](const auto& bar) { return bar.windowPresets(); });
}

// The bar's installed extensions, while the delegate and its bar live.
std::shared_ptr<SettingsWindowExtensions> extensionsOf(const Weak& weak) {
    return whileBarLives(weak, [](const auto& bar) { return bar.windowExtensions(); });
}

// A read of the port, or `fallback` without one.
template <class T, class Port, class F> T readOr(const Port& port, T fallback, F&& read) {
    return port ? static_cast<T>(read(*port)) : fallback;
}

// The version history: its retention cap (kept without a bar), the running build and the parts a
// shared file can carry.
void addHistoryActions(SettingsHostActions& a, const Weak& weak,
                       const std::shared_ptr<platform::UserDefaults>& standard) {
    a.historyRetentionCapRead = [standard]() -> std::int64_t {
        return standard ? HistoryRetentionPreference(standard).cap() : 0;
    };
    a.historyRetentionCapWrite = [standard](std::int64_t cap) -> std::int64_t {
        if (!standard) {
            return 0;
        }
        HistoryRetentionPreference preference(standard);
        preference.setCap(cap);
        return preference.cap();
    };
    a.runningBuildRead = [] { return RunningVersion::current(); };
    a.shareablePartsRead = [weak] {
        return SharedConfigPartCatalog::parts(renderedSettingsDestinations(weak));
    };
}

// The delegate's own preferences: launch at login, the system dock, the dropped-setting report,
// the media library's own sweep.
void addPreferenceActions(SettingsHostActions& a, const Weak& weak) {
    a.reclaimUnusedMediaAutomaticRead = [weak] {
        return AssetSweepAutomaticPreference(defaultsOf(weak)).isEnabled();
    };
    a.reclaimUnusedMediaAutomaticWrite = [weak](bool on) {
        if (const auto defaults = defaultsOf(weak)) {
            AssetSweepAutomaticPreference(defaults).setEnabled(on);
        }
    };
    a.launchAtLoginRead = [weak] { return readLaunchAtLogin(weak); };
    // Without the delegate nothing was applied: the answer is the state a read gives then.
    a.launchAtLoginWrite = [weak](bool enabled) { return writeLaunchAtLogin(weak, enabled); };
    a.hideSystemDockRead = [weak] {
        const auto defaults = defaultsOf(weak);
        return defaults &&
               SystemDockHiding(defaults, std::make_shared<AbsentSystemDockControl>()).isEngaged();
    };
    a.hideSystemDockWrite = [weak](bool engaged) {
        const auto defaults = defaultsOf(weak);
        return defaults && SystemDockHiding(defaults, std::make_shared<AbsentSystemDockControl>())
                               .setEngaged(engaged);
    };
    a.dropReportRead = [weak] {
        const auto defaults = defaultsOf(weak);
        return !defaults || LaunchDropReportPreference(defaults).isEnabled();
    };
    a.dropReportWrite = [weak](bool enabled) {
        if (const auto defaults = defaultsOf(weak)) {
            LaunchDropReportPreference(defaults).setEnabled(enabled);
        }
    };
}

// The preferences the bar reads from the standard defaults: recovery, shared files, the keyboard.
void addBarPreferenceActions(SettingsHostActions& a, const Weak& weak) {
    a.recoverLostConfigRead = [weak] {
        const auto defaults = barDefaultsOf(weak);
        return !defaults || ConfigRecoveryPreference(defaults).isEnabled();
    };
    a.recoverLostConfigWrite = [weak](bool enabled) {
        if (const auto defaults = barDefaultsOf(weak)) {
            ConfigRecoveryPreference(defaults).setEnabled(enabled);
        }
    };
    a.reportConfigRecoveryRead = [weak] {
        const auto defaults = barDefaultsOf(weak);
        return !defaults || ConfigRecoveryNoticePreference(defaults).isEnabled();
    };
    a.reportConfigRecoveryWrite = [weak](bool enabled) {
        if (const auto defaults = barDefaultsOf(weak)) {
            ConfigRecoveryNoticePreference(defaults).setEnabled(enabled);
        }
    };
    a.explainSharedFileRead = [weak] {
        const auto defaults = barDefaultsOf(weak);
        return !defaults || SharedConfigNoticePreference(defaults).isEnabled();
    };
    a.explainSharedFileWrite = [weak](bool enabled) {
        if (const auto defaults = barDefaultsOf(weak)) {
            SharedConfigNoticePreference(defaults).setEnabled(enabled);
        }
    };
    a.sharedFileOpeningSelectionRead = [weak] {
        const auto defaults = barDefaultsOf(weak);
        return defaults ? SharedConfigOpeningSelectionPreference(defaults).mode()
                        : SharedConfigOpeningSelection::everything;
    };
    a.sharedFileOpeningSelectionWrite = [weak](SharedConfigOpeningSelection mode) {
        if (const auto defaults = barDefaultsOf(weak)) {
            SharedConfigOpeningSelectionPreference(defaults).setMode(mode);
        }
    };
    a.importReviewDetailRead = [weak] {
        const auto defaults = barDefaultsOf(weak);
        return defaults ? SharedConfigImportReviewDetailPreference(defaults).detail()
                        : SharedConfigImportReviewDetail::parts;
    };
    a.importReviewDetailWrite = [weak](SharedConfigImportReviewDetail detail) {
        if (const auto defaults = barDefaultsOf(weak)) {
            SharedConfigImportReviewDetailPreference(defaults).setDetail(detail);
        }
    };
    a.keyboardAccessRead = [weak] {
        const auto defaults = barDefaultsOf(weak);
        return !defaults || KeyboardAccessPreference(defaults).isEnabled();
    };
    a.keyboardAccessWrite = [weak](bool enabled) {
        const auto defaults = barDefaultsOf(weak);
        const auto bar = barOf(weak);
        if (!defaults || !bar) {
            return;
        }
        KeyboardAccessPreference(defaults).setEnabled(enabled);
        bar->setKeyboardAccessEnabled(enabled);
    };
}

// Quitting, and the updater's checks and channel.
void addProgramActions(SettingsHostActions& a, const Weak& weak) {
    // Through the delegate, so the bar is saved before the program ends.
    a.quit = [weak] {
        if (const auto self = weak.lock()) {
            self->requestQuit();
        }
    };
    a.checkForUpdates = [weak] {
        if (const auto self = weak.lock()) {
            self->checkForUpdates();
        }
    };
    // The updater's stored choice; off without an update controller to ask.
    a.automaticUpdateChecksRead = [weak] {
        const auto self = weak.lock();
        return self && self->updateController() &&
               self->updateController()->automaticallyChecksForUpdates();
    };
    a.automaticUpdateChecksWrite = [weak](bool on) {
        if (const auto self = weak.lock(); self && self->updateController()) {
            self->updateController()->setAutomaticallyChecksForUpdates(on);
        }
    };
    a.preReleaseChannelRead = [weak] {
        const auto self = weak.lock();
        return self && self->preReleaseChannel().isEnabled();
    };
    a.preReleaseChannelWrite = [weak](bool enabled) {
        if (const auto self = weak.lock()) {
            self->preReleaseChannel().setEnabled(enabled);
        }
    };
}

// Declared commands and whether their shortcuts are held elsewhere; the combinations themselves
// are settings, which the window reads and writes through the settings port.
void addSettingActions(SettingsHostActions& a, const Weak& weak) {
    a.declaredCommandsRead = [weak] {
        return readOr(barOf(weak), std::vector<DeclaredCommand>{},
                      [](SettingsBarPort& bar) { return bar.declaredCommands(); });
    };
    a.shortcutHeldElsewhere = [weak](const std::string& comboText) {
        return readOr(barOf(weak), false, [&comboText](SettingsBarPort& bar) {
            return bar.shortcutHeldElsewhere(comboText);
        });
    };
}

// The order compaction tries its strategies in.
void addCompactionActions(SettingsHostActions& a, const Weak& weak) {
    a.compactionRowsRead = [weak] {
        return readOr(barOf(weak), std::vector<CompactionStrategyRow>{},
                      [](SettingsBarPort& bar) { return bar.compactionRows(); });
    };
    a.reorderCompaction = [weak](const std::vector<std::string>& ids) {
        return readOr(barOf(weak), std::vector<CompactionStrategyRow>{},
                      [&ids](SettingsBarPort& bar) { return bar.reorderCompaction(ids); });
    };
    a.setCompactionEnabled = [weak](const std::string& id, bool enabled) {
        if (const auto bar = barOf(weak)) {
            bar->setCompactionEnabled(id, enabled);
        }
    };
}

// Focus mode's exclusions, the groups and what items carry.
void addGroupActions(SettingsHostActions& a, const Weak& weak) {
    a.focusExclusionRowsRead = [weak] {
        return readOr(barOf(weak), std::vector<SettingsListRow>{},
                      [](SettingsBarPort& bar) { return bar.focusExclusionRows(); });
    };
    a.setFocusExcluded = [weak](const std::string& id, bool excluded) {
        if (const auto bar = barOf(weak)) {
            bar->setFocusExcluded(id, excluded);
        }
    };

    a.groupsRowsRead = [weak] {
        return readOr(barOf(weak), std::vector<GroupSettingsProjection::Row>{},
                      [](SettingsBarPort& bar) { return bar.groupRows(); });
    };
    // No material extension offers background choices yet: the options for no material keys.
    a.backgroundPickerOptionsRead = [] { return std::vector<PickerOption>{}; };
    a.groupSurfaceChoiceRead = [weak](const std::string& token) {
        return readOr(barOf(weak), std::optional<std::string>{},
                      [&token](SettingsBarPort& bar) { return bar.groupSurfaceChoice(token); });
    };
    a.setGroupSurfaceChoice = [weak](const std::string& token,
                                     const std::optional<std::string>& choice) {
        if (const auto bar = barOf(weak)) {
            bar->setGroupSurfaceChoice(token, choice);
        }
    };
    a.badgeKindsRead = [weak] {
        return readOr(barOf(weak), std::vector<BadgeKindDescriptor>{},
                      [](SettingsBarPort& bar) { return bar.badgeKinds(); });
    };
    a.itemMenuRowsRead = [weak] {
        return readOr(barOf(weak), std::vector<ItemMenuRowDescriptor>{},
                      [](SettingsBarPort& bar) { return bar.itemMenuRows(); });
    };
    a.deleteGroup = [weak](const std::string& token) {
        if (const auto bar = barOf(weak)) {
            bar->deleteGroup(token);
        }
    };
}

// The grants this desktop asks for (none on X11) and its system dock (none).
void addGrantActions(SettingsHostActions& a, const Weak& weak) {
    a.grantStateRead = [weak] {
        const auto self = weak.lock();
        const auto current = self && self->dependencies().grants
                                 ? self->dependencies().grants->current()
                                 : std::nullopt;
        return current ? vorlane::GrantState{current->axTrust, current->screenCapture}
                       : vorlane::GrantState{};
    };
    // The desktop has no privacy panes to open.
    a.openPrivacyPane = [](vorlane::GrantKind) {};
    // An X11 desktop lets every client list, act on and capture windows: no grant to ask for.
    a.desktopAsksForGrants = [] { return false; };
    a.desktopHasSystemDock = [] { return AbsentSystemDockControl().isAvailable(); };
}

} // namespace

std::vector<SettingsRenderedDestination>
renderedSettingsDestinations(const std::weak_ptr<AppDelegate>& delegate) {
    const auto bar = barOf(delegate);
    if (!bar) {
        return {};
    }
    const auto model = makeSettingsHostModel(
        bar->panes(), std::make_shared<const SettingsHostActions>(makeSettingsActions(delegate)));
    return model->destinations();
}

SettingsHostActions makeSettingsActions(std::weak_ptr<AppDelegate> delegate) {
    const Weak weak = std::move(delegate);
    // The defaults the retention cap lives in, held for themselves: the cap works without a bar.
    const auto standard = defaultsOf(weak);
    SettingsHostActions a;
    // The bar's ports, as it offers them now: a window made over these actions lives no longer
    // than the bar that made them, and each port holds the bar weakly.
    a.ports = {settingsOf(weak), presetsOf(weak), extensionsOf(weak)};
    addHistoryActions(a, weak, standard);
    addPreferenceActions(a, weak);
    addBarPreferenceActions(a, weak);
    addProgramActions(a, weak);
    addSettingActions(a, weak);
    addCompactionActions(a, weak);
    addGroupActions(a, weak);
    addGrantActions(a, weak);
    return a;
}

SettingsStepActions makeSettingsStepActions(std::weak_ptr<AppDelegate> delegate) {
    const Weak weak = std::move(delegate);
    return vorlane::makeSettingsStepActions([weak] { return barOf(weak); },
                                            [weak] { return settingsOf(weak); },
                                            [weak] { return presetsOf(weak); });
}

} // namespace vorlane::shell
