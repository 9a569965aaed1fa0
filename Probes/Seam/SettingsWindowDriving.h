// The acts a check performs on a running bar's settings window, as a person uses it: opened,
// keyed and clicked, its step header, History list and search driven, its pages shown in turn,
// and the Customize Item window's fields. Main thread only; on a bar the program's makers did not
// make, each does nothing.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Seam/SettingsStepHeaderPairReadings.h"
#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BarController;
class SettingsSidebarController;

namespace HistoryListReadings {
class HeldList;
} // namespace HistoryListReadings

namespace driving {

// The open Customize Item window worked as the person works it: a name typed into its name
// field and the field left (its end of editing runs); its tint row's box switched on and a color
// chosen in the row's well; the window closed as its close button closes it. Each does nothing,
// answering false, while no such window is open; the tint answers false too when the well sends
// nothing.
bool enterCustomizeItemName(BarController& bar, const std::string& name);
bool chooseCustomizeItemTint(BarController& bar, const CodableColor& tint);
void closeCustomizeItemWindow(BarController& bar);

// What a step header a check makes by itself reaches where the window's reaches the bar: what
// the undo steps and the retained versions can do, read on every update, and the acts its
// buttons take.
using StepHeaderReach = SettingsStepActions;

// A rectangle of a picture in pixels, from its top-left corner.
using PixelFrame = SettingsStepHeaderPairReadings::PixelFrame;

// A step header drawn in a frame of a given size, one pixel a point: its pixels, the window
// background colour it was filled with (0xAARRGGBB), and where each step button lies.
using StepHeaderDrawing = SettingsStepHeaderPairReadings::HeaderDrawing;

// What a step header shows now: whether each step button takes clicks, and whether each of Apply
// and Cancel is hidden (its own flag, whatever a window shows).
struct StepHeaderReading {
    bool stepBackEnabled = false;
    bool stepForwardEnabled = false;
    bool applyHidden = true;
    bool cancelHidden = true;
    bool operator==(const StepHeaderReading&) const = default;
};

// Where the settings window a check opens stands: presented on the screen as the program
// presents its own (placed by the window manager, brought to the front), or shown with its
// top-left corner at `origin` in the window system's coordinates, neither raised nor activated.
struct SettingsWindowPlacement {
    bool presented = false;
    platform::Point origin;
};
// The settings window opened over the bar as the program opens its own for the bar's Settings
// command: made once for the bar (a later call shows the same window again) over the pages the
// bar's extensions declare and its settings, which its pages read and write through the bar,
// with the commands the bar declares; every other reach of the window answers as where no program
// serves it (nothing done, nothing read). Its step header steps the bar's undo steps and retained
// versions and follows the bar's undo history, the bar names its undo steps by the window's rows,
// and every key the window leaves untaken is offered to the bar's keymap. False, opening nothing,
// on a bar without a settings port.
bool openSettingsWindow(BarController& bar, SettingsWindowPlacement placement);
// A key press the program reads as `combo` handed to the bar's open settings window, typing
// `text`, as live input hands one over; false, sending nothing, while no window is open, before
// it has a native window, or when no key reads as the combination.
bool pressKeyInSettingsWindow(BarController& bar, const KeyCombo& combo,
                              const std::string& text = {});
// A button of the open settings window's step header clicked as a press of the pointer clicks it
// (a hidden or disabled one does nothing); false while no window is open.
enum class SettingsStepButton { back, forward, apply, cancel };
bool clickSettingsStepButton(BarController& bar, SettingsStepButton button);
// The way back of the open settings window's header taken as a press that reaches its button
// takes it, even while the button shows it unavailable (as a press reaching a button wrongly left
// enabled would); nothing while no window is open.
void takeSettingsStepBackRegardless(BarController& bar);
// The bar's settings window put away, neither closed nor let go, as the window manager hides a
// window; a later open shows it again. Nothing while none is open.
void hideSettingsWindow(BarController& bar);
// The bar's settings window closed and let go, as closing it ends it; nothing while none is open.
void closeSettingsWindow(BarController& bar);

// A step header made over `reach`, standing where no window shows it and held by the check:
// brought up to date as the window brings its own up to date after a change, read and drawn as
// values, and its buttons clicked as a press of the pointer clicks them (a disabled one does
// nothing). Main thread only.
class HeldStepHeader final {
public:
    explicit HeldStepHeader(StepHeaderReach reach);
    ~HeldStepHeader();
    HeldStepHeader(const HeldStepHeader&) = delete;
    HeldStepHeader& operator=(const HeldStepHeader&) = delete;

    void update();
    StepHeaderReading reading() const;
    // The header given the frame (0, 0, width, height) in points on the window's background
    // colour; none when the size is empty or nothing could be drawn.
    std::optional<StepHeaderDrawing> drawing(int width, int height) const;

    void clickStepBack();
    void clickStepForward();
    void clickApply();
    void clickCancel();

private:
    std::unique_ptr<SettingsStepHeaderControls> header_;
};

// The settings window opened over the bar as openSettingsWindow opens it, its History page's list
// reaching the bar's retained versions as the list of the program's own window reaches them: it
// lists the versions the bar keeps and the running build, previews, applies and leaves a version
// through the bar, offers the parts the window's pages share, and shows again, with the step
// header, each time the bar's preview changes, whatever changed it. A window already open over
// the bar is shown as it stands. False, opening nothing, on a bar without a settings port.
bool openSettingsWindowWithHistory(BarController& bar, SettingsWindowPlacement placement);
// The History page brought up in the bar's open settings window, as choosing it in the sidebar
// brings it up; false while no window is open or the window has no History page.
bool showSettingsHistoryPage(BarController& bar);
// A click on the row at `index` of the History list the open window shows, previewing its
// version; false, doing nothing, while the window shows no list or past its rows.
bool clickSettingsHistoryRow(BarController& bar, int index);
// A click on that list's Apply as a press of the pointer clicks it; false, doing nothing, while
// the window shows no list or its Apply does not take clicks (hidden or disabled itself).
bool clickSettingsHistoryApply(BarController& bar);

// What a History list a check makes by itself reaches where the window's list reaches the bar:
// the versions it lists, the running build, the shared parts, and preview, commit, revert and the
// version previewed now.
using HistoryListReach = HistoryListView::Controls;
// The reach of the program's own window's list over the bar, held weakly: once the bar is gone it
// lists nothing and previews, commits and reverts nothing.
HistoryListReach barHistoryListReach(BarController& bar);

// One button of a History list a check holds: its title, and its frame in the list's coordinates
// (origin at the top left, y down).
struct HistoryListButtonReading {
    std::string title;
    platform::Rect frame;
    bool operator==(const HistoryListButtonReading&) const = default;
};
// The list's size as it is laid out now, and its buttons depth first: each subview in order,
// itself when it is a button, then the buttons inside it.
struct HistoryListLayoutReading {
    platform::Size size;
    std::vector<HistoryListButtonReading> buttons;
    bool operator==(const HistoryListLayoutReading&) const = default;
};

// A History list made over `reach`, standing where no window shows it and held by the check: laid
// out at its fitting size or left as made, read as values, drawn, and worked as a person works it
// (a click on a row, a click on Apply). The list ends with the hold or at release(), running its
// own teardown as when its page lets it go, with whatever preview it holds. Main thread only.
class HeldHistoryList final {
public:
    enum class Layout { fitted, asMade };

    HeldHistoryList(HistoryListReach reach, Layout layout);
    ~HeldHistoryList();
    HeldHistoryList(const HeldHistoryList&) = delete;
    HeldHistoryList& operator=(const HeldHistoryList&) = delete;

    // The list is still held (not released).
    bool held() const;
    // The rows it shows now (0 while it shows only its empty label, or once released).
    int rowCount() const;
    // Its picture over the window background colour, as it is laid out now, as PNG; none once
    // released or when nothing could be drawn.
    std::optional<std::vector<std::uint8_t>> picturePNG() const;
    // The list laid out again at its fitting size at (0, 0), its whole tree laid out as a window
    // lays it out before it draws; nothing once released.
    void layOutAtFittingSize();
    // Empty once released.
    HistoryListLayoutReading layoutReading() const;
    // A click on the row at that index; nothing past the rows or once released.
    void clickRow(int index);
    // A click on Apply; false, doing nothing, once released or while its row of buttons is hidden.
    bool clickApply();
    void release();

private:
    std::unique_ptr<HistoryListReadings::HeldList> held_;
};

// The one settings window the program's shell opens for its Settings command, lent to the seam
// by the program's entry as the hooks beside the running bar start: `window` answers it, null
// before the command first opened it or once the shell is gone. The shell keeps holding it and
// the seam asks for it at each call, keeping nothing. While the driving port opened no window
// over the bar, each act and reading of the bar's settings window reaches this one.
using ProgramSettingsWindow = std::function<std::shared_ptr<SettingsSidebarController>()>;
void lendProgramSettingsWindow(BarController& bar, ProgramSettingsWindow window);
// The bar's settings window brought to the front holding the keyboard focus, the program made
// the active application, as a person bringing it forward makes it (a window manager may refuse;
// the inspection's settingsWindowFront tells); false, doing nothing, while no window is open.
bool bringSettingsWindowToFront(BarController& bar);

// The keyboard focus given inside the bar's settings window to a part of its sidebar, as a click
// into it gives it: its outline of pages, which takes no typed characters, or its search field;
// false while no window is open.
enum class SettingsSidebarPart { outline, searchField };
bool focusSettingsSidebar(BarController& bar, SettingsSidebarPart part);
// The bar's settings window's search field emptied as a person clearing it empties it (the
// search runs again for what it holds then); nothing while no window is open.
void clearSettingsSearch(BarController& bar);
// The record button of the recorder of the command's shortcut on the Shortcuts page of the bar's
// settings window clicked, the recorder reached as a person reaches it: the search for
// "shortcut", the command's result opened, then the control the page rendered for its row; false,
// clicking nothing, while no window is open or when the page renders no recorder for it.
bool clickShortcutRecorder(BarController& bar, const std::string& commandID);

// The bar's settings window's step header brought up to date as the window brings it up to date
// after a change; nothing while no window is open.
void updateSettingsStepHeader(BarController& bar);
// The keyboard focus given inside the bar's settings window to its way back, as the window gives
// it to a view (a press of Tab reaching it); whether the button took it, false while no window
// is open.
bool focusSettingsStepBack(BarController& bar);
// A key the program reads as `combo` pressed and released in the bar's settings window, typing
// `characters`, as live input hands both over (the release reaches the view the press went to
// unless the press moved the focus); false, sending nothing, while no window is open, before it
// has a native window, or when no key reads as the combination.
bool strokeKeyInSettingsWindow(BarController& bar, const KeyCombo& combo,
                               const std::string& characters);

// The destination `destinationID` shown in the bar's open settings window, as choosing its row
// in the sidebar shows it; false, showing nothing, while no window is open or when its model
// knows no such destination or renders none for it.
bool showSettingsDestination(BarController& bar, const std::string& destinationID);

} // namespace driving
namespace inspection {
class SearchedSettingsWindow;
} // namespace inspection
namespace driving {

// Acts on a settings window a check made (inspection::searchedSettingsWindow), each as a user's
// own act reaches the window, its tree laid out again after; nothing on an empty handle.
// The query typed into the sidebar's search field (a text already there searched again).
void typeSettingsSearch(const inspection::SearchedSettingsWindow& window, const std::string& query);
// The result at `index` opened, as opening it from the list opens it: its page selected in the
// sidebar and shown, the page brought to the result's control; nothing past the results.
void openSettingsSearchResult(const inspection::SearchedSettingsWindow& window, std::size_t index);
// That row of the result list selected alone and clicked at its middle with the primary button;
// false, clicking nothing, when there is no such row or it has no place in the list.
bool clickSettingsSearchResult(const inspection::SearchedSettingsWindow& window, std::size_t row);
// A key pressed without modifiers in the search field or in the result list.
enum class SettingsSearchKey { down, returnKey, escape };
void pressSettingsSearchFieldKey(const inspection::SearchedSettingsWindow& window,
                                 SettingsSearchKey key);
void pressSettingsSearchResultsKey(const inspection::SearchedSettingsWindow& window,
                                   SettingsSearchKey key);
// The page of that destination shown in the window's pane, as the window shows a page it is sent
// to (the sidebar's selection stays where it was); nothing when the model has no such page.
void showSettingsDestination(const inspection::SearchedSettingsWindow& window,
                             const std::string& destinationID);

// Shortcut capture controls of the settings window.
// The clear button of the recorder of the command's shortcut on the Shortcuts page of the bar's
// settings window clicked, the recorder reached as clickShortcutRecorder reaches it; false,
// clicking nothing, while no window is open or when the page renders no recorder for it.
bool clickShortcutClear(BarController& bar, const std::string& commandID);

// A searched settings window (inspection::searchedSettingsWindow) put on the screen as the
// program presents its settings window: its step header brought up to date, centred on its
// screen, shown, raised and made the active window, then raised and made active once more;
// nothing on an empty handle.
void presentSearchedSettingsWindow(const inspection::SearchedSettingsWindow& window);
// The result list scrolled so that the row shows, as the list scrolls to a row it is sent to;
// false, scrolling nothing, on an empty handle or past the results.
bool scrollSettingsSearchResultIntoView(const inspection::SearchedSettingsWindow& window,
                                        std::size_t row);
// The searched window closed as its close button closes it; the handle still holds it.
void closeSearchedSettingsWindow(const inspection::SearchedSettingsWindow& window);

// The shared-file explanation on the General page.
// The General page's explanation toggle, made as explainSharedFileControlChecked makes it over
// `defaults`, clicked once as a person clicks it; whether it shows checked afterwards, none,
// clicking nothing, when the page makes no checkbox for it.
std::optional<bool> clickExplainSharedFileControl(std::shared_ptr<platform::UserDefaults> defaults);

// The review-detail choice on the General page.
// The General page's "Start each review with" pop-up, made as the settings window makes it over
// `defaults` (it reads and writes the review-detail preference kept there), its entry at `index`
// chosen as a person picks it; the pop-up's entry titles in order. None, choosing nothing, when
// the page makes no pop-up for it; an index the pop-up lacks chooses nothing.
std::optional<std::vector<std::string>>
chooseImportReviewDetailEntry(std::shared_ptr<platform::UserDefaults> defaults, int index);

} // namespace driving

} // namespace vorlane
