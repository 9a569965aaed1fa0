// Spontaneous pointer events through the toolkit's own window-system entry point.
#include "Platform/UI/WindowSystemPointer.h"

#include "Platform/Scheduling/MainThread.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QWindow>

// The toolkit's entry for input as the window system delivers it (its own test tools use it):
// the event goes through the same queue a real press does and arrives marked spontaneous.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace vorlane::platform {

namespace {

QWindow* windowNumbered(std::uint64_t number) {
    if (number == 0) {
        return nullptr;
    }
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->handle() && std::uint64_t(window->winId()) == number) {
            return window;
        }
    }
    return nullptr;
}

// Far apart, so no two presses ever read as a double click.
int nextTimestamp() {
    static int stamp = 0;
    stamp += 10'000;
    return stamp;
}

bool deliver(std::uint64_t windowNumber, Point pointInWindow, MouseButton which, bool release) {
    assertMainThread("WindowSystemPointer.deliver");
    QWindow* window = windowNumbered(windowNumber);
    if (!window) {
        return false;
    }
    const Qt::MouseButton button = which == MouseButton::left    ? Qt::LeftButton
                                   : which == MouseButton::right ? Qt::RightButton
                                                                 : Qt::MiddleButton;
    const QPointF local(pointInWindow.x, window->height() - pointInWindow.y);
    const QPointF global = window->mapToGlobal(local);
    qt_handleMouseEvent(window, local, global, button, button, QEvent::MouseButtonPress,
                        Qt::NoModifier, nextTimestamp());
    if (release) {
        // The window may be gone once the press was handled.
        if (QWindow* still = windowNumbered(windowNumber)) {
            qt_handleMouseEvent(still, local, global, Qt::NoButton, button,
                                QEvent::MouseButtonRelease, Qt::NoModifier, nextTimestamp());
        }
    }
    return true;
}

} // namespace

bool pressInWindow(std::uint64_t windowNumber, Point pointInWindow, MouseButton button) {
    return deliver(windowNumber, pointInWindow, button, false);
}

bool clickInWindow(std::uint64_t windowNumber, Point pointInWindow, MouseButton button) {
    return deliver(windowNumber, pointInWindow, button, true);
}

bool requestWindowActivation(std::uint64_t windowNumber) {
    assertMainThread("WindowSystemPointer.requestWindowActivation");
    QWindow* window = windowNumbered(windowNumber);
    if (!window) {
        return false;
    }
    window->requestActivate();
    return true;
}

bool isActiveWindow(std::uint64_t windowNumber) {
    const QWindow* focused = QGuiApplication::focusWindow();
    return focused && windowNumber != 0 && std::uint64_t(focused->winId()) == windowNumber;
}

std::size_t shownWindowCount() {
    assertMainThread("WindowSystemPointer.shownWindowCount");
    std::size_t count = 0;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible()) {
            ++count;
        }
    }
    return count;
}

bool hasModalWindow() {
    assertMainThread("WindowSystemPointer.hasModalWindow");
    return QGuiApplication::modalWindow() != nullptr;
}

bool closeModalWindow() {
    assertMainThread("WindowSystemPointer.closeModalWindow");
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal) {
        return false;
    }
    // The close event goes through the window system's path, so a dialog answers it as it
    // answers its close button.
    modal->close();
    return true;
}

std::string keyboardFocusDescription() {
    const QObject* focus = QGuiApplication::focusObject();
    if (!focus) {
        return "nil";
    }
    return focus->metaObject()->className();
}

} // namespace vorlane::platform
