// Fixture Player: a music player without music. Its menu bar holds the application menu, then
// Playback (Play, Next, Previous, Volume Up, Volume Down); its desktop entry adds the actions
// Play, Next, Previous and "Recently Played", which the menu bar lacks. It answers MPRIS on the
// session bus (org.mpris.MediaPlayer2.app.vorlane.fixture.player): its volume is a level from 0
// to 100, which MPRIS carries as Volume = level / 100. Started with --action while another
// instance runs, it hands Play, Next and Previous to that instance and ends.
//
// Handed two media files of ours in one open request it plays them, muted, in two windows of
// their own (the first file's first), each a loop that moves while it plays. The first row of
// every window's Playback menu pauses or plays the main window alone (the one last made active,
// the first until another is), and reads "Pause" while that window plays, "Play" while it does
// not; each press says "pause <title>" or "play <title>".
#include "tests/FixtureApps/FixtureSupport.h"

#include <QApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr const char* busName = "org.mpris.MediaPlayer2.app.vorlane.fixture.player";
constexpr const char* objectPath = "/org/mpris/MediaPlayer2";

class PlayerState final : public QObject {
public:
    int level = 50;
    bool playing = false;
    int track = 1;

    void setLevel(int value) {
        level = std::clamp(value, 0, 100);
        fixture::say(QString("volume %1").arg(level));
        changed("Volume", double(level) / 100.0);
    }
    void play() {
        playing = true;
        fixture::say("play");
        changed("PlaybackStatus", QString("Playing"));
    }
    void pause() {
        playing = false;
        fixture::say("pause");
        changed("PlaybackStatus", QString("Paused"));
    }
    void step(int by) {
        track += by;
        fixture::say(by > 0 ? "next" : "previous");
    }

private:
    static void changed(const QString& name, const QVariant& value) {
        auto signal = QDBusMessage::createSignal(objectPath, "org.freedesktop.DBus.Properties",
                                                 "PropertiesChanged");
        signal << QString("org.mpris.MediaPlayer2.Player") << QVariantMap{{name, value}}
               << QStringList{};
        QDBusConnection::sessionBus().send(signal);
    }
};

PlayerState* state = nullptr;

class RootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(bool CanQuit READ yes)
    Q_PROPERTY(bool CanRaise READ yes)
    Q_PROPERTY(bool HasTrackList READ no)

public:
    explicit RootAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    QString identity() const { return "Fixture Player"; }
    QString desktopEntry() const { return "app.vorlane.fixture.player"; }
    bool yes() const { return true; }
    bool no() const { return false; }

public Q_SLOTS:
    void Raise() { fixture::say("raise"); }
    void Quit() { QApplication::quit(); }
};

class PlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(bool CanControl READ yes)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanGoNext READ yes)
    Q_PROPERTY(bool CanGoPrevious READ yes)

public:
    explicit PlayerAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    QString playbackStatus() const { return state->playing ? "Playing" : "Paused"; }
    double volume() const { return double(state->level) / 100.0; }
    void setVolume(double value) {
        // MPRIS: a value below 0 is taken as 0; NaN changes nothing.
        if (!std::isnan(value)) {
            state->setLevel(int(std::lround(std::clamp(value, 0.0, 1.0) * 100.0)));
        }
    }
    bool yes() const { return true; }

public Q_SLOTS:
    void Play() { state->play(); }
    void Pause() { state->pause(); }
    void PlayPause() { state->playing ? state->pause() : state->play(); }
    void Stop() { state->pause(); }
    void Next() { state->step(1); }
    void Previous() { state->step(-1); }
};

QString actionArgument(const QStringList& arguments) {
    const auto at = arguments.indexOf("--action");
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

void showRecentlyPlayed() {
    auto* window = new QLabel("Nothing played yet");
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle("Recently Played");
    fixture::showAndAnnounce(window);
}

// One loop of the two-window mode: a band that crosses the window every few seconds while it
// plays, over a light or a dark ground; a paused loop keeps its frame.
class LoopView final : public QWidget {
public:
    explicit LoopView(bool dark) : dark_(dark) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            ++frame_;
            update();
        });
        timer_.start(40);
    }
    bool playing() const { return timer_.isActive(); }
    void setPlaying(bool playing) {
        if (playing) {
            timer_.start(40);
        } else {
            timer_.stop();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), dark_ ? QColor(40, 44, 52) : QColor(236, 238, 242));
        const int band = std::max(8, width() / 8);
        const int span = std::max(1, width() + band);
        const int left = (frame_ * 6) % span - band;
        painter.fillRect(QRect(left, 0, band, height()),
                         dark_ ? QColor(120, 200, 255) : QColor(230, 90, 60));
    }

private:
    bool dark_;
    int frame_ = 0;
    QTimer timer_;
};

// The two-window mode's windows and which of them is the main one.
class LoopPlayer final : public QObject {
public:
    struct Loop {
        QMainWindow* window = nullptr;
        LoopView* view = nullptr;
        QAction* firstRow = nullptr;
    };

    void add(const QString& path, bool dark) {
        Loop loop;
        loop.window = new QMainWindow;
        loop.window->setWindowTitle(QFileInfo(path).fileName());
        loop.view = new LoopView(dark);
        loop.window->setCentralWidget(loop.view);
        QMenu* app = loop.window->menuBar()->addMenu("Fixture Player");
        app->addAction("About Fixture Player", [] { fixture::say("about"); });
        app->addAction("Quit Fixture Player", [] { QApplication::quit(); });
        QMenu* playback = loop.window->menuBar()->addMenu("Playback");
        loop.firstRow = playback->addAction("Pause", [this] { toggleMain(); });
        playback->addAction("Next", [] { state->step(1); });
        playback->addAction("Previous", [] { state->step(-1); });
        loop.window->installEventFilter(this);
        loop.window->resize(360, 240);
        loops_.push_back(loop);
    }
    void show() {
        for (const auto& loop : loops_) {
            fixture::showAndAnnounce(loop.window);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            for (std::size_t index = 0; index < loops_.size(); ++index) {
                if (loops_[index].window == watched && main_ != index) {
                    main_ = index;
                    fixture::say("main " + loops_[index].window->windowTitle());
                    retitle();
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void toggleMain() {
        Loop& loop = loops_.at(main_);
        const bool playing = !loop.view->playing();
        loop.view->setPlaying(playing);
        fixture::say((playing ? "play " : "pause ") + loop.window->windowTitle());
        retitle();
    }
    void retitle() {
        const QString title = loops_.at(main_).view->playing() ? "Pause" : "Play";
        for (auto& loop : loops_) {
            loop.firstRow->setText(title);
        }
    }

    std::vector<Loop> loops_;
    std::size_t main_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    fixture::prepare("app.vorlane.fixture.player");
    QApplication application(argc, argv);
    const QString action = actionArgument(QApplication::arguments());
    auto bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface()->isServiceRegistered(busName)) {
        static const QMap<QString, QString> methods{
            {"play", "Play"}, {"next", "Next"}, {"previous", "Previous"}};
        if (methods.contains(action)) {
            QDBusInterface running(busName, objectPath, "org.mpris.MediaPlayer2.Player", bus);
            running.call(methods[action]);
        }
        fixture::say("handed on " + action);
        return 0;
    }
    PlayerState player;
    state = &player;
    new RootAdaptor(&player);
    new PlayerAdaptor(&player);
    if (!bus.registerObject(objectPath, &player) || !bus.registerService(busName)) {
        fixture::say("no session bus");
    }
    fixture::onPoliteQuit([] { QApplication::quit(); });
    QStringList documents = fixture::documentArguments(QApplication::arguments());
    if (!action.isEmpty()) {
        documents.removeAll(action);
    }
    if (documents.size() >= 2) {
        player.setLevel(0);
        LoopPlayer loops;
        loops.add(fixture::documentPath(documents[0]), false);
        loops.add(fixture::documentPath(documents[1]), true);
        loops.show();
        return QApplication::exec();
    }
    QMainWindow window;
    window.setWindowTitle("Fixture Player");
    QMenu* app = window.menuBar()->addMenu("Fixture Player");
    app->addAction("About Fixture Player", [] { fixture::say("about"); });
    app->addAction("Quit Fixture Player", [] { QApplication::quit(); });
    QMenu* playback = window.menuBar()->addMenu("Playback");
    playback->addAction("Play", [] { state->play(); });
    playback->addAction("Next", [] { state->step(1); });
    playback->addAction("Previous", [] { state->step(-1); });
    playback->addAction("Volume Up", [] { state->setLevel(state->level + 10); });
    playback->addAction("Volume Down", [] { state->setLevel(state->level - 10); });
    window.setCentralWidget(new QLabel("Fixture Player"));
    window.resize(360, 200);
    fixture::showAndAnnounce(&window);
    if (action == "play") {
        player.play();
    } else if (action == "next" || action == "previous") {
        player.step(action == "next" ? 1 : -1);
    } else if (action == "recently-played") {
        showRecentlyPlayed();
    }
    return QApplication::exec();
}

#include "Player.moc"
