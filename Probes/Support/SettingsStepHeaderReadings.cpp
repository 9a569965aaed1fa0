#include "Probes/Support/SettingsStepHeaderReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderPairReadings.h"

#include "Vorlane/SettingsWindow/FocusRingToolButton.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"

#include <QLayout>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QSplitter>
#include <QStyleHints>
#include <QToolButton>
#include <QWidget>

namespace vorlane::SettingsStepHeaderReadings {

std::string stepBackTarget(const SettingsStepHeaderControls& header) {
    return SettingsStepHeaderPairReadings::stepBackTarget(header);
}

std::string stepForwardTarget(const SettingsStepHeaderControls& header) {
    return SettingsStepHeaderPairReadings::stepForwardTarget(header);
}

std::string stepBackSpokenName(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderReadings::stepBackSpokenName");
    const auto* button =
        header.view().findChild<QToolButton*>(QStringLiteral("settings.step.back"));
    return button ? button->accessibleName().toStdString() : std::string();
}

bool stepBackEnabled(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderReadings::stepBackEnabled");
    const auto* button =
        header.view().findChild<QToolButton*>(QStringLiteral("settings.step.back"));
    return button && button->isEnabled();
}

StepButtonReading readStepButton(const QWidget& button) {
    platform::assertMainThread("SettingsStepHeaderReadings::readStepButton");
    StepButtonReading reading;
    reading.enabled = button.isEnabled();
    reading.spokenName = button.accessibleName().toStdString();
    if (const auto help = button.accessibleDescription(); !help.isEmpty()) {
        reading.spokenHelp = help.toStdString();
    }
    reading.focusRing = static_cast<int>(focusRingType(button));
    return reading;
}

bool performClick(QWidget& button) {
    platform::assertMainThread("SettingsStepHeaderReadings::performClick");
    auto* clickable = qobject_cast<QAbstractButton*>(&button);
    if (clickable == nullptr) {
        return false;
    }
    clickable->click();
    return true;
}

std::optional<std::string> unqualifiedClassName(const QWidget* view) {
    if (view == nullptr) {
        return std::nullopt;
    }
    std::string name = view->metaObject()->className();
    if (const auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

bool isSplitView(const QWidget& view) {
    return qobject_cast<const QSplitter*>(&view) != nullptr;
}

bool fullKeyboardAccess() {
    return QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls;
}

bool isShown(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsStepHeaderReadings::isShown");
    return controller.window().isVisible();
}

std::optional<std::vector<std::uint8_t>> headerImagePNG(const SettingsStepHeaderControls& header) {
    return SettingsStepHeaderPairReadings::headerImagePNG(header);
}

void orderOut(SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsStepHeaderReadings::orderOut");
    controller.window().hide();
}

} // namespace vorlane::SettingsStepHeaderReadings
