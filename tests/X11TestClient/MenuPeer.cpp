// A Qt program with a menu bar, for reading another application's menus over the accessibility
// bus: prints "window <id>" once shown and "chose <item>" when an item is chosen. Its Edit
// menu's "Paste" is disabled.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("MenuPeer");
    QMainWindow window;
    window.setWindowTitle("Menu peer");
    const auto chose = [](const char* item) {
        std::printf("chose %s\n", item);
        std::fflush(stdout);
    };
    QMenu* file = window.menuBar()->addMenu("File");
    file->addAction("Open", [&] { chose("Open"); });
    file->addAction("Quit", [&] { QApplication::quit(); });
    QMenu* edit = window.menuBar()->addMenu("Edit");
    edit->addAction("Copy", [&] { chose("Copy"); });
    // A command that cannot be chosen now.
    edit->addAction("Paste", [&] { chose("Paste"); })->setEnabled(false);
    window.resize(320, 200);
    window.show();
    std::printf("window %llu\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    return QApplication::exec();
}
