// A tool button that shows the keyboard focus with a ring of its own around its face, whatever
// the style draws, unless it is told to draw none; the ring's kind is readable, so a check can
// tell a control that will show where the keyboard is from one that never will.
#pragma once

class QToolButton;
class QWidget;

namespace vorlane {

// The raw values are the ones the focus criteria print and compare.
enum class FocusRingType : int { standard = 0, none = 1, exterior = 2 };

// A new button without a parent, drawing the standard ring while it has the keyboard focus.
QToolButton* makeFocusRingToolButton();

// The ring kind of a button made above; any other view draws the style's standard focus.
FocusRingType focusRingType(const QWidget& view);
// Changes the ring kind of a button made above and repaints it; other views are left alone.
void setFocusRingType(QWidget& view, FocusRingType type);
// Whether a button made above shows its ring now: it holds the keyboard focus and may draw one.
bool showsFocusRing(const QWidget& view);

} // namespace vorlane
