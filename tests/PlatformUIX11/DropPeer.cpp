// Another program on the test's X server, for drags that cross programs. "target": a window that
// takes one drop, asking for a move whenever it is offered, and prints what it was offered and
// what it got. "source": a window that starts a drag of a file (offering copy and move) when
// pressed. Both print "ready" once on screen; the window stands at x y width height (top left).
// Each step of a drag is told as it happens ("dragging" when its own drag begins, "enter" and
// "move" as a drag comes over the window), so that a test moves the pointer on only when the last
// move has been seen.
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QRasterWindow>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

QString actionsText(Qt::DropActions actions) {
    QStringList names;
    if (actions & Qt::CopyAction) {
        names << "copy";
    }
    if (actions & Qt::MoveAction) {
        names << "move";
    }
    if (actions & Qt::LinkAction) {
        names << "link";
    }
    return names.join(',');
}

void say(const QString& line) {
    std::fputs((line + '\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class Peer final : public QRasterWindow {
public:
    explicit Peer(bool source) : source_(source) {}

protected:
    void exposeEvent(QExposeEvent* event) override {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !announced_) {
            announced_ = true;
            say("ready");
        }
    }
    void paintEvent(QPaintEvent*) override {}

    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* move = static_cast<QDragMoveEvent*>(event);
            move->setDropAction(move->possibleActions() & Qt::MoveAction ? Qt::MoveAction
                                                                         : Qt::CopyAction);
            move->accept();
            say(event->type() == QEvent::DragEnter ? "enter" : "move");
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const Qt::DropAction wanted =
                drop->possibleActions() & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction;
            drop->setDropAction(wanted);
            drop->accept();
            QStringList urls;
            for (const QUrl& url : drop->mimeData()->urls()) {
                urls << url.toString();
            }
            say("drop offered=" + actionsText(drop->possibleActions()) +
                " took=" + actionsText(drop->dropAction()) +
                " formats=" + drop->mimeData()->formats().join(',') + " uris=" + urls.join(',') +
                " ref=" + QString::fromUtf8(drop->mimeData()->data("app.vorlane.bar-item-ref")));
            QTimer::singleShot(0, qApp, &QGuiApplication::quit);
            return true;
        }
        default:
            return QRasterWindow::event(event);
        }
    }

    void mousePressEvent(QMouseEvent*) override {
        if (!source_) {
            return;
        }
        auto* mime = new QMimeData;
        mime->setUrls({QUrl("file:///tmp/peer-file.txt")});
        auto* drag = new QDrag(this); // Qt deletes it when the drop is done
        drag->setMimeData(mime);
        say("dragging");
        const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        say("dragged result=" + actionsText(result));
        QTimer::singleShot(0, qApp, &QGuiApplication::quit);
    }

private:
    bool source_;
    bool announced_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 6) {
        return 2;
    }
    Peer peer(QString::fromUtf8(argv[1]) == "source");
    peer.setFlags(Qt::Window | Qt::FramelessWindowHint);
    peer.setGeometry(QString(argv[2]).toInt(), QString(argv[3]).toInt(), QString(argv[4]).toInt(),
                     QString(argv[5]).toInt());
    peer.show();
    // Never outlive a test that went wrong.
    QTimer::singleShot(30000, &app, &QGuiApplication::quit);
    return app.exec();
}
