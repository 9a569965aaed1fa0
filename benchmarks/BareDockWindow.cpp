// The least a Qt bar can cost, to set the bar's own figures beside: one frameless window that
// stays on top, typed as a dock, along the bottom of the primary screen, filled with one color.
// It maps its window as soon as its application object is made and runs until a signal ends it.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>

namespace {

class DockWindow final : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), QColor(40, 40, 48));
    }
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    DockWindow window;
    // Qt's X11 window writes this type whenever it writes the window's type; 4 is its dock.
    window.setProperty("_q_xcb_wm_window_type", 4);
    window.setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QRect screen = application.primaryScreen()->geometry();
    window.setGeometry(screen.x(), screen.bottom() - 43, screen.width(), 44);
    window.show();
    return application.exec();
}
