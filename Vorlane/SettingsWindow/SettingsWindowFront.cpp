#include "Vorlane/SettingsWindow/SettingsWindowFront.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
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

void focusOutline(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowFront::focusOutline");
    controller.sidebar().outline().setFocus(Qt::OtherFocusReason);
}

void focusSearchField(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowFront::focusSearchField");
    controller.sidebar().searchField().setFocus(Qt::OtherFocusReason);
}

std::string searchFieldText(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowFront::searchFieldText");
    const auto* field = qobject_cast<const QLineEdit*>(&controller.sidebar().searchField());
    return field ? field->text().toStdString() : std::string();
}

void clearSearchField(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowFront::clearSearchField");
    if (auto* field = qobject_cast<QLineEdit*>(&controller.sidebar().searchField())) {
        field->clear();
    }
}

bool clickShortcutRecorder(SettingsSidebarController& controller, const std::string& extensionID,
                           const std::string& viewKey) {
    platform::assertMainThread("SettingsWindowFront::clickShortcutRecorder");
    const auto& model = controller.model();
    if (!model) {
        return false;
    }
    for (const auto& result : model->searchResults("shortcut")) {
        if (result.extensionID != extensionID || result.rowKey != viewKey) {
            continue;
        }
        controller.openSearchResult(result);
        const auto& controls = controller.detail().controlsByRowLabel();
        const auto found = controls.find(OwnedSettingsKey{extensionID, viewKey});
        auto* recorder =
            found == controls.end() ? nullptr : ShortcutCaptureControlView::of(found->second);
        if (recorder == nullptr) {
            return false;
        }
        recorder->recordButton().click();
        return true;
    }
    return false;
}

PageFrame pageFrame(const DetailViewController& pane) {
    platform::assertMainThread("SettingsWindowFront::pageFrame");
    const QRect frame = pane.paneView().geometry();
    return {frame.width(), frame.height()};
}

} // namespace vorlane::SettingsWindowFront
