// The settings window's widgets as a self-check walks and measures them.
#include "Probes/Support/SettingsViewTreeReadings.h"

#include "Platform/Scheduling/MainThread.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace vorlane::SettingsViewTreeReadings {

std::optional<std::string> buttonTitle(const QWidget* widget) {
    platform::assertMainThread("SettingsViewTreeReadings.buttonTitle");
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text().toStdString();
    }
    return std::nullopt;
}

bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr;
}

std::vector<const QWidget*> subviews(const QWidget* widget) {
    platform::assertMainThread("SettingsViewTreeReadings.subviews");
    std::vector<const QWidget*> found;
    if (!widget) {
        return found;
    }
    for (const QObject* child : widget->children()) {
        if (const auto* view = qobject_cast<const QWidget*>(child)) {
            found.push_back(view);
        }
    }
    return found;
}

const QWidget* superview(const QWidget* widget) {
    return widget ? widget->parentWidget() : nullptr;
}

ToolkitFrame frameOf(const QWidget* widget) {
    if (!widget) {
        return {};
    }
    const QRect frame = widget->geometry();
    return {double(frame.x()), double(frame.y()), double(frame.width()), double(frame.height())};
}

std::optional<TextFieldMeasure> measureTextField(const QWidget* widget) {
    platform::assertMainThread("SettingsViewTreeReadings.measureTextField");
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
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
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        TextFieldMeasure measure;
        measure.neededHeightAtRealWidth = field->sizeHint().height();
        measure.frame = frameOf(field);
        measure.text = field->text().toStdString();
        return measure;
    }
    return std::nullopt;
}

} // namespace vorlane::SettingsViewTreeReadings
