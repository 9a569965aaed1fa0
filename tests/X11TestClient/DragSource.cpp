// A small program that starts a drag when pressed, standing in for a file manager or an editor
// in the end-to-end drag tests. It shows one window and prints "ready X Y W H" (its place on the
// screen) once the window is shown; each press starts a drag of what it was given (with
// --one-at-a-time, of the next file alone, in turn), and after the drag it prints "dropped copy",
// "dropped move", "dropped link" or "dropped none".
//
//   X11DragSource [--title T] [--one-at-a-time] (--file PATH)... | --text TEXT
//
// Files travel as their file URLs ("text/uri-list"), text as "text/plain"; the drag offers a copy
// and a move, as a file manager does.
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class SourceWindow final : public QRasterWindow {
public:
    SourceWindow(std::vector<std::string> files, std::string text, bool oneAtATime)
        : files_(std::move(files)), text_(std::move(text)), oneAtATime_(oneAtATime) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), QColor(40, 160, 80));
    }

    void exposeEvent(QExposeEvent* event) override {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !announced_) {
            announced_ = true;
            // The window manager may still move the window right after mapping it; the place is
            // read once the events of the mapping are through.
            // Windows of the programs a test started before may cover it; it stands in front.
            raise();
            requestActivate();
            QTimer::singleShot(100, this, [this] {
                const QPoint at = mapToGlobal(QPoint(0, 0));
                std::printf("ready %d %d %d %d\n", at.x(), at.y(), width(), height());
                std::fflush(stdout);
            });
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        auto* data = new QMimeData;
        if (!files_.empty()) {
            QList<QUrl> urls;
            if (oneAtATime_) {
                urls.push_back(QUrl::fromLocalFile(QString::fromStdString(files_[next_])));
                next_ = (next_ + 1) % files_.size();
            } else {
                for (const auto& file : files_) {
                    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
                }
            }
            data->setUrls(urls);
        } else {
            data->setText(QString::fromStdString(text_));
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        const char* name = action == Qt::CopyAction   ? "copy"
                           : action == Qt::MoveAction ? "move"
                           : action == Qt::LinkAction ? "link"
                                                      : "none";
        std::printf("dropped %s\n", name);
        std::fflush(stdout);
    }

private:
    std::vector<std::string> files_;
    std::string text_;
    bool oneAtATime_ = false;
    std::size_t next_ = 0;
    bool announced_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    std::string title = "Drag source";
    std::vector<std::string> files;
    std::string text;
    bool oneAtATime = false;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--title" && hasValue) {
            title = argv[++index];
        } else if (argument == "--file" && hasValue) {
            files.emplace_back(argv[++index]);
        } else if (argument == "--one-at-a-time") {
            oneAtATime = true;
        } else if (argument == "--text" && hasValue) {
            text = argv[++index];
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", argument.c_str());
            return 2;
        }
    }
    if (files.empty() == text.empty()) {
        std::fprintf(stderr, "give either --file PATH... or --text TEXT\n");
        return 2;
    }
    SourceWindow window(std::move(files), std::move(text), oneAtATime);
    window.setTitle(QString::fromStdString(title));
    window.resize(160, 120);
    // Away from the top left, where the window manager puts the windows started before it.
    window.setPosition(1000, 240);
    window.show();
    return application.exec();
}
