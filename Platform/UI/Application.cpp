// The GUI application object over QApplication.
#include "Platform/UI/Application.h"

#include <QApplication>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vorlane::platform {

struct GuiApplication::Object {
    Object(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
};

namespace {

// The toolkit runs its libraries' start-up routines inside the application object's constructor;
// the web engine's keeps a few allocations for the life of the process, made from code the leak
// check cannot walk the stack of (so no suppression can name them). What the constructor
// allocates is left out of the leak check; everything after it stays checked.
std::unique_ptr<GuiApplication::Object> makeApplication(int& argc, char** argv) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
    auto application = std::make_unique<GuiApplication::Object>(argc, argv);
    __lsan_enable();
    return application;
#else
    return std::make_unique<GuiApplication::Object>(argc, argv);
#endif
}

} // namespace

GuiApplication::GuiApplication(int& argc, char** argv, const std::string& name, Options options)
    : object_(makeApplication(argc, argv)) {
    QApplication::setApplicationName(QString::fromStdString(name));
    QApplication::setQuitOnLastWindowClosed(options.quitOnLastWindowClosed);
}

GuiApplication::~GuiApplication() = default;

bool GuiApplication::drawsOnXServer() const {
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

} // namespace vorlane::platform
