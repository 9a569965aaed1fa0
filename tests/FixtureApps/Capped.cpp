// Fixture Capped: one window that may grow to 400 by 300 and no further (its size hints say so).
// It says "size <width>x<height>" whenever its size changes, so a test sees a resize land.
#include "tests/FixtureApps/FixtureSupport.h"

#include <QApplication>
#include <QResizeEvent>
#include <QWidget>

namespace {

class CappedWindow final : public QWidget {
protected:
    void resizeEvent(QResizeEvent* event) override {
        fixture::say(QString("size %1x%2").arg(event->size().width()).arg(event->size().height()));
    }
};

} // namespace

int main(int argc, char** argv) {
    fixture::prepare("app.vorlane.fixture.capped");
    QApplication application(argc, argv);
    fixture::onPoliteQuit([] { QApplication::quit(); });
    CappedWindow window;
    window.setWindowTitle("Fixture Capped");
    window.setMaximumSize(400, 300);
    window.resize(200, 150);
    fixture::showAndAnnounce(&window);
    return QApplication::exec();
}
