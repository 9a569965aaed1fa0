// The settings window's search as the seam works it for a check: a query typed into the sidebar's
// field, a result row clicked, a key pressed in the field or in the result list (each handed to
// the widget through the application's event dispatch, as a key reaches it), and what the search
// shows afterwards: the field's text, the results and which is selected, which of the two lists
// shows, the entry selected in the outline, where the keyboard focus is, how far the page is
// scrolled, and the control of a row. The window need not show: its tree is laid out as showing
// would lay it out. Main thread only.
#pragma once

#include "Hosting/Settings/SettingsSearchIndex.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class SettingsSidebarController;

namespace SettingsSearchWorking {

// The window's whole tree laid out now, parents first, as showing it would.
void layOutWindow(const SettingsSidebarController& controller);

// Sets the field's text to `query` as typing it does; a text already there runs the search again.
void type(const SettingsSidebarController& controller, const std::string& query);

// Selects exactly that row of the result list and clicks it, a press and a release of the primary
// button at its middle handed to the list as a click on the row reaches it; false, clicking
// nothing, when the row does not exist or has no place in the list to be clicked at.
bool clickResult(const SettingsSidebarController& controller, std::size_t row);

enum class Key { down, returnKey, escape };
// A key press without modifiers delivered to the search field or to the result list.
void pressInField(const SettingsSidebarController& controller, Key key);
void pressInResults(const SettingsSidebarController& controller, Key key);

struct SearchState {
    std::string fieldText;
    std::vector<SettingsSearchResult> results;
    // The result list's current row; -1 when none.
    int selectedResult = -1;
    // Which of the sidebar's two lists shows in its place: the results, or the destination tree.
    bool resultsShown = false;
    bool outlineShown = false;
    std::optional<std::string> selectedEntryID;
    // Where the window's keyboard focus is (or will be, when it becomes active).
    bool focusOnResults = false;
    bool focusInField = false;
    // How far the page is scrolled down, in points.
    int pageScrollOffset = 0;
};
SearchState state(const SettingsSidebarController& controller);

struct ControlState {
    // Some of it lies in the part of the page the pane shows now.
    bool visible = false;
    // The window's focus is on it or on a widget inside it.
    bool focusInside = false;
    // It or a widget inside it takes the keyboard focus.
    bool takesFocus = false;
};
// None when the page shown rendered no control for that row.
std::optional<ControlState> control(const SettingsSidebarController& controller,
                                    const std::string& extensionID, const std::string& key);

} // namespace SettingsSearchWorking

} // namespace vorlane
