#include "Vorlane/SettingsWindow/SettingsStepHeaderReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPalette>
#include <QPixmap>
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

std::string stepBackSpokenName(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderReadings::stepBackSpokenName");
    const auto* button =
        header.view().findChild<QToolButton*>(QStringLiteral("settings.step.back"));
    return button ? button->accessibleName().toStdString() : std::string();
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

bool stepBackEnabled(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderReadings::stepBackEnabled");
    const auto* button =
        header.view().findChild<QToolButton*>(QStringLiteral("settings.step.back"));
    return button && button->isEnabled();
}

std::optional<std::vector<std::uint8_t>> headerImagePNG(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderReadings::headerImagePNG");
    QWidget& row = header.view();
    row.setAutoFillBackground(true);
    QPalette palette = row.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Window));
    row.setPalette(palette);
    row.ensurePolished();
    // Drawn at its fitting size from its own origin, wherever the window lays it out.
    const QSize fitting = row.sizeHint().expandedTo(row.minimumSizeHint());
    if (fitting.width() <= 0 || fitting.height() <= 0) {
        return std::nullopt;
    }
    const QImage image = row.grab(QRect(QPoint(0, 0), fitting)).toImage();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(encoded.begin(), encoded.end());
}

void orderOut(SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsStepHeaderReadings::orderOut");
    controller.window().hide();
}

} // namespace vorlane::SettingsStepHeaderReadings
