// The settings window's widgets as a self-check walks and measures them.
#include "Probes/Support/SettingsViewTreeReadings.h"

#include "Platform/Scheduling/MainThread.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QWidget>

namespace vorlane::SettingsViewTreeReadings {

namespace {

// A widget that never showed keeps the resize it was given pending, and its layout (or a scroll
// area's sizing of its document) waits for it; this delivers it, parents first, as showing would.
void deliverPendingResizes(QWidget* widget) {
    if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resize);
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    if (QLayout* layout = widget->layout()) {
        layout->activate();
    }
    for (QWidget* child : subviews(widget)) {
        deliverPendingResizes(child);
    }
}

} // namespace

void layOutSubtree(QWidget* widget) {
    platform::assertMainThread("SettingsViewTreeReadings.layOutSubtree");
    if (!widget) {
        return;
    }
    deliverPendingResizes(widget);
    // A child laid out at its final size may ask its parents for another pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    deliverPendingResizes(widget);
}

std::optional<std::string> buttonTitle(QWidget* widget) {
    platform::assertMainThread("SettingsViewTreeReadings.buttonTitle");
    if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text().toStdString();
    }
    return std::nullopt;
}

bool isTextField(QWidget* widget) {
    return qobject_cast<QLabel*>(widget) != nullptr || qobject_cast<QLineEdit*>(widget) != nullptr;
}

std::vector<QWidget*> subviews(QWidget* widget) {
    platform::assertMainThread("SettingsViewTreeReadings.subviews");
    std::vector<QWidget*> found;
    if (!widget) {
        return found;
    }
    for (QObject* child : widget->children()) {
        if (auto* view = qobject_cast<QWidget*>(child)) {
            found.push_back(view);
        }
    }
    return found;
}

QWidget* superview(QWidget* widget) {
    return widget ? widget->parentWidget() : nullptr;
}

ToolkitFrame frameOf(QWidget* widget) {
    if (!widget) {
        return {};
    }
    const QRect frame = widget->geometry();
    return {double(frame.x()), double(frame.y()), double(frame.width()), double(frame.height())};
}

std::optional<TextFieldMeasure> measureTextField(QWidget* widget) {
    platform::assertMainThread("SettingsViewTreeReadings.measureTextField");
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        TextFieldMeasure measure;
        // A label wraps only when told to, and then within its maximum width when it has one.
        if (label->wordWrap() && label->maximumWidth() < QWIDGETSIZE_MAX) {
            measure.preferredMaxLayoutWidth = label->maximumWidth();
        }
        measure.neededHeightAtRealWidth =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        measure.frame = frameOf(label);
        measure.text = label->text().toStdString();
        return measure;
    }
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        TextFieldMeasure measure;
        measure.neededHeightAtRealWidth = field->sizeHint().height();
        measure.frame = frameOf(field);
        measure.text = field->text().toStdString();
        return measure;
    }
    return std::nullopt;
}

} // namespace vorlane::SettingsViewTreeReadings
