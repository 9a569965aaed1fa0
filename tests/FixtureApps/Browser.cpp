// Fixture Browser: one window per profile ("--profile <name>", "Person 1" when none is given),
// titled "Start Page - <profile>", and the profile catalogue written where the bar's profile
// badge reads a browser's: a JSON "Local State" whose "profile" > "info_cache" holds one entry
// per profile with its "name" (and a highlight colour). The catalogue goes to --catalog <file>,
// else $XDG_CONFIG_HOME/app.vorlane.fixture.browser/Local State.
#include "tests/FixtureApps/FixtureSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSaveFile>

namespace {

QString optionValue(const QStringList& arguments, const QString& name) {
    const auto at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

bool writeCatalog(const QString& file, const QStringList& profiles) {
    QJsonObject cache;
    for (int index = 0; index < profiles.size(); ++index) {
        const QString key = index == 0 ? QString("Default") : QString("Profile %1").arg(index);
        cache.insert(key, QJsonObject{{"name", profiles[index]},
                                      {"profile_highlight_color", -16776961 + index * 4096}});
    }
    QJsonObject root{{"profile", QJsonObject{{"info_cache", cache}}}};
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(root).toJson()) >= 0 &&
           out.commit();
}

} // namespace

int main(int argc, char** argv) {
    fixture::prepare("app.vorlane.fixture.browser");
    QApplication application(argc, argv);
    fixture::onPoliteQuit([] { QApplication::quit(); });
    const QStringList arguments = QApplication::arguments();
    QStringList profiles;
    for (int index = 1; index + 1 < arguments.size(); ++index) {
        if (arguments[index] == "--profile") {
            profiles.push_back(arguments[++index]);
        }
    }
    if (profiles.isEmpty()) {
        profiles.push_back("Person 1");
    }
    QString catalog = optionValue(arguments, "--catalog");
    if (catalog.isEmpty()) {
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (config.isEmpty()) {
            config = QDir::homePath() + "/.config";
        }
        catalog = config + "/app.vorlane.fixture.browser/Local State";
    }
    if (writeCatalog(catalog, profiles)) {
        fixture::say("catalog " + catalog);
    }
    for (const auto& profile : profiles) {
        auto* window = new QLabel(profile);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle("Start Page - " + profile);
        window->resize(400, 260);
        fixture::showAndAnnounce(window);
    }
    return QApplication::exec();
}
