// The control a settings page shows for a row of kind list: one table of rows, each with an
// optional checkbox, a title with an optional summary line under it, coloured tag chips, a
// secondary text and a row-menu button. A list may be reordered by dragging within its own table,
// may show an empty state in place of the table, and may carry a caption and one list-wide action
// button under it. On its own it shows at most eight rows; a page with room to spare below it
// gives it that room, up to the height of all its rows.
//
// The view never reads or writes settings itself: its rows come from the closures it is given and
// every change goes back through them, after which it shows the rows they answer. It refreshes
// only after its own writes; any other change shows when the page is rendered again, which the
// window does when the list no longer shows the rows it would read.
#pragma once

#include "Engine/Configuration/SettingsControls.h"
#include "Hosting/Settings/SettingsListRow.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QColor;
class QMimeData;
class QObject;
class QWidget;

namespace vorlane {

// One entry of a row's menu.
struct SettingsListMenuItem {
    std::string title;
    // Runs the entry; rows it answers replace the list's rows.
    std::function<std::optional<std::vector<SettingsListRow>>()> verb;
    bool separatorBefore = false;
    bool checked = false;
    bool isEnabled = true;
};

class SettingsListView {
public:
    // Where the rows come from and where the list's changes go.
    struct Controls {
        // The current rows, read afresh on every call.
        std::function<std::vector<SettingsListRow>()> rows;
        // Writes a new order of row ids and answers the rows as they now stand.
        std::function<std::vector<SettingsListRow>(const std::vector<std::string>& ids)> reorder;
        // Writes one row's checkbox; answered rows replace the list's, none leaves them.
        std::function<std::optional<std::vector<SettingsListRow>>(const std::string& rowID,
                                                                  bool isOn)>
            setToggle;
        // The entries of that row's menu, asked each time its cell is configured.
        std::function<std::vector<SettingsListMenuItem>(const std::string& rowID)> menuItems;
        // The list-wide action behind the action button; empty for none.
        std::function<void()> action;
    };

    static constexpr int minimumWidth = 340;
    static constexpr int maximumWidth = 560;
    static constexpr int minimumRowHeight = 24;
    static constexpr int maximumVisibleRows = 8;
    static constexpr int headerHeight = 20;
    // A row's summary wraps at this width (more where the page gives the list more), into two
    // lines at most.
    static constexpr int summaryWidth = 220;
    static constexpr const char* dragTypePrefix = "app.vorlane.settings-list.";
    static constexpr const char* columnIdentifier = "SettingsListColumn";
    static constexpr const char* cellIdentifier = "SettingsListCell";
    static constexpr const char* measuringCellIdentifier = "SettingsListMeasuringCell";

    // A new list of `descriptor`, its rows read once through `controls`. The view it shows is
    // parentless and owns the list: whoever takes the view takes the list with it.
    static SettingsListView& make(SettingsList descriptor, Controls controls);
    // The list a view made above shows, or nullptr for any other view.
    static SettingsListView* of(const QWidget* view);

    SettingsListView(const SettingsListView&) = delete;
    SettingsListView& operator=(const SettingsListView&) = delete;
    ~SettingsListView();

    QWidget& view() const;
    // The scrolling table the rows are drawn in.
    QWidget& tableView() const;
    // The cell of row `index`, or nullptr outside the rows.
    QWidget* cellView(int index) const;

    const SettingsList& descriptor() const { return descriptor_; }
    const std::string& dragType() const { return dragType_; }
    const std::vector<SettingsListRow>& rows() const { return rows_; }
    // Whether the rows shown are the rows its closures answer now (they are asked again).
    bool showsCurrentRows() const;
    int resolvedRowHeight() const { return resolvedRowHeight_; }
    // The fixed size the table's scroll view is given.
    int listWidth() const;
    int listHeight() const;
    // Its height on its own (at most eight rows), and the height more it could use to show every
    // row.
    int naturalListHeight() const { return naturalHeight_; }
    int roomToGrow() const { return std::max(0, fullHeight_ - naturalHeight_); }
    // Grows the list by `room` beyond its own height, up to the height of all its rows; 0 gives
    // it its own height again. It keeps the room through later rows.
    void giveRoom(int room);
    // The width the page has for the list: wider than the list's own, the list takes all of it
    // (past its maximum too) and its summaries wrap at what the rows gain; narrower, the list
    // keeps its own. 0 gives it its own width again. It keeps the width through later rows.
    void giveWidth(int width);
    // The width a row's summary wraps at now: the summary width and what the rows gained.
    int summaryWrapWidth() const { return summaryWrap_; }
    bool showsEmptyState() const;

    // The scroll view's height around content of height `contentHeight`, its header included.
    int frameHeight(int contentHeight) const;

    // The drag data of row `index`: its decimal index under `dragType`; nullptr when the list
    // does not reorder or the index is outside the rows.
    std::unique_ptr<QMimeData> pasteboardWriter(int index) const;
    // Whether a drag from `source` may drop here: only one from this very table of a list that
    // reorders.
    bool validateDrop(const QObject* source) const;
    // The drop of `data` into the gap before row `dropRow` (the row count for after the last):
    // writes the new order and shows what the write answers. False, with nothing written, for
    // data without this list's index, an unparsable or out-of-range index, or a drop onto the
    // dragged row's own place.
    bool acceptDrop(const QMimeData& data, long long dropRow);

    // The colour a chip of that tone is filled with (at alpha 0.15).
    static QColor chipColor(SettingsListTagTone tone);

private:
    class Root;
    struct Parts;

    SettingsListView(SettingsList descriptor, Controls controls);
    void buildLayout();
    void applyRows(std::vector<SettingsListRow> rows);
    // Gives the captions under the list the list's width and the height of their lines at it.
    void fitCaptions(int width);
    void configureCell(QWidget& cell, const SettingsListRow& row, bool measuring) const;
    void handleToggle(const std::string& rowID, bool isOn);
    void applyHeight();

    SettingsList descriptor_;
    Controls controls_;
    std::string dragType_;
    std::unique_ptr<Parts> parts_;
    std::vector<SettingsListRow> rows_;
    int resolvedRowHeight_ = minimumRowHeight;
    int width_ = minimumWidth;
    int naturalHeight_ = 0;
    int fullHeight_ = 0;
    int room_ = 0;
    int offeredWidth_ = 0;
    int summaryWrap_ = summaryWidth;
};

} // namespace vorlane
