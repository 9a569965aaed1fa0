// Fixture Files: the file manager the bar's "Show in Files" reaches. It owns
// org.freedesktop.FileManager1 on the session bus (its .service file lets the bus start it):
// each ShowItems call opens one window titled with the name of the folder holding the first
// item, each ShowFolders call one titled with the first folder's name. It runs on without
// windows.
#include "tests/FixtureApps/FixtureSupport.h"

#include <QApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

namespace {

void openFolderWindow(const QString& folder) {
    QString name = QFileInfo(folder).fileName();
    if (name.isEmpty()) {
        name = folder;
    }
    auto* window = new QLabel(folder);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(name);
    window->resize(420, 280);
    fixture::showAndAnnounce(window);
}

QString localPath(const QString& uri) {
    const QUrl url(uri);
    return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
}

class FileManagerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit FileManagerAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString&) {
        fixture::say("show items " + uris.join(" "));
        if (!uris.isEmpty() && !localPath(uris.first()).isEmpty()) {
            openFolderWindow(QFileInfo(localPath(uris.first())).absolutePath());
        }
    }
    void ShowFolders(const QStringList& uris, const QString&) {
        fixture::say("show folders " + uris.join(" "));
        if (!uris.isEmpty() && !localPath(uris.first()).isEmpty()) {
            openFolderWindow(localPath(uris.first()));
        }
    }
    void ShowItemProperties(const QStringList& uris, const QString&) {
        fixture::say("show properties " + uris.join(" "));
    }
};

} // namespace

int main(int argc, char** argv) {
    fixture::prepare("app.vorlane.fixture.files");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QObject service;
    new FileManagerAdaptor(&service);
    auto bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/FileManager1", &service) ||
        !bus.registerService("org.freedesktop.FileManager1")) {
        fixture::say("no session bus");
        return 1;
    }
    fixture::say("serving");
    fixture::onPoliteQuit([] { QApplication::quit(); });
    return QApplication::exec();
}

#include "Files.moc"
