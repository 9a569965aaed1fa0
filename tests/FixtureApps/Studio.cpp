// Fixture Studio: a development environment without a project. Its menu bar holds the
// application menu, File (New Project, Open Project) and Build (Build, Run); its desktop entry
// adds the actions New Project, Open Project and "Welcome to Fixture Studio", the title of its
// welcome window, which no menu of the menu bar carries. Started with --action it does what the
// action names: the welcome action shows the welcome window beside the main one.
#include "tests/FixtureApps/FixtureSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

QString actionArgument(const QStringList& arguments) {
    const auto at = arguments.indexOf("--action");
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

void showWelcome() {
    auto* window = new QLabel("No recent projects");
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle("Welcome to Fixture Studio");
    fixture::showAndAnnounce(window);
}

} // namespace

int main(int argc, char** argv) {
    fixture::prepare("app.vorlane.fixture.studio");
    QApplication application(argc, argv);
    const QString action = actionArgument(QApplication::arguments());
    fixture::onPoliteQuit([] { QApplication::quit(); });
    QMainWindow window;
    window.setWindowTitle("Fixture Studio");
    QMenu* app = window.menuBar()->addMenu("Fixture Studio");
    app->addAction("About Fixture Studio", [] { fixture::say("about"); });
    app->addAction("Quit Fixture Studio", [] { QApplication::quit(); });
    QMenu* file = window.menuBar()->addMenu("File");
    file->addAction("New Project", [] { fixture::say("new-project"); });
    file->addAction("Open Project", [] { fixture::say("open-project"); });
    QMenu* build = window.menuBar()->addMenu("Build");
    build->addAction("Build", [] { fixture::say("build"); });
    build->addAction("Run", [] { fixture::say("run"); });
    window.setCentralWidget(new QLabel("Fixture Studio"));
    window.resize(480, 320);
    fixture::showAndAnnounce(&window);
    if (action == "new-project" || action == "open-project") {
        fixture::say(action);
    } else if (action == "welcome") {
        showWelcome();
    }
    return QApplication::exec();
}
