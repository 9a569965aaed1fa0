#include "Probes/Support/HistoryPageLayoutReadings.h"

#include "Platform/Scheduling/MainThread.h"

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

void release(QWidget* view) {
    platform::assertMainThread("HistoryPageLayoutReadings.release");
    delete view;
}

} // namespace vorlane::HistoryPageLayoutReadings
