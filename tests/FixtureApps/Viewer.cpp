// Fixture Viewer: shows PNG images only. A document that is no PNG is refused ("refused <path>")
// and opens no window; a launch that refuses everything it was given ends with status 3.
#include "tests/FixtureApps/FixtureSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace {

bool isPNG(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

} // namespace

int main(int argc, char** argv) {
    fixture::prepare("app.vorlane.fixture.viewer");
    QApplication application(argc, argv);
    fixture::onPoliteQuit([] { QApplication::quit(); });
    fixture::publishBadgeCount("app.vorlane.fixture.viewer");
    const QStringList documents = fixture::documentArguments(QApplication::arguments());
    int shown = 0;
    for (const auto& document : documents) {
        const QString path = fixture::documentPath(document);
        if (!isPNG(path)) {
            fixture::say("refused " + path);
            continue;
        }
        auto* window = new QLabel;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setPixmap(QPixmap(path));
        window->setWindowTitle(QFileInfo(path).fileName());
        window->resize(320, 240);
        fixture::showAndAnnounce(window);
        ++shown;
    }
    if (!documents.isEmpty() && shown == 0) {
        return 3;
    }
    if (documents.isEmpty()) {
        auto* window = new QLabel("No image");
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle("Fixture Viewer");
        window->resize(320, 240);
        fixture::showAndAnnounce(window);
    }
    return QApplication::exec();
}
