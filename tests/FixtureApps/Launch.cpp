// Launch Fixture: shows one window at start and runs on when it is closed. It owns the bus name
// app.vorlane.fixture.launch and answers org.freedesktop.Application there, so the session bus
// can start it by name (its .service file) and an activation shows its window again. A second
// launch while it runs activates the running one and ends.
#include "tests/FixtureApps/FixtureSupport.h"

#include <QApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QLabel>
#include <QPointer>
#include <QVariantMap>

namespace {

constexpr const char* busName = "app.vorlane.fixture.launch";
constexpr const char* objectPath = "/app/vorlane/fixture/launch";

QPointer<QLabel> window;

void showWindow() {
    if (window) {
        window->raise();
        window->activateWindow();
        fixture::say("raised " + window->windowTitle());
        return;
    }
    window = new QLabel("Launch Fixture");
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle("Launch Fixture");
    window->resize(300, 160);
    fixture::showAndAnnounce(window);
}

class ApplicationAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}

public Q_SLOTS:
    void Activate(const QVariantMap&) {
        fixture::say("activated");
        showWindow();
    }
    void Open(const QStringList&, const QVariantMap&) {
        fixture::say("activated");
        showWindow();
    }
    void ActivateAction(const QString& name, const QVariantList&, const QVariantMap&) {
        fixture::say("action " + name);
    }
};

} // namespace

int main(int argc, char** argv) {
    fixture::prepare(busName);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    auto bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface()->isServiceRegistered(busName)) {
        QDBusInterface running(busName, objectPath, "org.freedesktop.Application", bus);
        running.call("Activate", QVariantMap{});
        fixture::say("handed on");
        return 0;
    }
    QObject service;
    new ApplicationAdaptor(&service);
    if (!bus.registerObject(objectPath, &service) || !bus.registerService(busName)) {
        fixture::say("no session bus");
    }
    fixture::onPoliteQuit([] { QApplication::quit(); });
    showWindow();
    return QApplication::exec();
}

#include "Launch.moc"
