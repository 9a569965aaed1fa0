// The settings window's search as the seam works it for a check: a query typed into the sidebar's
// field, a result row clicked, a key pressed in the field or in the result list (each handed to
// the widget through the application's event dispatch, as a key reaches it), and what the search
// shows afterwards: the field's text, the results and which is selected, which of the two lists
// shows, the entry selected in the outline, where the keyboard focus is, how far the page is
// scrolled, and the control of a row. The window need not show: its tree is laid out as showing
// would lay it out. Main thread only.
#pragma once

#include "Hosting/Settings/SettingsHostModel.h"
#include "Hosting/Settings/SettingsSearchIndex.h"
#include "Platform/Geometry/Color.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

// One row of a sidebar's search results as drawn: the texts of its two lines, where its text runs
// in the sidebar's coordinates (the left edge of the two lines, and that edge plus the wider
// line's text), whether either line is too narrow for its text, and the sidebar's colors along
// the row's middle line, one a point from the left, drawn with no row selected and with this row
// selected alone (the row scrolled into view first).
struct ResultRowDrawing {
    std::string controlLabel;
    std::string pathLabel;
    double contentMinX = 0;
    double contentMaxX = 0;
    bool truncated = false;
    std::vector<platform::SRGBColor> unselectedLine;
    std::vector<platform::SRGBColor> selectedLine;
};
// A sidebar over `model` framed at its fitting width and `height` points, never shown, searched
// for `query` (the search run, the field left as it is), each result row drawn in order and lent
// to `read`; the rows a picture could not be made of are left out. The sidebar's picture with the
// row `selectedRow` selected (the last drawn one when that is no row) goes to `picture` when given.
void drawResultRows(std::shared_ptr<const SettingsHostModel> model, const std::string& query,
                    int height, const std::function<void(const ResultRowDrawing&)>& read,
                    long long selectedRow,
                    const std::function<void(std::vector<std::uint8_t> png)>& picture);

} // namespace SettingsSearchWorking

} // namespace vorlane
