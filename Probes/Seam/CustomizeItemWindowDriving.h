// The Customize Item window as a self-check works it without showing it: typing a name and
// ending its editing as leaving the field would, turning a colour row's box on without its
// action, and closing the window as its close button would. Main thread only.
#pragma once

#include <string>

namespace vorlane {

class ColorRow;
class CustomizeItemInspectorController;

namespace CustomizeItemWindowDriving {

// Sets the name field's text, then ends its editing (the field's own end-of-editing signal, so
// whatever listens to it runs).
void enterName(CustomizeItemInspectorController& inspector, const std::string& text);

// The row's box on, its well enabled, with no action sent and nothing committed.
void switchOnQuietly(ColorRow& row);

// Closes the window as its close button would (the window's close call runs).
void closeWindow(CustomizeItemInspectorController& inspector);

} // namespace CustomizeItemWindowDriving

} // namespace vorlane
