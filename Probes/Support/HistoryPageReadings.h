// The History page's list as a self-check drives and reads it: a list held by the check (laid
// out at its fitting size, or left as made), a row previewed, Apply pressed as a click does, its
// rows counted, and the list let go with whatever preview it holds; and a picture of any view of
// the settings window.
#pragma once

#include "Vorlane/SettingsWindow/HistoryListView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace vorlane {

namespace HistoryPageReadings {

// A list the check owns; the list and its view end with the hold (or at release()), and the
// list's own teardown then runs as when its page lets it go. Main thread.
class HeldHistoryList final {
public:
    enum class Layout { fitted, asMade };

    HeldHistoryList(HistoryListView::Controls controls, Layout layout);
    ~HeldHistoryList();
    HeldHistoryList(const HeldHistoryList&) = delete;
    HeldHistoryList& operator=(const HeldHistoryList&) = delete;

    // Null once released.
    HistoryListView* list() const;
    QWidget* view() const;
    // The rows the list shows now (0 when it shows only its empty label, or once released).
    int rowCount() const;
    // A click on the row at that index; nothing past the rows or once released.
    void previewRow(int index);
    // A click on Apply; false when there is no list or its Apply row is hidden.
    bool clickApply();
    // Ends the list and its view now.
    void release();

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

} // namespace HistoryPageReadings

} // namespace vorlane
