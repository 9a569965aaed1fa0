// The settings window's host and host actions for pages, controls and windows that a self-check
// builds: the host ignores every call, and every action does nothing or answers a fixed, empty
// value, so nothing reaches the live configuration, the user defaults or the system. Given
// dependencies take over the closures they answer. Main thread only.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
class BarController;
class SharedConfigNoticePreference;
class SharedConfigOpeningSelectionPreference;
class SharedConfigImportReviewDetailPreference;
} // namespace vorlane

namespace vorlane::probes {

// Opens no destination and confirms nothing: the settings code's own inert host.
using InertSettingsHost = InertSettingsGeneralHost;

// The pre-release channel preference as the actions reach it (the preference lives in the
// shell, above the probes).
struct PreReleaseChannelAccess {
    std::function<bool()> isEnabled;
    std::function<void(bool)> setEnabled;
};

// Each absent dependency leaves its closures at their inert answers.
struct InertHostActionDependencies {
    std::shared_ptr<SharedConfigNoticePreference> sharedFileNotice;
    std::shared_ptr<SharedConfigOpeningSelectionPreference> openingSelection;
    std::shared_ptr<SharedConfigImportReviewDetailPreference> importReviewDetail;
    std::optional<PreReleaseChannelAccess> preReleaseChannel;
    std::function<std::vector<SettingsListRow>()> libraryRows;
    std::function<std::vector<SettingsListRow>(const std::string& assetID)> assetDeleter;
    std::function<AssetSweepStatus()> sweepStatus;
    // Held weakly: the actions never keep the bar alive, and answer as without it once it is
    // gone.
    std::weak_ptr<BarController> controller;
    std::optional<std::vector<DeclaredCommand>> declaredCommands;
    std::optional<std::vector<BadgeKindDescriptor>> badgeKinds;
};

// The settings window's own inert answers (SettingsHostActions::inert()), with the closures the
// given dependencies answer taken over.
SettingsHostActions inertSettingsHostActions(InertHostActionDependencies dependencies = {});

} // namespace vorlane::probes
