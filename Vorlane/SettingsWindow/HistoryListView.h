// The History page's list of retained versions, oldest on top: clicking a row shows that version
// live on the bar without keeping it, Apply keeps the previewed version and Cancel goes back to
// what was live before. What is previewed is always read back through the callbacks, so a
// preview started elsewhere (the window's header) shows here after a reload. A preview still
// open when the list goes is reverted: the list is torn down a turn after its page lets it go.
#pragma once

#include "Hosting/History/HistoryEntry.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QColor;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace vorlane {

// The planted fault: Apply commits the row last chosen in the list itself, not the version
// previewed now (which a step of the window's header may have moved).
inline constexpr std::string_view historyListApplyOwnRowFault =
    "history-list-apply-commits-own-row";

// The list lives inside its view: whoever takes the view owns both, and the list ends with it.
class HistoryListView final {
public:
    // A retained version is named by its identifier text.
    struct Controls {
        // The retained versions, oldest first.
        std::function<std::vector<HistoryEntry>()> entries;
        std::function<std::optional<std::string>()> runningBuild;
        // Names what an imported version loaded.
        std::function<std::vector<SharedConfigPart>()> shareableParts;
        // Shows the version live without keeping it; true when it was applied.
        std::function<bool(const std::string& id)> preview;
        // Keeps the version for good and ends the preview; true when it was applied.
        std::function<bool(const std::string& id)> commit;
        // Ends the preview and restores what was live before it.
        std::function<void()> revert;
        std::function<std::optional<std::string>()> currentPreviewID;
    };

    static constexpr int listWidth = 340;
    static constexpr int visibleRowCount = 8;
    static constexpr int rowSpacing = 4;
    // The list's height when it holds no view at all.
    static constexpr int emptyCap = 320;
    static constexpr const char* emptyText = "No retained versions yet.";
    static constexpr const char* applyTitle = "Apply";
    // The planted fault that leaves Apply bare while a version is previewed.
    static constexpr const char* bareApplyTitleFault = "history-list-apply-title-bare";
    // The planted fault of the teardown: a list that goes leaves its preview open.
    static constexpr std::string_view releaseKeepsPreviewFault =
        "history-list-release-keeps-preview";

    // A new list in a parentless view. Main thread.
    static HistoryListView& make(Controls controls);
    // The list a view is, or nullptr (also while the list goes).
    static HistoryListView* of(QWidget* view);
    ~HistoryListView();
    HistoryListView(const HistoryListView&) = delete;
    HistoryListView& operator=(const HistoryListView&) = delete;

    QWidget& view() const { return *view_; }

    // Rebuilds the rows from the callbacks; the program calls it after a preview change that did
    // not start here.
    void reloadRows();
    // Previews the row at that index, as a click on it does; nothing for an index past the rows.
    void previewRow(int index);
    // Whether the view at that index of the rows is a row drawn with the preview fill.
    bool isRowMarked(int index) const;

    // The one fill of a previewed row: the selection colour, faint.
    static const QColor& previewFill();

    // The views the rows stack holds: one per row, or the empty label alone.
    std::vector<QWidget*> rowViews() const;
    QScrollArea& scrollView() const { return *scrollView_; }
    QWidget& buttonRow() const { return *buttonRow_; }
    QPushButton& applyButton() const { return *applyButton_; }
    QPushButton& cancelButton() const { return *cancelButton_; }
    QLabel& emptyLabel() const { return *emptyLabel_; }

private:
    explicit HistoryListView(Controls controls);
    void build();
    void apply();
    void cancel();

    Controls controls_;
    QWidget* view_ = nullptr;
    QVBoxLayout* rowsStack_ = nullptr;
    QWidget* rowsContainer_ = nullptr;
    QScrollArea* scrollView_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QWidget* buttonRow_ = nullptr;
    // Set while the list goes: the revert it makes may ask for a reload.
    bool tearingDown_ = false;
    // The version last chosen in the list itself; read only by the planted fault.
    std::optional<std::string> chosenHere_;
};

} // namespace vorlane
