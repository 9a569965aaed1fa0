// Drags over XDND on a real X server: between our own panels, and to and from another program
// (tests/PlatformUIX11/DropPeer.cpp). xdotool holds the button and moves the pointer as a user
// would, one step at a time: each step waits until what the last one caused has been seen, and
// the test waits for what arrives, every wait bounded by a time limit.
#include "Platform/UI/Drags.h"
#include "Platform/UI/Panel.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace vorlane::platform {
namespace {

class RecordingSource : public DragSource {
public:
    std::vector<unsigned> ended;
    unsigned sourceOperationMask(DraggingContext context) override {
        return context == DraggingContext::withinApplication ? dragop::copy | dragop::move
                                                             : dragop::copy | dragop::move;
    }
    void draggingSessionEnded(Point, unsigned operation) override { ended.push_back(operation); }
};

// Starts a drag of its item when the pressed mouse moves.
class DraggableView : public View {
public:
    DraggableView(Rect frame, PasteboardItem item) : View(frame), item(std::move(item)) {
        layer()->setBackgroundColor(SRGBColor{0, 0, 1, 1});
    }
    PasteboardItem item;
    std::shared_ptr<RecordingSource> source = std::make_shared<RecordingSource>();
    bool started = false;
    void mouseDragged(const MouseEvent&) override {
        if (!started) {
            started = true;
            DragController::shared().beginDraggingSession(shared_from_this(), item, source,
                                                          std::nullopt);
        }
    }
};

class Destination : public View {
public:
    explicit Destination(Rect frame) : View(frame) {
        layer()->setBackgroundColor(SRGBColor{0, 1, 0, 1});
        registerForDraggedTypes({kBarItemRefType, kFileURLType});
    }
    std::vector<std::string> calls;
    std::vector<DraggingInfo> performed;
    unsigned draggingEntered(const DraggingInfo&) override {
        calls.push_back("entered");
        return dragop::move;
    }
    int updates = 0;
    unsigned draggingUpdated(const DraggingInfo&) override {
        ++updates;
        return dragop::move;
    }
    void draggingExited(const DraggingInfo*) override { calls.push_back("exited"); }
    bool performDragOperation(const DraggingInfo& info) override {
        calls.push_back("perform");
        performed.push_back(info);
        return true;
    }
    void draggingEnded(const DraggingInfo&) override { calls.push_back("ended"); }
};

bool runUntil(const std::function<bool()>& done, int milliseconds = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Moves the pointer and the button through xdotool, one step at a time, each once its condition
// holds: a live drag of ours runs Qt's own loop inside the view's mouse handler, so the steps run
// from a timer, which that loop serves too. A condition that does not hold within the limit, or an
// xdotool that fails, stops the script with a message and lets go of the button, so that a drag
// that is under way ends.
class PointerScript {
public:
    struct Step {
        std::string awaited; // what the condition waits for, for the message
        std::function<bool()> ready;
        QStringList xdotool;
    };

    // Told just before each step is sent.
    std::function<void()> beforeStep;

    explicit PointerScript(std::vector<Step> steps, int limitMilliseconds = 5000)
        : steps_(std::move(steps)), limit_(limitMilliseconds) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        clock_.start();
        timer_.start(10);
        tick();
    }
    bool finished() const { return finished_; }
    // Stops the script where it stands, as a failure.
    void abandon(std::string message) {
        if (!finished_) {
            fail(std::move(message));
        }
    }
    const std::string& failure() const { return failure_; }

private:
    void tick() {
        if (finished_) {
            return;
        }
        if (running_) {
            if (running_->state() != QProcess::NotRunning) {
                return;
            }
            const bool ok =
                running_->exitStatus() == QProcess::NormalExit && running_->exitCode() == 0;
            const QString args = running_->arguments().join(' ');
            running_.reset();
            if (!ok) {
                fail("xdotool " + args.toStdString() + " failed");
                return;
            }
            ++next_;
            clock_.restart();
        }
        if (next_ == steps_.size()) {
            finish();
            return;
        }
        const Step& step = steps_[next_];
        if (step.ready && !step.ready()) {
            if (clock_.elapsed() > limit_) {
                fail("waited " + std::to_string(limit_) + " ms for " + step.awaited +
                     " before xdotool " + step.xdotool.join(' ').toStdString());
            }
            return;
        }
        if (beforeStep) {
            beforeStep();
        }
        running_ = std::make_unique<QProcess>();
        running_->start("xdotool", step.xdotool);
    }
    void fail(std::string message) {
        failure_ = std::move(message);
        if (running_) {
            running_->kill();
            running_->waitForFinished(1000);
        }
        // Lets go of the button, so that a drag under way ends and its loop returns.
        QProcess::execute("xdotool", {"mouseup", "1"});
        finish();
    }
    void finish() {
        finished_ = true;
        timer_.stop();
    }

    std::vector<Step> steps_;
    int limit_;
    std::size_t next_ = 0;
    std::unique_ptr<QProcess> running_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool finished_ = false;
    std::string failure_;
};

// Counts the XDND answers to our drag's positions that other programs send us, taking the drop:
// Qt handles them in the same turn of its loop, before the pointer script next looks.
class StatusCounter : public QAbstractNativeEventFilter {
public:
    int accepted = 0;
    StatusCounter() {
        auto* connection =
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const char name[] = "XdndStatus";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (reply) {
            status_ = reply->atom;
            std::free(reply);
        }
        qGuiApp->installNativeEventFilter(this);
    }
    ~StatusCounter() override { qGuiApp->removeNativeEventFilter(this); }
    StatusCounter(const StatusCounter&) = delete;
    StatusCounter& operator=(const StatusCounter&) = delete;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (status_ != XCB_ATOM_NONE && client->type == status_ &&
                (client->data.data32[1] & 1u)) {
                ++accepted;
            }
        }
        return false;
    }

private:
    xcb_atom_t status_ = XCB_ATOM_NONE;
};

// Whether the window manager has put the panel on screen: a press sent before then lands on
// whatever lies beneath, and no drag ever begins.
bool viewable(const Panel& panel) {
    auto* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection,
        xcb_get_window_attributes(connection, static_cast<xcb_window_t>(panel.windowNumber())),
        nullptr);
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

class DragX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        DragController::shared().setScripted(false);
    }
    void TearDown() override {
        if (peer) {
            peer->kill();
            peer->waitForFinished(5000);
        }
    }
    void startPeer(const char* mode, int x, int y, int w, int h) {
        peer = std::make_unique<QProcess>();
        peer->setProcessChannelMode(QProcess::SeparateChannels);
        peer->start(VORLANE_DROP_PEER, {mode, QString::number(x), QString::number(y),
                                        QString::number(w), QString::number(h)});
        ASSERT_TRUE(runUntil([&] { return peerOutput().contains("ready"); }))
            << "the peer never showed its window";
    }
    QString peerOutput() {
        output += QString::fromUtf8(peer->readAllStandardOutput());
        return output;
    }
    // Whether the peer has printed a line starting with this word since the last pointer step
    // was sent.
    bool peerSaidSinceStep(const QString& word) {
        const QStringList lines = peerOutput().mid(mark).split('\n');
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& line) { return line.startsWith(word); });
    }
    // Whether a drag of ours is under way: the session begins just before Qt's loop runs, and
    // the timer of the pointer script runs only in that loop from then on.
    bool ourDragBegun(const DraggableView& view) {
        return view.started && DragController::shared().isDragging();
    }
    // Whether another program has answered a position of our drag, taking it, since the last
    // pointer step was sent: Qt cancels a drop released before that answer has come.
    bool answeredSinceStep() const { return statuses.accepted > statusMark; }
    // Whether the destination has seen the drag move since the last pointer step was sent.
    bool movedSinceStep() const { return destination && destination->updates > updatesMark; }
    // Runs a pointer script to its end; false (with the reason) when a step never came about.
    ::testing::AssertionResult drive(std::vector<PointerScript::Step> steps) {
        script = std::make_unique<PointerScript>(std::move(steps));
        script->beforeStep = [this] {
            mark = peer ? peerOutput().size() : 0;
            statusMark = statuses.accepted;
            updatesMark = destination ? destination->updates : 0;
        };
        script->start();
        if (!runUntil([&] { return script->finished(); }, 60000)) {
            script->abandon("the pointer script never ended");
        }
        if (!script->failure().empty()) {
            return ::testing::AssertionFailure()
                   << script->failure() << "; the peer said: " << output.toStdString();
        }
        return ::testing::AssertionSuccess();
    }
    std::unique_ptr<Panel> showPanel(Rect frame) {
        auto panel = std::make_unique<Panel>(PanelStyle{}, frame);
        panel->orderFront();
        return panel;
    }

    std::unique_ptr<QProcess> peer;
    std::unique_ptr<PointerScript> script;
    QString output;
    qsizetype mark = 0;
    StatusCounter statuses;
    int statusMark = 0;
    Destination* destination = nullptr; // the one whose moves the steps wait for
    int updatesMark = 0;
};

// The screen is 1280 by 800: a panel at y 0 (bottom-left) spans toolkit rows 740 to 800.
TEST_F(DragX11Test, AFileDraggedToAnotherProgramArrivesAsAUriListCopyNeverAMove) {
    startPeer("target", 500, 300, 300, 200);
    PasteboardItem item;
    item.setString(kBarItemRefType, R"({"id":"notes"})");
    item.fileURLs.push_back("file:///tmp/notes.txt");
    auto panel = showPanel({{0, 0}, {200, 60}});
    auto view = std::make_shared<DraggableView>(Rect{{0, 0}, {60, 60}}, item);
    panel->contentView()->addSubview(view);
    panel->display();
    const auto driven = drive({
        {"the panel to show", [&] { return viewable(*panel); }, {"mousemove", "30", "770"}},
        {"", nullptr, {"mousedown", "1"}},
        {"", nullptr, {"mousemove", "40", "770"}},
        {"our drag to begin", [&] { return ourDragBegun(*view); }, {"mousemove", "600", "400"}},
        {"the peer to see the drag enter and answer",
         [&] { return peerSaidSinceStep("enter") && answeredSinceStep(); },
         {"mousemove", "610", "400"}},
        {"the peer to see the drag move and answer",
         [&] { return peerSaidSinceStep("move") && answeredSinceStep(); },
         {"mouseup", "1"}},
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(runUntil([&] { return peerOutput().contains("drop "); })) << output.toStdString();
    ASSERT_TRUE(runUntil([&] { return !view->source->ended.empty(); }));
    const std::string line = output.toStdString();
    EXPECT_NE(line.find("offered=copy "), std::string::npos) << line;
    EXPECT_NE(line.find("took=copy "), std::string::npos) << line;
    EXPECT_NE(line.find("text/uri-list"), std::string::npos) << line;
    EXPECT_NE(line.find(R"(ref={"id":"notes"})"), std::string::npos) << line;
    EXPECT_NE(line.find("uris=file:///tmp/notes.txt"), std::string::npos) << line;
    EXPECT_EQ(view->source->ended, (std::vector<unsigned>{dragop::copy}));
}

TEST_F(DragX11Test, ABarItemDraggedBetweenTwoOfOurPanelsCarriesItsBytesAndMoves) {
    PasteboardItem item;
    item.setString(kBarItemRefType, R"({"identity":"app.editor","sourceID":"pins"})");
    auto left = showPanel({{0, 0}, {200, 60}});
    auto right = showPanel({{400, 0}, {200, 60}});
    auto view = std::make_shared<DraggableView>(Rect{{0, 0}, {60, 60}}, item);
    auto target = std::make_shared<Destination>(Rect{{0, 0}, {200, 60}});
    destination = target.get();
    left->contentView()->addSubview(view);
    right->contentView()->addSubview(target);
    left->display();
    right->display();
    const auto driven = drive({
        {"the panels to show",
         [&] { return viewable(*left) && viewable(*right); },
         {"mousemove", "30", "770"}},
        {"", nullptr, {"mousedown", "1"}},
        {"", nullptr, {"mousemove", "40", "770"}},
        {"our drag to begin", [&] { return ourDragBegun(*view); }, {"mousemove", "480", "770"}},
        // Our own windows answer within the same turn that tells them of the drag.
        {"the other panel to see the drag enter",
         [&] { return std::count(target->calls.begin(), target->calls.end(), "entered") == 1; },
         {"mousemove", "490", "770"}},
        {"the other panel to see the drag move",
         [&] { return movedSinceStep(); },
         {"mouseup", "1"}},
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(runUntil([&] { return !view->source->ended.empty(); }));
    ASSERT_EQ(target->performed.size(), 1u);
    EXPECT_EQ(target->performed[0].item.dataForType(kBarItemRefType),
              item.dataForType(kBarItemRefType));
    EXPECT_TRUE(target->performed[0].fromThisApplication);
    EXPECT_EQ(view->source->ended, (std::vector<unsigned>{dragop::move}));
    EXPECT_EQ(target->calls.back(), "ended");
}

TEST_F(DragX11Test, AnotherProgramsDragThatLeavesOurPanelEndsThere) {
    startPeer("source", 500, 300, 300, 200);
    auto panel = showPanel({{0, 0}, {200, 60}});
    auto target = std::make_shared<Destination>(Rect{{0, 0}, {200, 60}});
    destination = target.get();
    panel->contentView()->addSubview(target);
    panel->display();
    const auto driven = drive({
        {"the panel to show", [&] { return viewable(*panel); }, {"mousemove", "600", "400"}},
        {"", nullptr, {"mousedown", "1"}},
        {"the peer's drag to begin",
         [&] { return peerSaidSinceStep("dragging"); },
         {"mousemove", "610", "400"}},
        {"the peer to see its drag over its own window",
         [&] { return peerSaidSinceStep("enter") || peerSaidSinceStep("move"); },
         {"mousemove", "50", "770"}},
        {"our panel to see the drag enter",
         [&] { return std::count(target->calls.begin(), target->calls.end(), "entered") == 1; },
         {"mousemove", "60", "770"}},
        {"our panel to see the drag move",
         [&] { return movedSinceStep(); },
         {"mousemove", "650", "420"}},
        {"our panel to see the drag leave and the peer to see it come back",
         [&] {
             return std::count(target->calls.begin(), target->calls.end(), "exited") == 1 &&
                    peerSaidSinceStep("enter");
         },
         {"mouseup", "1"}},
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(runUntil([&] { return peerOutput().contains("dragged "); }))
        << output.toStdString();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"entered", "exited", "ended"}));
    EXPECT_FALSE(panel->dropRouter().activeSequence()) << "no session is left for the next drag";
}

} // namespace
} // namespace vorlane::platform
