// Titled windows on plain Qt windows: painted in the window colour, registered with the event
// monitors so events dispatched to them have a window to go to.
#include "Platform/UI/TitledWindow.h"

#include "Platform/Geometry/ScreenSpace.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Events.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QRasterWindow>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace vorlane::platform {

namespace {

bool& refusedFlag() {
    static bool refused = false;
    return refused;
}

class PlainWindow final : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), QGuiApplication::palette().window());
    }
};

} // namespace

struct TitledWindow::Native {
    PlainWindow window;
    std::shared_ptr<Disposable> registration;
};

void setKeyFocusRefused(bool refused) {
    refusedFlag() = refused;
}

bool keyFocusRefused() {
    return refusedFlag();
}

TitledWindow::TitledWindow(const std::string& title, const Rect& contentFrame)
    : frame_(contentFrame), native_(std::make_unique<Native>()) {
    assertMainThread("TitledWindow.init");
    auto& window = native_->window;
    window.setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window.setTitle(QString::fromStdString(title));
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect g = primary ? primary->geometry() : QRect();
    const ScreenSpace space(
        Rect{{double(g.x()), double(g.y())}, {double(g.width()), double(g.height())}});
    const Rect toolkit = space.toToolkit(contentFrame);
    window.setGeometry(QRect(int(std::lround(toolkit.origin.x)), int(std::lround(toolkit.origin.y)),
                             std::max(1, int(std::lround(toolkit.size.width))),
                             std::max(1, int(std::lround(toolkit.size.height)))));
    window.create();
    native_->registration =
        EventMonitors::shared().registerWindow(windowNumber(), [](const Event&) {});
}

TitledWindow::~TitledWindow() {
    native_->registration->dispose();
}

std::uint64_t TitledWindow::windowNumber() const {
    return std::uint64_t(native_->window.winId());
}

bool TitledWindow::isVisible() const {
    return native_->window.isVisible();
}

void TitledWindow::orderOut() {
    assertMainThread("TitledWindow.orderOut");
    native_->window.hide();
}

void TitledWindow::makeKeyAndOrderFront() {
    assertMainThread("TitledWindow.makeKeyAndOrderFront");
    auto& window = native_->window;
    window.show();
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        window.raise();
    }
    if (!keyFocusRefused()) {
        window.requestActivate();
    }
}

bool TitledWindow::isKey() const {
    // The offscreen platform hands a window the focus as it shows, asking no one (under a
    // refusal that focus was never granted), and leaves it there when the window hides.
    const auto& window = native_->window;
    return !keyFocusRefused() && window.isVisible() && window.isActive();
}

} // namespace vorlane::platform
