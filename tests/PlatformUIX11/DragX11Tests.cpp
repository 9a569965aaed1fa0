// Drags over XDND on a real X server: between our own panels, and to and from another program
// (tests/PlatformUIX11/DropPeer.cpp). xdotool holds the button and moves the pointer as a user
// would; the test waits for what arrives, bounded by a time limit.
#include "Platform/UI/Drags.h"
#include "Platform/UI/Panel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    unsigned draggingUpdated(const DraggingInfo&) override { return dragop::move; }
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

// xdotool in the background: the drag's own loop runs here meanwhile.
std::unique_ptr<QProcess> pointer(const QStringList& steps) {
    auto process = std::make_unique<QProcess>();
    process->start("xdotool", steps);
    return process;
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
        if (driver) {
            driver->waitForFinished(5000);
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
    std::unique_ptr<Panel> showPanel(Rect frame) {
        auto panel = std::make_unique<Panel>(PanelStyle{}, frame);
        panel->orderFront();
        return panel;
    }

    std::unique_ptr<QProcess> peer;
    std::unique_ptr<QProcess> driver;
    QString output;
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
    driver = pointer({"mousemove", "30",    "770",     "mousedown", "1",         "mousemove",
                      "40",        "770",   "sleep",   "0.3",       "mousemove", "600",
                      "400",       "sleep", "0.3",     "mousemove", "610",       "400",
                      "sleep",     "0.3",   "mouseup", "1"});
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
    left->contentView()->addSubview(view);
    right->contentView()->addSubview(target);
    left->display();
    right->display();
    driver = pointer({"mousemove", "30",    "770",     "mousedown", "1",         "mousemove",
                      "40",        "770",   "sleep",   "0.3",       "mousemove", "480",
                      "770",       "sleep", "0.3",     "mousemove", "490",       "770",
                      "sleep",     "0.3",   "mouseup", "1"});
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
    panel->contentView()->addSubview(target);
    panel->display();
    driver = pointer(
        {"mousemove", "600", "400", "mousedown", "1",   "mousemove", "610", "400", "sleep", "0.3",
         "mousemove", "50",  "770", "sleep",     "0.3", "mousemove", "60",  "770", "sleep", "0.3",
         "mousemove", "650", "420", "sleep",     "0.3", "mouseup",   "1"});
    ASSERT_TRUE(runUntil([&] { return peerOutput().contains("dragged "); }))
        << output.toStdString();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"entered", "exited", "ended"}));
    EXPECT_FALSE(panel->dropRouter().activeSequence()) << "no session is left for the next drag";
}

} // namespace
} // namespace vorlane::platform
