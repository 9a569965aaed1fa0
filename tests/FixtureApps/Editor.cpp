// Fixture Editor: a multi-window text editor. Every launch is a process of its own; a document
// argument opens a window titled with the file's name and records it among the recent documents;
// File > New opens an untitled window. Started "modified", it declines every polite quit and
// close (as an editor with unsaved changes would), so only a forced end stops it. Its menus
// reach the accessibility bus like any Qt program's. It can publish a launcher-entry count.
#include "tests/FixtureApps/FixtureSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace {

constexpr const char* editorID = "app.vorlane.fixture.editor";
bool modified = false;
int untitledCount = 0;

class EditorWindow final : public QMainWindow {
public:
    explicit EditorWindow(const QString& title, const QString& text) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(title);
        auto* editor = new QPlainTextEdit(text, this);
        setCentralWidget(editor);
        QMenu* file = menuBar()->addMenu("File");
        file->addAction("New", [] { openUntitled(); });
        file->addAction("Close", [this] { close(); });
        file->addAction("Quit", [] { askToQuit(); });
        QMenu* window = menuBar()->addMenu("Window");
        window->addAction("Minimize", [this] { showMinimized(); });
        window->addAction("Enter Full Screen", [this] { showFullScreen(); });
        resize(560, 380);
    }

    static void openUntitled() {
        ++untitledCount;
        const QString title =
            untitledCount == 1 ? QString("Untitled") : QString("Untitled %1").arg(untitledCount);
        fixture::showAndAnnounce(new EditorWindow(title, {}));
    }

    static void askToQuit() {
        if (modified) {
            fixture::say("declined quit");
            return;
        }
        QApplication::quit();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (modified) {
            fixture::say("declined close " + windowTitle());
            event->ignore();
            return;
        }
        event->accept();
    }
};

void openDocument(const QString& argument) {
    const QString path = fixture::documentPath(argument);
    QFile file(path);
    QString text;
    if (file.open(QIODevice::ReadOnly)) {
        text = QString::fromUtf8(file.read(1 << 20));
    }
    fixture::showAndAnnounce(new EditorWindow(QFileInfo(path).fileName(), text));
    if (fixture::recordRecentDocument(path, "text/plain", editorID)) {
        fixture::say("recorded " + path);
    }
}

} // namespace

int main(int argc, char** argv) {
    fixture::prepare(editorID);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    modified = fixture::startedModified(arguments);
    fixture::onPoliteQuit([] { EditorWindow::askToQuit(); });
    fixture::publishBadgeCount(editorID);
    const QStringList documents = fixture::documentArguments(arguments);
    for (const auto& document : documents) {
        openDocument(document);
    }
    if (documents.isEmpty()) {
        EditorWindow::openUntitled();
    }
    return QApplication::exec();
}
