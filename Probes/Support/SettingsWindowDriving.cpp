#include "Probes/Support/SettingsWindowDriving.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/ShortcutCaptureControlView.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

namespace vorlane::SettingsWindowDriving {

namespace {

QToolButton* stepBackButton(const SettingsStepHeaderControls& header) {
    return header.view().findChild<QToolButton*>(QStringLiteral("settings.step.back"));
}

} // namespace

WindowFacts windowFacts(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowDriving.windowFacts");
    const QWidget& window = controller.window();
    WindowFacts facts;
    facts.visible = window.isVisible();
    facts.minimumWidth = window.minimumWidth();
    facts.minimumHeight = window.minimumHeight();
    facts.contentWidth = window.width();
    facts.contentHeight = window.height();
    if (const auto* screen = window.screen()) {
        facts.screenVisibleHeight = screen->availableGeometry().height();
    }
    return facts;
}

void makeKeyAndOrderFront(SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowDriving.makeKeyAndOrderFront");
    QWidget& window = controller.window();
    controller.stepHeader().applyPresentation();
    window.show();
    window.raise();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

bool isKeyWindow(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowDriving.isKeyWindow");
    const QWidget& window = controller.window();
    return window.isVisible() && window.isActiveWindow();
}

void orderOut(SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowDriving.orderOut");
    controller.window().hide();
}

void focusOutline(SettingsSidebarController& controller) {
    controller.sidebar().outline().setFocus(Qt::OtherFocusReason);
}

void focusSearchField(SettingsSidebarController& controller) {
    controller.sidebar().searchField().setFocus(Qt::OtherFocusReason);
}

bool outlineHasFocus(const SettingsSidebarController& controller) {
    return controller.sidebar().outline().hasFocus();
}

bool searchFieldHasFocus(const SettingsSidebarController& controller) {
    return controller.sidebar().searchField().hasFocus();
}

std::string searchFieldText(const SettingsSidebarController& controller) {
    const auto* field = qobject_cast<const QLineEdit*>(&controller.sidebar().searchField());
    return field ? field->text().toStdString() : std::string();
}

void clearSearchField(SettingsSidebarController& controller) {
    if (auto* field = qobject_cast<QLineEdit*>(&controller.sidebar().searchField())) {
        field->clear();
    }
}

bool stepBackEnabled(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsWindowDriving.stepBackEnabled");
    const auto* button = stepBackButton(header);
    return button != nullptr && button->isEnabled();
}

bool clickStepBack(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsWindowDriving.clickStepBack");
    auto* button = stepBackButton(header);
    if (button == nullptr) {
        return false;
    }
    button->click();
    return true;
}

void clickRecordButton(ShortcutCaptureControlView& control) {
    platform::assertMainThread("SettingsWindowDriving.clickRecordButton");
    control.recordButton().click();
}

std::optional<ContentPicture> contentPicture(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowDriving.contentPicture");
    QWidget& window = controller.window();
    if (window.width() <= 0 || window.height() <= 0) {
        return std::nullopt;
    }
    // The window's own background colour behind every view, as it shows on screen.
    QImage image(window.size() * window.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(window.devicePixelRatioF());
    image.fill(window.palette().color(QPalette::Active, QPalette::Window));
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return ContentPicture{std::vector<std::uint8_t>(encoded.begin(), encoded.end()), window.width(),
                          window.height()};
}

} // namespace vorlane::SettingsWindowDriving
