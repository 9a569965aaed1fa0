#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"

#include "Hosting/History/BuildStamp.h"
#include "Hosting/History/HistoryPage.h"
#include "Hosting/Interaction/ShortcutsExtension.h"
#include "Hosting/Settings/BadgeSettingsPage.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"
#include "Vorlane/SettingsWindow/BadgeCornerWellsView.h"
#include "Vorlane/SettingsWindow/ControlActionTarget.h"
#include "Vorlane/SettingsWindow/GeneralPageControls.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "Vorlane/SettingsWindow/HistoryRetentionCapControl.h"
#include "Vorlane/SettingsWindow/MediaChooserRow.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"
#include "Vorlane/SettingsWindow/ShortcutCaptureControlView.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>

namespace vorlane::SettingsCustomViewFactory {

namespace {

QFont systemFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(platform::Fonts::kSystemFontSize);
    return font;
}

using Shared = std::shared_ptr<const SettingsHostActions>;

QWidget* makeHistoryList(const Shared& actions) {
    HistoryListView::Controls controls;
    controls.entries = [actions] { return actions->ports.presetsOrNone().historyEntries(); };
    controls.runningBuild = [actions] {
        return actions->runningBuildRead ? actions->runningBuildRead() : std::nullopt;
    };
    controls.shareableParts = [actions] {
        return actions->shareablePartsRead ? actions->shareablePartsRead()
                                           : std::vector<SharedConfigPart>{};
    };
    controls.preview = [actions](const std::string& id) {
        return actions->ports.presetsOrNone().previewHistoryVersion(id);
    };
    controls.commit = [actions](const std::string& id) {
        return actions->ports.presetsOrNone().commitHistoryVersion(id);
    };
    controls.revert = [actions] { actions->ports.presetsOrNone().revertHistoryPreview(); };
    controls.currentPreviewID = [actions] {
        return actions->ports.presetsOrNone().previewedHistoryVersionID();
    };
    return &HistoryListView::make(std::move(controls)).view();
}

// The kinds are read once, now; the placements and looks afresh at each reload.
QWidget* makeBadgeCornerWells(const SettingsHostActions& actions, const SettingValues& values) {
    auto kinds =
        actions.badgeKindsRead ? actions.badgeKindsRead() : std::vector<BadgeKindDescriptor>{};
    auto controls =
        BadgeCornerWellsView::controlsFromSettings(std::move(kinds), values.read, values.write);
    return &BadgeCornerWellsView::make(std::move(controls)).view();
}

QWidget* makeMediaChooser(const Shared& actions) {
    return MediaChooserRow::make(
        [actions] { return actions->ports.settingsOrNone()->backgroundCanvasKind(); },
        [actions](std::function<void(BarMediaSummary)> done, std::function<void(double)> progress) {
            actions->ports.settingsOrNone()->chooseBarMedia(std::move(done), std::move(progress));
        },
        [actions] { actions->ports.settingsOrNone()->cancelBarMediaPick(); });
}

QWidget* makeBuildStampLabel() {
    auto stamp = BuildStamp::current();
    // The row's own label already says "Built": the time stands beside it alone.
    if (stamp && stamp->starts_with(BuildStamp::prefix)) {
        stamp->erase(0, BuildStamp::prefix.size());
    }
    auto* label =
        SettingsControlFactory::makePlainLabel(stamp ? *stamp : buildTimeUnavailable, systemFont());
    label->setObjectName(QStringLiteral("settings.general.buildStamp"));
    return label;
}

QWidget* commandButton(const char* title, const Shared& actions,
                       SettingsHostActions::Command SettingsHostActions::*command) {
    return makePushButton(title, [actions, command] {
        if (const auto& run = (*actions).*command) {
            run();
        }
    });
}

// The recorder of the declared command the key names; `viewKind` has found it declared.
QWidget* makeShortcutRecorder(const std::string& viewKey, const SettingsHostActions& actions,
                              const SettingValues& values) {
    const auto commandID = ShortcutsExtension::commandID(viewKey);
    const auto commands = actions.declaredCommandsRead ? actions.declaredCommandsRead()
                                                       : std::vector<DeclaredCommand>{};
    const auto command = std::ranges::find_if(
        commands, [&](const DeclaredCommand& candidate) { return candidate.id == commandID; });
    return command == commands.end() ? nullptr
                                     : makeShortcutCaptureControl(*command, actions, values);
}

struct GeneralKey {
    std::string_view key;
    ViewKind kind;
};

// The General page's keys in the order they are compared.
constexpr std::array generalKeys{
    GeneralKey{GeneralSettingsPage::buildStampViewKey, ViewKind::buildStamp},
    GeneralKey{GeneralSettingsPage::checkForUpdatesViewKey, ViewKind::checkForUpdates},
    GeneralKey{GeneralSettingsPage::automaticUpdateChecksViewKey, ViewKind::automaticUpdateChecks},
    GeneralKey{GeneralSettingsPage::preReleaseChannelViewKey, ViewKind::preReleaseChannel},
    GeneralKey{GeneralSettingsPage::launchAtLoginViewKey, ViewKind::launchAtLogin},
    GeneralKey{GeneralSettingsPage::reportDroppedSettingViewKey, ViewKind::reportDroppedSetting},
    GeneralKey{GeneralSettingsPage::recoverLostConfigViewKey, ViewKind::recoverLostConfig},
    GeneralKey{GeneralSettingsPage::reportConfigRecoveryViewKey, ViewKind::reportConfigRecovery},
    GeneralKey{GeneralSettingsPage::keyboardAccessViewKey, ViewKind::keyboardAccess},
    GeneralKey{GeneralSettingsPage::hideSystemDockViewKey, ViewKind::hideSystemDock},
    GeneralKey{GeneralSettingsPage::activePresetViewKey, ViewKind::activePreset},
    GeneralKey{GeneralSettingsPage::savePresetViewKey, ViewKind::savePreset},
    GeneralKey{GeneralSettingsPage::sharedFileOpeningSelectionViewKey,
               ViewKind::sharedFileOpeningSelection},
    GeneralKey{GeneralSettingsPage::importReviewDetailViewKey, ViewKind::importReviewDetail},
    GeneralKey{GeneralSettingsPage::explainSharedFileViewKey, ViewKind::explainSharedFile},
    GeneralKey{GeneralSettingsPage::loadPresetViewKey, ViewKind::loadPreset},
    GeneralKey{GeneralSettingsPage::reclaimUnusedMediaViewKey, ViewKind::reclaimUnusedMedia},
    GeneralKey{GeneralSettingsPage::reclaimUnusedMediaAutomaticViewKey,
               ViewKind::reclaimUnusedMediaAutomatic},
    GeneralKey{GeneralSettingsPage::resetArrangementViewKey, ViewKind::resetArrangement},
    GeneralKey{GeneralSettingsPage::resetAllSettingsViewKey, ViewKind::resetAllSettings},
    GeneralKey{GeneralSettingsPage::quitViewKey, ViewKind::quit},
};

} // namespace

ViewKind generalViewKind(const std::string& viewKey) {
    for (const auto& entry : generalKeys) {
        if (viewKey == entry.key) {
            return entry.kind;
        }
    }
    if (GeneralSettingsPage::grantKind(viewKey)) {
        return ViewKind::permissionRow;
    }
    return ViewKind::none;
}

ViewKind viewKind(const std::string& viewKey, const SettingsHostActions& actions) {
    if (viewKey == HistoryPage::listViewKey) {
        return ViewKind::historyList;
    }
    if (viewKey == HistoryPage::retentionCapViewKey) {
        return ViewKind::historyRetentionCap;
    }
    if (viewKey == BadgeSettingsPage::cornerWellsViewKey) {
        return ViewKind::badgeCornerWells;
    }
    if (viewKey == mediaChooserViewKey) {
        return ViewKind::mediaChooser;
    }
    if (const auto commandID = ShortcutsExtension::commandID(viewKey)) {
        platform::assertMainThread("SettingsCustomViewFactory declared commands");
        const auto commands = actions.declaredCommandsRead ? actions.declaredCommandsRead()
                                                           : std::vector<DeclaredCommand>{};
        const bool declared = std::ranges::any_of(
            commands, [&](const DeclaredCommand& command) { return command.id == *commandID; });
        if (declared) {
            return ViewKind::shortcutRecorder;
        }
    }
    return generalViewKind(viewKey);
}

bool isDrawn(ViewKind kind) {
    // A grant key is known, but this desktop gives no grant to draw a row for.
    return kind != ViewKind::none && kind != ViewKind::permissionRow;
}

QPushButton* makePushButton(const std::string& title, std::function<void()> action) {
    auto* button = new QPushButton(QString::fromStdString(title));
    button->setAutoDefault(false);
    auto& target = attachActionTarget(*button, std::move(action));
    QObject::connect(button, &QPushButton::clicked, button, [&target] { target.fire(); });
    return button;
}

QWidget* makeGeneralControl(const std::string& viewKey, const SettingsHostActions& actions,
                            const std::weak_ptr<SettingsGeneralHost>& host) {
    platform::assertMainThread("SettingsCustomViewFactory::makeGeneralControl");
    const auto shared = std::make_shared<const SettingsHostActions>(actions);
    switch (generalViewKind(viewKey)) {
    case ViewKind::buildStamp:
        return makeBuildStampLabel();
    case ViewKind::checkForUpdates:
        return commandButton("Check for Updates", shared, &SettingsHostActions::checkForUpdates);
    case ViewKind::savePreset:
        return makePushButton("Save\u2026",
                              [shared] { shared->ports.presetsOrNone().savePreset(); });
    case ViewKind::loadPreset:
        return makePushButton("Load\u2026",
                              [shared] { shared->ports.presetsOrNone().loadPreset(); });
    case ViewKind::quit:
        return commandButton("Quit Vorlane", shared, &SettingsHostActions::quit);
    default:
        return GeneralPageControls::make(viewKey, shared, host);
    }
}

QWidget* makeView(const std::string& viewKey, const SettingsHostActions& actions,
                  const std::weak_ptr<SettingsGeneralHost>& host, SettingValues values) {
    platform::assertMainThread("SettingsCustomViewFactory::makeView");
    values = SettingValues::over(actions, std::move(values));
    switch (viewKind(viewKey, actions)) {
    case ViewKind::historyList:
        return makeHistoryList(std::make_shared<const SettingsHostActions>(actions));
    case ViewKind::historyRetentionCap:
        return makeHistoryRetentionCapControl(actions);
    case ViewKind::shortcutRecorder:
        return makeShortcutRecorder(viewKey, actions, values);
    case ViewKind::badgeCornerWells:
        return makeBadgeCornerWells(actions, values);
    case ViewKind::mediaChooser:
        return makeMediaChooser(std::make_shared<const SettingsHostActions>(actions));
    default:
        return makeGeneralControl(viewKey, actions, host);
    }
}

} // namespace vorlane::SettingsCustomViewFactory
