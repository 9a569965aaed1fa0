// Counting the toolkit's modal windows.
#include "Probes/Support/ModalWindowCensus.h"

#include <QApplication>
#include <QWidget>

namespace vorlane {

ModalCensus modalCensusNow() {
    ModalCensus census;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return census;
    }
    census.applicationModal = QApplication::activeModalWidget() != nullptr;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowModality() == Qt::WindowModal) {
            ++census.windowModal;
        }
    }
    return census;
}

} // namespace vorlane
