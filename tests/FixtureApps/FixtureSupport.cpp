// The fixture applications' shared support.
#include "tests/FixtureApps/FixtureSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <glib.h>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace fixture {
namespace {

// Gives the fixture programs their process-wide setup, their output lines, and their links to
// signals, the session bus and the recent documents file. A signal travels through this socket
// pair: the handler writes a byte to end 1, and a notifier on end 0 wakes the event loop, which
// runs the program's own quit code. The notifier and the badge timer belong to the application
// object, so onPoliteQuit and publishBadgeCount must be called after it is made, while prepare
// comes before it. The value -1 marks a pair not yet created.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write() are allowed, so no Qt
// code may be added here. The byte's value carries no meaning.
void forwardSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// Only the option itself is recognised, not a value after it: in "--action play", "play" still
// counts as a document, and the caller has to remove it.
bool isOption(const QString& argument) {
    return argument == "modified" || argument.startsWith("-");
}

} // namespace

void prepare(const char* id) {
    qputenv("RESOURCE_NAME", id);
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QCoreApplication::setApplicationName(id);
}

bool publishBadgeCount(const char* id) {
    bool readable = false;
    const qlonglong count =
        qEnvironmentVariable("VORLANE_FIXTURE_BADGE_COUNT").toLongLong(&readable);
    // An unset or non-numeric variable leaves readable false; "0" and "-3" parse but are turned
    // down by the second test.
    if (!readable || count < 1) {
        return false;
    }
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        say("no session bus for the badge count");
        return false;
    }
    const QString uri = QString("application://%1.desktop").arg(id);
    // Captures by value because the timer keeps calling this after the function has returned.
    const auto send = [bus, uri, count] {
        QDBusMessage update = QDBusMessage::createSignal(
            "/app/vorlane/fixture/LauncherEntry", "com.canonical.Unity.LauncherEntry", "Update");
        QVariantMap properties;
        // The explicit qlonglong makes the count travel as a 64-bit D-Bus integer.
        properties.insert("count", QVariant::fromValue<qlonglong>(count));
        properties.insert("count-visible", true);
        update << uri << properties;
        bus.send(update);
    };
    send();
    auto* repeat = new QTimer(QCoreApplication::instance());
    QObject::connect(repeat, &QTimer::timeout, send);
    repeat->start(1000);
    say(QString("badge count %1").arg(count));
    return true;
}

void say(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    // Output to a pipe is normally block-buffered, so without the flush a waiting test would not
    // see the line in time.
    std::fflush(stdout);
}

void showAndAnnounce(QWidget* window) {
    window->show();
    const auto id = static_cast<unsigned long long>(window->winId());
    // The title is filled in last, so a percent sign in it is not taken for a placeholder.
    say(QString("window %1 %2").arg(id).arg(window->windowTitle()));
}

void onPoliteQuit(std::function<void()> handler) {
    // If the pair cannot be made, no handler is installed and both signals keep their earlier
    // effect.
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [handler] {
        char byte = 0;
        // Takes one byte per wake-up; left unread, it would make the notifier fire again and
        // again.
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        handler();
    });
    // Installed last, so the pair and its notifier exist before the first signal can arrive.
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool startedModified(const QStringList& arguments) {
    return arguments.contains("modified") || arguments.contains("--modified") ||
           qgetenv("VORLANE_FIXTURE_MODIFIED") == "1";
}

QStringList documentArguments(const QStringList& arguments) {
    QStringList documents;
    for (const auto& argument : arguments.mid(1)) {
        if (!isOption(argument)) {
            documents.push_back(argument);
        }
    }
    return documents;
}

// A plain name is resolved against the working directory: "notes.txt" started in /tmp becomes
// "/tmp/notes.txt". Whether the file exists is not checked.
QString documentPath(const QString& argument) {
    const QUrl url(argument);
    if (url.isLocalFile()) {
        return url.toLocalFile();
    }
    return QFileInfo(argument).absoluteFilePath();
}

bool recordRecentDocument(const QString& path, const QString& mimeType, const char* id) {
    QString folder = qEnvironmentVariable("XDG_DATA_HOME");
    if (folder.isEmpty()) {
        folder = QDir::homePath() + "/.local/share";
    }
    QDir().mkpath(folder);
    const QByteArray file = (folder + "/recently-used.xbel").toLocal8Bit();
    GBookmarkFile* bookmarks = g_bookmark_file_new();
    // A missing file starts an empty one; a malformed one is replaced, as the desktop does.
    g_bookmark_file_load_from_file(bookmarks, file.constData(), nullptr);
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    // The quotes keep a program path with spaces in one piece; %u is where the document's URI
    // goes.
    const QByteArray exec = "'" + QCoreApplication::applicationFilePath().toLocal8Bit() + "' %u";
    // Creates the entry if the URI is new; the next call then registers the program on that same
    // entry.
    g_bookmark_file_set_mime_type(bookmarks, uri.constData(), mimeType.toUtf8().constData());
    g_bookmark_file_add_application(bookmarks, uri.constData(), id, exec.constData());
    const bool written = g_bookmark_file_to_file(bookmarks, file.constData(), nullptr);
    g_bookmark_file_free(bookmarks);
    return written;
}

} // namespace fixture
