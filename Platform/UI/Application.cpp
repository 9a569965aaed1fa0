// The GUI application object over QApplication.
#include "Platform/UI/Application.h"

#include <QApplication>

namespace vorlane::platform {

struct GuiApplication::Object {
    Object(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
};

GuiApplication::GuiApplication(int& argc, char** argv, const std::string& name, Options options)
    : object_(std::make_unique<Object>(argc, argv)) {
    QApplication::setApplicationName(QString::fromStdString(name));
    QApplication::setQuitOnLastWindowClosed(options.quitOnLastWindowClosed);
}

GuiApplication::~GuiApplication() = default;

bool GuiApplication::drawsOnXServer() const {
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

} // namespace vorlane::platform
