/*
 * Works the window's own Qt widgets directly, so what listens to their signals runs as it would
 * for a person, except where a step is meant to stay quiet.
 */
#include "Probes/Seam/CustomizeItemWindowDriving.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Editors/CustomizeItemWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace vorlane::CustomizeItemWindowDriving {

void enterName(CustomizeItemInspectorController& inspector, const std::string& text) {
    platform::assertMainThread("CustomizeItemWindowDriving.enterName");
    QLineEdit& field = inspector.nameField();
    field.setText(QString::fromStdString(text));
    // QLineEdit does not send editingFinished for a setText call, so it is emitted by hand, after
    // the text is in place for listeners to read.
    Q_EMIT field.editingFinished();
}

void switchOnQuietly(ColorRow& row) {
    platform::assertMainThread("CustomizeItemWindowDriving.switchOnQuietly");
    // setChecked sends no click, so the box's own action stays unsent.
    row.toggle().setChecked(true);
    // With no click sent, a click handler cannot enable the well, so it is done here.
    row.well().setEnabled(true);
}

void closeWindow(CustomizeItemInspectorController& inspector) {
    platform::assertMainThread("CustomizeItemWindowDriving.closeWindow");
    inspector.window().close();
}

} // namespace vorlane::CustomizeItemWindowDriving
