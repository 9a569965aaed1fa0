#include "Vorlane/SettingsWindow/PendingResizes.h"

#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QWidget>

namespace vorlane {

void deliverPendingResizes(QWidget& widget) {
    if (widget.testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(widget.size(), QSize());
        QCoreApplication::sendEvent(&widget, &resize);
        widget.setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    if (QLayout* layout = widget.layout()) {
        layout->activate();
    }
    for (QObject* child : widget.children()) {
        if (auto* view = qobject_cast<QWidget*>(child)) {
            deliverPendingResizes(*view);
        }
    }
}

} // namespace vorlane
