#include "Vorlane/SettingsWindow/SettingsStepHeaderReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"

#include <QToolButton>
#include <QWidget>

namespace vorlane::SettingsStepHeaderReadings {

std::string stepBackTarget(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderReadings::stepBackTarget");
    const auto& presentation = header.applied();
    if (!presentation) {
        return {};
    }
    const auto& history = header.appliedHistoryStatus();
    if (!presentation->canStepBack && history && history->canStepBack) {
        return SettingsStepHeaderControls::previousVersionTooltip;
    }
    return presentation->stepBackCaption();
}

std::string stepForwardTarget(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderReadings::stepForwardTarget");
    const auto& presentation = header.applied();
    if (!presentation) {
        return {};
    }
    const auto& history = header.appliedHistoryStatus();
    if (!presentation->canStepForward && history && history->canStepForward) {
        return SettingsStepHeaderControls::nextVersionTooltip;
    }
    return presentation->stepForwardCaption();
}

std::string stepBackSpokenName(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderReadings::stepBackSpokenName");
    const auto* button =
        header.view().findChild<QToolButton*>(QStringLiteral("settings.step.back"));
    return button ? button->accessibleName().toStdString() : std::string();
}

void orderOut(SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsStepHeaderReadings::orderOut");
    controller.window().hide();
}

} // namespace vorlane::SettingsStepHeaderReadings
