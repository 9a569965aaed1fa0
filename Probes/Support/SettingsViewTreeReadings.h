// The settings window's widgets as a self-check walks and measures them: which widget is a button
// and what it says, which is a text field, the widgets directly inside another, where a widget
// lies in its parent, and how a wrapping label's text fits the room it was given.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vorlane::SettingsViewTreeReadings {

// A button's title (a push button, check box or any other clickable button); none for a widget
// that is no button.
std::optional<std::string> buttonTitle(const QWidget* widget);
// A label or an editable text field.
bool isTextField(const QWidget* widget);
// The widgets whose parent is this one, in the order they were added to it.
std::vector<const QWidget*> subviews(const QWidget* widget);
// The parent widget; none for a top-level widget.
const QWidget* superview(const QWidget* widget);

// Where a widget lies in its parent, in the toolkit's coordinates (origin top left, y down).
struct ToolkitFrame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const ToolkitFrame&) const = default;
};
ToolkitFrame frameOf(const QWidget* widget);

// A text field as laid out now.
struct TextFieldMeasure {
    // The width its text wraps within; 0 for a field that does not wrap or was given no bound.
    double preferredMaxLayoutWidth = 0;
    // The height its text needs at its present width, however high it may grow.
    double neededHeightAtRealWidth = 0;
    ToolkitFrame frame;
    std::string text;
};
// None for a widget that is no text field.
std::optional<TextFieldMeasure> measureTextField(const QWidget* widget);

} // namespace vorlane::SettingsViewTreeReadings
