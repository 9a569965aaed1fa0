#include "Vorlane/SettingsWindow/HistoryPageLayoutReadings.h"

#include "Platform/Scheduling/MainThread.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace vorlane::HistoryPageLayoutReadings {

ToolkitFrame fitAtOrigin(QWidget* view) {
    platform::assertMainThread("HistoryPageLayoutReadings.fitAtOrigin");
    if (!view) {
        return {};
    }
    view->ensurePolished();
    SettingsViewTreeReadings::layOutSubtree(view);
    view->setGeometry(0, 0, view->sizeHint().width(), view->sizeHint().height());
    SettingsViewTreeReadings::layOutSubtree(view);
    return SettingsViewTreeReadings::frameOf(view);
}

std::optional<ToolkitFrame> frameIn(QWidget* widget, QWidget* ancestor) {
    platform::assertMainThread("HistoryPageLayoutReadings.frameIn");
    if (!widget || !ancestor || !ancestor->isAncestorOf(widget)) {
        return std::nullopt;
    }
    const QPoint origin = widget->mapTo(ancestor, QPoint(0, 0));
    return ToolkitFrame{double(origin.x()), double(origin.y()), double(widget->width()),
                        double(widget->height())};
}

std::optional<std::vector<std::uint8_t>> viewImagePNG(QWidget* view) {
    platform::assertMainThread("HistoryPageLayoutReadings.viewImagePNG");
    if (!view || view->width() <= 0 || view->height() <= 0) {
        return std::nullopt;
    }
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Window));
    view->setPalette(palette);
    const QImage image = view->grab().toImage();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(encoded.begin(), encoded.end());
}

void release(QWidget* view) {
    platform::assertMainThread("HistoryPageLayoutReadings.release");
    delete view;
}

} // namespace vorlane::HistoryPageLayoutReadings
