// Fixture Utility: one window at launch, a small tool of the kind a user sets aside and brings
// back. It says "minimized" when its window is iconified and "restored" when it shows again, so
// a test sees the desktop's iconify and raise reach the program.
#include "tests/FixtureApps/FixtureSupport.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class UtilityWindow final : public QWidget {
protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            const bool minimized = windowState().testFlag(Qt::WindowMinimized);
            if (minimized != minimized_) {
                minimized_ = minimized;
                fixture::say(minimized ? "minimized" : "restored");
            }
        }
        QWidget::changeEvent(event);
    }

private:
    bool minimized_ = false;
};

} // namespace

int main(int argc, char** argv) {
    fixture::prepare("app.vorlane.fixture.utility");
    QApplication application(argc, argv);
    fixture::onPoliteQuit([] { QApplication::quit(); });
    UtilityWindow window;
    window.setWindowTitle("Fixture Utility");
    window.resize(240, 160);
    fixture::showAndAnnounce(&window);
    return QApplication::exec();
}
