// Pointer presses as the window system hands them to one of the program's windows: the same path
// a person's click takes (a spontaneous event, so the toolkit moves the keyboard focus and opens
// context menus as it would for a real one), never an event sent straight to a view. And the
// readings a check of such a press needs: how many windows the program shows, which window is
// active, whether one is modal (and closing it, as its close button would), and what holds the
// keyboard focus.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/View.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorlane::platform {

// Presses (and, for a click, releases) `button` at `pointInWindow` (bottom-left, y up) of the
// program's window whose number is `windowNumber`; the event is delivered before the call
// returns. False, delivering nothing, when no window of the program has that number. Main
// thread only.
bool pressInWindow(std::uint64_t windowNumber, Point pointInWindow, MouseButton button);
bool clickInWindow(std::uint64_t windowNumber, Point pointInWindow, MouseButton button);

// Asks the window system to make the window active; false when no window has that number.
bool requestWindowActivation(std::uint64_t windowNumber);
// Whether the window system has made that window the active one.
bool isActiveWindow(std::uint64_t windowNumber);

// The program's top-level windows that are shown now (menus and popups included).
std::size_t shownWindowCount();
// Whether one of the program's windows is shown as modal, blocking input to the others.
bool hasModalWindow();
// Asks the modal window shown now to close, as the window manager's close button asks: a dialog
// takes it as its cancel and its modal loop ends. False, closing nothing, when no modal window is
// shown. Main thread only.
bool closeModalWindow();

// What holds the program's keyboard focus, as text: the toolkit's class name of the focus
// object, "nil" when nothing does.
std::string keyboardFocusDescription();

} // namespace vorlane::platform
