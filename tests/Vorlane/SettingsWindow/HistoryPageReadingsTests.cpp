// The History list as a self-check holds and drives it: its rows counted without the empty
// label, Apply pressed only while a preview offers it, the list let go at once with its preview
// reverted.
#include "Probes/Support/HistoryPageReadings.h"

#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using HistoryPageReadings::HeldHistoryList;

// Timestamps are a fixed instant plus the given seconds, so entries made with 0 and 60 are in
// order without reading the clock.
HistoryEntry entry(const std::string& id, double seconds) {
    HistoryEntry made;
    made.id = id;
    made.filename = id + ".vorlanepreset";
    made.timestamp = StoredDate::fromUnixSeconds(1'740'787'200.0 + seconds);
    return made;
}

// Holds the state that the list's closures read and change through this. Each test declares it
// ahead of the holder, so it is still alive when the holder is destroyed.
struct History {
    std::vector<HistoryEntry> entries;
    std::optional<std::string> current;
    std::vector<std::string> calls;

    HistoryListView::Controls controls() {
        HistoryListView::Controls c;
        c.entries = [this] { return entries; };
        c.runningBuild = [] { return std::optional<std::string>(); };
        c.shareableParts = [] { return std::vector<SharedConfigPart>{}; };
        // Every preview succeeds here and moves current, so these tests meet no version that is
        // refused.
        c.preview = [this](const std::string& id) {
            calls.push_back("preview " + id);
            current = id;
            return true;
        };
        c.commit = [this](const std::string& id) {
            calls.push_back("commit " + id);
            current.reset();
            return true;
        };
        c.revert = [this] {
            calls.push_back("revert");
            current.reset();
        };
        c.currentPreviewID = [this] { return current; };
        return c;
    }
};

using HistoryPageReadingsTest = test_support::GuiTestSuite;

// The first list is built while entries is empty and the second after it is filled, so one history
// serves both cases. The fitted layout must give the view a real size although it is never shown.
TEST_F(HistoryPageReadingsTest, RowsAreCountedWithoutTheEmptyLabel) {
    History history;
    HeldHistoryList empty(history.controls(), HeldHistoryList::Layout::asMade);
    EXPECT_EQ(empty.rowCount(), 0);
    history.entries = {entry("A", 0), entry("B", 60)};
    HeldHistoryList two(history.controls(), HeldHistoryList::Layout::fitted);
    EXPECT_EQ(two.rowCount(), 2);
    ASSERT_NE(two.view(), nullptr);
    EXPECT_GT(two.view()->width(), 0);
    EXPECT_GT(two.view()->height(), 0);
}

// The first press comes before any preview and must return false without calling commit; the exact
// two-entry log proves that. previewRow(1) then chooses B, the second row.
TEST_F(HistoryPageReadingsTest, ApplyIsPressedOnlyWhileAPreviewOffersIt) {
    History history;
    history.entries = {entry("A", 0), entry("B", 60)};
    HeldHistoryList held(history.controls(), HeldHistoryList::Layout::fitted);
    EXPECT_FALSE(held.clickApply());
    held.previewRow(1);
    EXPECT_TRUE(held.clickApply());
    EXPECT_EQ(history.calls, (std::vector<std::string>{"preview B", "commit B"}));
}

// The revert must be in the log as soon as release() returns, with no event delivery between.
// After that list() is null, so the holder has to guard its other calls.
TEST_F(HistoryPageReadingsTest, ReleasingTheListRevertsItsPreviewAtOnceAndOnlyOnce) {
    History history;
    history.entries = {entry("A", 0), entry("B", 60)};
    HeldHistoryList held(history.controls(), HeldHistoryList::Layout::asMade);
    held.previewRow(0);
    held.release();
    EXPECT_EQ(history.calls, (std::vector<std::string>{"preview A", "revert"}));
    EXPECT_EQ(held.list(), nullptr);
    EXPECT_EQ(held.rowCount(), 0);
    // From here on nothing may reach the history: the row is ignored, Apply returns false and the
    // second release() reverts nothing, which leaves the log at two entries.
    held.previewRow(1);
    EXPECT_FALSE(held.clickApply());
    held.release();
    EXPECT_EQ(history.calls.size(), 2U);
}

} // namespace
} // namespace vorlane
