// The GUI application object over QApplication.
#include "Platform/UI/Application.h"

#include <QApplication>
#include <QWindow>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vorlane::platform {

struct GuiApplication::Object {
    Object(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
};

void makeApplicationObject(const std::function<void()>& make) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
    make();
    __lsan_enable();
#else
    make();
#endif
}

GuiApplication::GuiApplication(int& argc, char** argv, const std::string& name, Options options) {
    makeApplicationObject([&] { object_ = std::make_unique<Object>(argc, argv); });
    QApplication::setApplicationName(QString::fromStdString(name));
    QApplication::setQuitOnLastWindowClosed(options.quitOnLastWindowClosed);
}

GuiApplication::~GuiApplication() = default;

bool GuiApplication::drawsOnXServer() const {
    return applicationDrawsOnXServer();
}

bool applicationDrawsOnXServer() {
    return qGuiApp && QGuiApplication::platformName() == QStringLiteral("xcb");
}

bool isProgramWindow(std::uint64_t windowNumber) {
    if (windowNumber == 0 || !applicationDrawsOnXServer()) {
        return false;
    }
    for (const QWindow* window : QGuiApplication::allWindows()) {
        // winId() would make the window system's window of one not made yet.
        if (window->handle() != nullptr && window->parent() == nullptr &&
            static_cast<std::uint64_t>(window->winId()) == windowNumber) {
            return true;
        }
    }
    return false;
}

bool applicationIsActive() {
    return qGuiApp && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace vorlane::platform
