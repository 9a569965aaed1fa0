// The inert settings host actions, and the closures their dependencies take over.
#include "Probes/Kit/InertSettingsHost.h"

#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"
#include "Hosting/SharedConfiguration/SharedConfigNoticePreference.h"
#include "Hosting/SharedConfiguration/SharedConfigOpeningSelection.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

namespace vorlane::probes {

namespace {

void takeOverFromDependencies(SettingsHostActions& actions,
                              InertHostActionDependencies dependencies) {
    if (auto notice = std::move(dependencies.sharedFileNotice)) {
        actions.explainSharedFileRead = [notice] { return notice->isEnabled(); };
        actions.explainSharedFileWrite = [notice](bool on) { notice->setEnabled(on); };
    }
    if (auto selection = std::move(dependencies.openingSelection)) {
        actions.sharedFileOpeningSelectionRead = [selection] { return selection->mode(); };
        actions.sharedFileOpeningSelectionWrite = [selection](SharedConfigOpeningSelection mode) {
            selection->setMode(mode);
        };
    }
    if (auto detail = std::move(dependencies.importReviewDetail)) {
        actions.importReviewDetailRead = [detail] { return detail->detail(); };
        actions.importReviewDetailWrite = [detail](SharedConfigImportReviewDetail chosen) {
            detail->setDetail(chosen);
        };
    }
    if (auto& channel = dependencies.preReleaseChannel) {
        if (channel->isEnabled) {
            actions.preReleaseChannelRead = std::move(channel->isEnabled);
        }
        if (channel->setEnabled) {
            actions.preReleaseChannelWrite = std::move(channel->setEnabled);
        }
    }
    if (dependencies.libraryRows) {
        actions.libraryRowsRead = std::move(dependencies.libraryRows);
    }
    if (auto deleter = std::move(dependencies.assetDeleter)) {
        actions.deleteAsset = std::move(deleter);
    }
    if (dependencies.sweepStatus) {
        actions.assetSweepStatusRead = std::move(dependencies.sweepStatus);
    }
    if (!dependencies.controller.expired()) {
        const auto weak = dependencies.controller;
        actions.configRead = [weak](const std::string& owner,
                                    const std::string& key) -> std::optional<std::string> {
            const auto bar = weak.lock();
            if (!bar) {
                return std::nullopt;
            }
            const auto& store = bar->settingsStore();
            return store ? store->reader(owner)->string(key) : std::nullopt;
        };
        actions.configWrite = [weak](const std::string& owner, const std::string& key,
                                     const std::string& value) {
            const auto bar = weak.lock();
            if (!bar) {
                return;
            }
            if (const auto& coordinator = bar->settingsCoordinator()) {
                coordinator->writeSetting(owner, key, value);
            }
        };
    }
    if (dependencies.declaredCommands) {
        actions.declaredCommandsRead = [commands = std::move(*dependencies.declaredCommands)] {
            return commands;
        };
    }
    if (dependencies.badgeKinds) {
        actions.badgeKindsRead = [kinds = std::move(*dependencies.badgeKinds)] { return kinds; };
    }
}

} // namespace

SettingsHostActions inertSettingsHostActions(InertHostActionDependencies dependencies) {
    platform::assertMainThread("inertSettingsHostActions");
    SettingsHostActions actions = SettingsHostActions::inert();
    takeOverFromDependencies(actions, std::move(dependencies));
    return actions;
}

} // namespace vorlane::probes
