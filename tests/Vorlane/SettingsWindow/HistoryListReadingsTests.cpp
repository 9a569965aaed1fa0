// The readings the inspection and the driving port take of the History list, over fake actions:
// its rows and marks, its Apply's title and whether it takes clicks, and its Apply committing the
// version previewed now, also when a step elsewhere moved the preview after the list's own
// choice; the list's picture at its fitting size leaves it where it stood.
#include "Probes/Seam/HistoryListReadings.h"

#include "Hosting/History/HistoryPage.h"
#include "Hosting/History/StoredDate.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QRect>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

class HistoryListReadingsTest : public test_support::GuiTestSuite {
protected:
    void TearDown() override {
        view_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    HistoryListView& makeList() {
        HistoryListView::Controls controls;
        controls.entries = [this] { return entries_; };
        controls.runningBuild = [] { return std::optional<std::string>(); };
        controls.shareableParts = [] { return std::vector<SharedConfigPart>{}; };
        controls.preview = [this](const std::string& id) {
            calls_.push_back("preview " + id);
            current_ = id;
            return true;
        };
        controls.commit = [this](const std::string& id) {
            calls_.push_back("commit " + id);
            current_.reset();
            return true;
        };
        controls.revert = [this] { current_.reset(); };
        controls.currentPreviewID = [this] { return current_; };
        auto& list = HistoryListView::make(std::move(controls));
        view_.reset(&list.view());
        return list;
    }

    static HistoryEntry entryAt(const std::string& id, double unixSeconds) {
        HistoryEntry entry;
        entry.id = id;
        entry.filename = id + ".vorlanepreset";
        entry.timestamp = StoredDate::fromUnixSeconds(unixSeconds);
        entry.diffSummary = {"dock"};
        return entry;
    }

    std::vector<HistoryEntry> entries_;
    std::optional<std::string> current_;
    std::vector<std::string> calls_;
    std::unique_ptr<QWidget> view_;
};

TEST_F(HistoryListReadingsTest, TheListsApplyCommitsWhatIsPreviewedNowNotTheRowItChose) {
    const double start = 1'740'787'200.0;
    entries_ = {entryAt("OLDER", start), entryAt("NEWER", start + 600)};
    auto& list = makeList();
    HistoryListReadings::fitAtOrigin(list);
    EXPECT_EQ(HistoryListReadings::rowCount(list), 2);
    EXPECT_EQ(HistoryListReadings::markedRows(list), (std::vector<bool>{false, false}));
    EXPECT_TRUE(HistoryListReadings::buttonRowHidden(list));
    list.previewRow(1);
    EXPECT_FALSE(HistoryListReadings::buttonRowHidden(list));
    EXPECT_TRUE(HistoryListReadings::applyTakesClicks(list));
    EXPECT_EQ(HistoryListReadings::markedRows(list), (std::vector<bool>{false, true}));
    EXPECT_EQ(HistoryListReadings::applyTitle(list),
              "Apply " + HistoryPageProjection::timestampText(entries_[1].timestamp));

    // The header stepped the shared preview back to the older version.
    current_ = "OLDER";
    list.reloadRows();
    EXPECT_EQ(HistoryListReadings::markedRows(list), (std::vector<bool>{true, false}));
    EXPECT_EQ(HistoryListReadings::applyTitle(list),
              "Apply " + HistoryPageProjection::timestampText(entries_[0].timestamp));
    HistoryListReadings::clickApply(list);
    EXPECT_EQ(calls_, (std::vector<std::string>{"preview NEWER", "commit OLDER"}));
    const auto picture = HistoryListReadings::picturePNG(list);
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(picture->size(), 8U);
}

TEST_F(HistoryListReadingsTest, AnEmptyListCountsNoRowsAndItsFittedPictureLeavesItWhereItStood) {
    auto& list = makeList();
    EXPECT_EQ(HistoryListReadings::rowCount(list), 0);
    EXPECT_TRUE(HistoryListReadings::markedRows(list).empty());
    // Taller than it asks to be (its width is its own), away from the origin.
    const QRect placed(7, 9, list.view().sizeHint().width(), list.view().sizeHint().height() + 30);
    list.view().setGeometry(placed);
    const auto picture = HistoryListReadings::fittedPicturePNG(list);
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(picture->size(), 8U);
    EXPECT_EQ(list.view().geometry(), placed);
}

TEST_F(HistoryListReadingsTest, ButtonsAreFoundDepthFirstInsideNestedContainersWithTheirFrames) {
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* first = new QPushButton("Cancel Apply");
    auto* outer = new QWidget;
    auto* inner = new QWidget(outer);
    auto* nested = new QPushButton("Apply 2025-10-09 08:53", inner);
    auto* holder = new QPushButton("Holder");
    auto* held = new QPushButton("Held", holder);
    auto* last = new QPushButton("Apply last");
    layout->addWidget(first);
    layout->addWidget(outer);
    layout->addWidget(holder);
    layout->addWidget(last);
    HistoryListReadings::layOutWholeAtOrigin(root);
    inner->move(3, 5);
    nested->move(2, 1);
    const auto buttons = HistoryListReadings::buttonsUnder(root);
    std::vector<std::string> titles;
    for (const auto& button : buttons) {
        titles.push_back(button.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Cancel Apply", "Apply 2025-10-09 08:53", "Holder",
                                                "Held", "Apply last"}));
    // A nested button's frame is in the root's coordinates, through every container between.
    ASSERT_EQ(buttons.size(), 5U);
    EXPECT_EQ(buttons[1].x, outer->x() + 3 + 2);
    EXPECT_EQ(buttons[1].y, outer->y() + 5 + 1);
    EXPECT_EQ(buttons[1].width, nested->width());
    // A button inside a button is found after its holder, in its holder's place.
    EXPECT_EQ(buttons[3].x, holder->x() + held->x());
    EXPECT_EQ(buttons[3].y, holder->y() + held->y());
    EXPECT_EQ(buttons[4].y, last->y());
    EXPECT_GT(buttons[4].y, buttons[0].y);
}

} // namespace
} // namespace vorlane
