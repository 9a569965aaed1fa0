// The History page's list as the inspection reads it and the driving port works it: the rows it
// shows and which of them is marked, its Apply's title and whether Apply takes clicks (by its own
// flags, or by the row of buttons that shows it), a click on Apply, the list laid out at its
// fitting size, its size and its buttons with their frames, and its picture; a list made by
// itself and held by its maker; and any other view of the page (the retention cap's) laid out
// as a window lays it out, drawn and ended.
#pragma once

#include "Vorlane/SettingsWindow/HistoryListView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vorlane::HistoryListReadings {

// The rows the list shows (none while it shows only its empty label), and for each whether it
// is marked as the one previewed.
int rowCount(const HistoryListView& list);
std::vector<bool> markedRows(const HistoryListView& list);

std::string applyTitle(const HistoryListView& list);
// Apply is enabled and not hidden itself, whatever its row of buttons shows.
bool applyTakesClicks(const HistoryListView& list);
// The row that holds Apply and Cancel is hidden (it is while nothing is previewed).
bool buttonRowHidden(const HistoryListView& list);
// Apply clicked as a press of the pointer clicks it, with no judgement of whether it could be.
void clickApply(const HistoryListView& list);

// Gives the list its fitting size at (0, 0) and lays it out.
void fitAtOrigin(const HistoryListView& list);
// The list as it is laid out now, over the window background colour, as PNG bytes; none when it
// has no area or nothing could be drawn or encoded.
std::optional<std::vector<std::uint8_t>> picturePNG(const HistoryListView& list);
// The list drawn at its fitting size at (0, 0), as above; it is given back the place and size it
// had (and laid out again) after the drawing.
std::optional<std::vector<std::uint8_t>> fittedPicturePNG(const HistoryListView& list);

// The view laid out at its fitting size at (0, 0), its whole tree laid out as a window lays it
// out before it draws (every pending resize delivered, every asked-for layout run).
void layOutWholeAtOrigin(QWidget& view);

// A parentless view laid out as above and drawn over the window background colour as PNG (none
// when nothing could be drawn), then ended with all it holds.
std::optional<std::vector<std::uint8_t>> fittedPictureEnding(QWidget* view);

// The list's view's size as it is laid out now, in points.
struct ViewSize {
    double width = 0;
    double height = 0;
};
ViewSize viewSize(const HistoryListView& list);

// A button under a view: its title and its frame in the view's coordinates (origin at the top
// left, y down).
struct ButtonPlace {
    std::string title;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const ButtonPlace&) const = default;
};
// Every button under the view, depth first: each subview in order, itself when it is a button,
// then the buttons inside it.
std::vector<ButtonPlace> buttonsUnder(const QWidget& view);

// A list made over the controls and held by whoever made it, standing where no window shows it:
// laid out at its fitting size, or left as made. The list ends with the hold (or at release()),
// and its own teardown then runs as when its page lets it go. Main thread.
class HeldList final {
public:
    HeldList(HistoryListView::Controls controls, bool fitted);
    ~HeldList();
    HeldList(const HeldList&) = delete;
    HeldList& operator=(const HeldList&) = delete;

    // Null once released.
    HistoryListView* list() const;
    void release();

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

} // namespace vorlane::HistoryListReadings
