// The History list as a self-check holds and drives it through the driving port: its rows
// counted without the empty label, its picture drawn only once it has a size, Apply pressed only
// while a preview offers it, the list let go at once with its preview reverted.
#include "Probes/Seam/BarDriving.h"

#include "Hosting/History/StoredDate.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using driving::HeldHistoryList;

// The seconds are an offset from one fixed instant, so entry("A", 0) and entry("B", 60) are a
// minute apart and in ascending order on every run.
HistoryEntry entry(const std::string& id, double seconds) {
    HistoryEntry made;
    made.id = id;
    made.filename = id + ".vorlanepreset";
    made.timestamp = StoredDate::fromUnixSeconds(1'740'787'200.0 + seconds);
    return made;
}

// The closures from controls() keep a pointer to this object, so it must stay in place and outlive
// the lists built on it. The tests declare it before the list for that reason: locals are
// destroyed in reverse order.
struct History {
    std::vector<HistoryEntry> entries;
    std::optional<std::string> current;
    // Preview, commit and revert are logged in call order; the plain reads are not, so a test can
    // compare the whole log.
    std::vector<std::string> calls;

    driving::HistoryListReach controls() {
        driving::HistoryListReach c;
        c.entries = [this] { return entries; };
        c.runningBuild = [] { return std::optional<std::string>(); };
        c.shareableParts = [] { return std::vector<SharedConfigPart>{}; };
        c.preview = [this](const std::string& id) {
            calls.push_back("preview " + id);
            current = id;
            return true;
        };
        // Clearing current is what ends the preview: the next currentPreviewID() gives nullopt.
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

using HeldHistoryListTest = test_support::GuiTestSuite;

TEST_F(HeldHistoryListTest, RowsAreCountedWithoutTheEmptyLabel) {
    History history;
    HeldHistoryList empty(history.controls(), HeldHistoryList::Layout::asMade);
    EXPECT_EQ(empty.rowCount(), 0);
    history.entries = {entry("A", 0), entry("B", 60)};
    HeldHistoryList two(history.controls(), HeldHistoryList::Layout::fitted);
    EXPECT_EQ(two.rowCount(), 2);
    const auto picture = two.picturePNG();
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(picture->size(), 8U);
}

// Row indices start at 0, so clickRow(1) previews B. The press refused before it must not reach
// commit, or the log would hold more than its two calls.
TEST_F(HeldHistoryListTest, ApplyIsPressedOnlyWhileAPreviewOffersIt) {
    History history;
    history.entries = {entry("A", 0), entry("B", 60)};
    HeldHistoryList held(history.controls(), HeldHistoryList::Layout::fitted);
    EXPECT_FALSE(held.clickApply());
    held.clickRow(1);
    EXPECT_TRUE(held.clickApply());
    EXPECT_EQ(history.calls, (std::vector<std::string>{"preview B", "commit B"}));
}

// Once released, the holder answers as an empty one: no picture, zero rows, and row clicks or
// Apply presses that reach none of the closures. The log therefore stays at the two calls made by
// the preview and the first release, through a late click and a second release.
TEST_F(HeldHistoryListTest, ReleasingTheListRevertsItsPreviewAtOnceAndOnlyOnce) {
    History history;
    history.entries = {entry("A", 0), entry("B", 60)};
    HeldHistoryList held(history.controls(), HeldHistoryList::Layout::asMade);
    held.clickRow(0);
    held.release();
    EXPECT_EQ(history.calls, (std::vector<std::string>{"preview A", "revert"}));
    EXPECT_FALSE(held.held());
    EXPECT_FALSE(held.picturePNG().has_value());
    EXPECT_EQ(held.rowCount(), 0);
    held.clickRow(1);
    EXPECT_FALSE(held.clickApply());
    held.release();
    EXPECT_EQ(history.calls.size(), 2U);
}

} // namespace
} // namespace vorlane
