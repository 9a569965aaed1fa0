#include "Vorlane/SettingsWindow/SettingsWindowFront.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace vorlane::SettingsWindowFront {

void bringToFront(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowFront::bringToFront");
    QWidget& window = controller.window();
    controller.stepHeader().applyPresentation();
    window.show();
    window.raise();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

bool holdsKeyboard(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowFront::holdsKeyboard");
    const QWidget& window = controller.window();
    return window.isVisible() && window.isActiveWindow();
}

Sizes sizes(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowFront::sizes");
    const QWidget& window = controller.window();
    Sizes read;
    read.minimumWidth = window.minimumWidth();
    read.minimumHeight = window.minimumHeight();
    read.contentWidth = window.width();
    read.contentHeight = window.height();
    if (const auto* screen = window.screen()) {
        read.screenVisibleHeight = screen->availableGeometry().height();
    }
    return read;
}

std::optional<ContentPicture> contentPicture(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowFront::contentPicture");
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

} // namespace vorlane::SettingsWindowFront
