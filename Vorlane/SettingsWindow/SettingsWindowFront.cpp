#include "Vorlane/SettingsWindow/SettingsWindowFront.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/FocusRingToolButton.h"
#include "Vorlane/SettingsWindow/PendingResizes.h"
#include "Vorlane/SettingsWindow/SettingsKeyViewLoop.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/ShortcutCaptureControlView.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>
#include <QStyleHints>
#include <QWidget>

#include <algorithm>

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

namespace {

std::string unqualifiedTypeName(const QWidget& view) {
    std::string name = view.metaObject()->className();
    if (const auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

std::optional<std::string> spokenHelp(const QWidget& button) {
    const auto help = button.accessibleDescription();
    return help.isEmpty() ? std::nullopt : std::optional(help.toStdString());
}

} // namespace

HeaderPlacement headerPlacement(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowFront::headerPlacement");
    HeaderPlacement placement;
    for (const auto& accessory : controller.headerAccessories()) {
        placement.accessories.push_back(
            {accessory.view ? unqualifiedTypeName(*accessory.view) : std::string(),
             static_cast<int>(accessory.slot), accessory.view == &controller.stepHeader().view()});
    }
    placement.contentTypeName = unqualifiedTypeName(controller.contentView());
    placement.contentIsSplit = qobject_cast<const QSplitter*>(&controller.contentView()) != nullptr;
    return placement;
}

HeaderKeyboard headerKeyboard(SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowFront::headerKeyboard");
    const auto& header = controller.stepHeader();
    const QWidget& back = header.stepBackButton();
    const QWidget& forward = header.stepForwardButton();
    controller.recalculateKeyViewLoop();
    const auto& loop = controller.keyViewLoop();
    const auto chain = keyViewChain(loop, controller.contentView());
    const auto inChain = [&chain](const QWidget& view) {
        return std::find(chain.begin(), chain.end(), &view) != chain.end();
    };
    HeaderKeyboard reading;
    reading.stepBackSpokenHelp = spokenHelp(back);
    reading.stepForwardSpokenHelp = spokenHelp(forward);
    reading.stepBackFocusRing = static_cast<int>(focusRingType(back));
    reading.stepForwardFocusRing = static_cast<int>(focusRingType(forward));
    reading.contentChainLength = chain.size();
    reading.stepBackInContentChain = inChain(back);
    reading.stepForwardInContentChain = inChain(forward);
    reading.stepBackLeadsToStepForward = loop.nextKeyView(back) == &forward;
    reading.stepForwardLeadsToStepBack = loop.nextKeyView(forward) == &back;
    reading.fullKeyboardAccess =
        QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls;
    const QWidget* focused = controller.firstResponder();
    if (focused != nullptr) {
        reading.focusedTypeName = unqualifiedTypeName(*focused);
    }
    reading.stepBackFocused = focused == &back;
    return reading;
}

bool focusStepBack(SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowFront::focusStepBack");
    return controller.makeFirstResponder(controller.stepHeader().stepBackButton());
}

void layOutPaneTree(DetailViewController& pane) {
    platform::assertMainThread("SettingsWindowFront::layOutPaneTree");
    deliverPendingResizes(pane.paneView());
    // A child laid out at its final size may ask its parents for another pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    deliverPendingResizes(pane.paneView());
}

} // namespace vorlane::SettingsWindowFront
