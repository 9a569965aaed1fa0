/*
 * Builds the History list over an in-memory history and checks the widgets against the calls that
 * reach it. Most tests fill the fake's state first, then build the list, since the list reads
 * through closures when it is made and when it reloads. A click runs into the fake's preview,
 * commit or revert, which logs the call and may change the current preview or the entries; the
 * rows, marks and buttons are then compared with that state. A change made directly in the fake
 * shows only after a reload. Replaced rows are deleted late, so deferred deletes are delivered by
 * hand.
 */
#include "Vorlane/SettingsWindow/HistoryListView.h"

#include "Hosting/History/HistoryPage.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// 2025-03-01 00:00 UTC, as stored.
constexpr double dayStart = 1'740'787'200.0;

// The hour counts from dayStart, so hour 9 gives dayStart + 32,400 seconds. Without further
// arguments the entry has one changed area and no build.
HistoryEntry entryAt(const std::string& id, double hour,
                     std::vector<std::string> summary = {"dock"},
                     std::optional<std::string> build = std::nullopt) {
    HistoryEntry entry;
    entry.id = id;
    entry.filename = id + ".vorlanepreset";
    entry.timestamp = StoredDate::fromUnixSeconds(dayStart + hour * 3600.0);
    entry.diffSummary = std::move(summary);
    entry.writtenByBuild = std::move(build);
    return entry;
}

// The bar's retained versions and their preview, as the list reaches them.
struct FakeHistory {
    // Handed to the list by value on each read, in the order a test put them in. Tests add them
    // oldest first, which is the order the rows are expected in.
    std::vector<HistoryEntry> entries;
    // The running build, against which a row's own build is compared. Only a row with a different
    // one is expected to name it.
    std::optional<std::string> build = "Built 2025-03-01 08:00";
    // The id of the version previewed now, or nullopt. Tests also set it directly to stand for a
    // preview begun elsewhere; that alone tells the list nothing.
    std::optional<std::string> current;
    // The versions that can be read and applied.
    std::vector<std::string> readable;
    // When false, commit is still logged but changes neither the entries nor the preview.
    bool commitWorks = true;
    std::vector<std::string> calls;

    // Each closure captures this, so the fake must outlive the list, including the revert that the
    // list's destruction can cause.
    HistoryListView::Controls controls() {
        HistoryListView::Controls c;
        c.entries = [this] { return entries; };
        c.runningBuild = [this] { return build; };
        c.shareableParts = [] { return std::vector<SharedConfigPart>{}; };
        c.preview = [this](const std::string& id) {
            calls.push_back("preview " + id);
            // The call is logged before this check, so a refused preview still appears in calls
            // while current stays as it was. As readable starts empty, a test must name the
            // versions it wants previewed with success.
            if (std::ranges::find(readable, id) == readable.end()) {
                return false;
            }
            current = id;
            return true;
        };
        c.commit = [this](const std::string& id) {
            calls.push_back("commit " + id);
            if (!commitWorks) {
                return false;
            }
            current.reset();
            // Stands for the version a successful commit adds. Hour 23 is later than the hours the
            // tests use, so appending keeps the entries oldest first: committing A after hours 9
            // and 10 gives 9, 10, 23.
            entries.push_back(entryAt("KEPT-" + id, 23));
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

// The fixture owns both the fake and the list's widget. The fake is declared first and so
// destroyed last, which keeps the list's closures valid for the widget's whole life.
class HistoryListViewTest : public test_support::GuiTestSuite {
protected:
    // The order matters: deleting the view comes first and can still call into the fake. Then the
    // pending deferred deletes of all objects are delivered, as no event loop runs here to do it,
    // and only then does the base class finish.
    void TearDown() override {
        view_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    // The returned reference lasts as long as view_ holds the widget. A second call in the same
    // test would delete the first list.
    HistoryListView& make() {
        auto& list = HistoryListView::make(history.controls());
        view_.reset(&list.view());
        return list;
    }

    // Reads the detail text of each row from top to bottom. A view without such a label, as the
    // empty label is, gives "<no row>" instead of a crash.
    static std::vector<std::string> details(const HistoryListView& list) {
        std::vector<std::string> texts;
        for (auto* view : list.rowViews()) {
            auto* detail = view->findChild<QLabel*>("settings.history.detail");
            texts.push_back(detail ? detail->text().toStdString() : "<no row>");
        }
        return texts;
    }

    // One flag per view in rowViews(), so the result shows both which row is marked and that no
    // other one is.
    static std::vector<bool> marks(const HistoryListView& list) {
        std::vector<bool> marked;
        for (std::size_t index = 0; index < list.rowViews().size(); ++index) {
            marked.push_back(list.isRowMarked(static_cast<int>(index)));
        }
        return marked;
    }

    // Call this only when the list holds versions: the cast result is dereferenced unchecked, and
    // the empty label is no button. Fetch the row anew after a reload, which replaces the row
    // widgets.
    static QAbstractButton& row(const HistoryListView& list, std::size_t index) {
        return *dynamic_cast<QAbstractButton*>(list.rowViews().at(index));
    }

    // Takes the expected text from the same projection as the page, so the tests depend on neither
    // the date format nor the time zone.
    static std::string stamp(double hour) {
        return HistoryPageProjection::timestampText(
            StoredDate::fromUnixSeconds(dayStart + hour * 3600.0));
    }

    FakeHistory history;
    std::unique_ptr<QWidget> view_;
};

// With no entries, rowViews() holds the empty label alone, so its size of 1 is not a count of
// versions. The scroll area shrinks to that label's height.
TEST_F(HistoryListViewTest, WithoutVersionsOnlyTheEmptyLabelShowsAndTheButtonsAreHidden) {
    auto& list = make();
    ASSERT_EQ(list.rowViews().size(), 1U);
    EXPECT_EQ(list.rowViews().front(), &list.emptyLabel());
    EXPECT_EQ(list.emptyLabel().text().toStdString(), "No retained versions yet.");
    EXPECT_TRUE(list.buttonRow().isHidden());
    EXPECT_FALSE(list.isRowMarked(0)) << "the empty label is no row";
    EXPECT_EQ(list.scrollView().height(), list.emptyLabel().sizeHint().height());
    EXPECT_EQ(list.view().width(), HistoryListView::listWidth);
}

TEST_F(HistoryListViewTest, VersionsAreListedOldestOnTopAndNoneIsMarkedWithoutAPreview) {
    history.entries = {entryAt("A", 9), entryAt("B", 10), entryAt("C", 11)};
    auto& list = make();
    EXPECT_EQ(details(list), (std::vector<std::string>{stamp(9), stamp(10), stamp(11)}));
    EXPECT_LT(stamp(9), stamp(10)) << "the texts must differ for the order to show";
    EXPECT_EQ(marks(list), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(list.buttonRow().isHidden());
}

// The three rows cover the three cases: A was written by another build and gets the suffix, B by
// the running build and C by none recorded, and both of those show the time alone.
TEST_F(HistoryListViewTest, ARowOfAnotherBuildShowsThatBuildAfterAMiddleDot) {
    history.entries = {entryAt("A", 9, {"dock"}, "Built 2024-12-24 18:30"),
                       entryAt("B", 10, {"dock"}, history.build), entryAt("C", 11)};
    auto& list = make();
    EXPECT_EQ(details(list), (std::vector<std::string>{stamp(9) + " \u00B7 Built 2024-12-24 18:30",
                                                       stamp(10), stamp(11)}));
}

// The click reaches preview, which sets current to B; the marks and the title then follow from
// current. One log entry shows that a click previews once.
TEST_F(HistoryListViewTest, ClickingARowPreviewsItMarksItAndOffersApplyWithItsTime) {
    history.entries = {entryAt("A", 9), entryAt("B", 10), entryAt("C", 11)};
    history.readable = {"A", "B", "C"};
    auto& list = make();
    row(list, 1).click();
    EXPECT_EQ(history.calls, std::vector<std::string>{"preview B"});
    EXPECT_EQ(marks(list), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(list.buttonRow().isHidden());
    EXPECT_EQ(list.applyButton().text().toStdString(), "Apply " + stamp(10));
    EXPECT_EQ(list.cancelButton().text().toStdString(), "Cancel");

    // Another row moves the preview and the title with it.
    list.previewRow(0);
    EXPECT_EQ(marks(list), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(list.applyButton().text().toStdString(), "Apply " + stamp(9));
}

// Nothing is readable here, so the click on A is logged and refused. Index 2 is the first past two
// rows and -1 lies before them; neither may reach preview. The title stays the bare "Apply", since
// no preview has given it a time.
TEST_F(HistoryListViewTest, AVersionThatCannotBeReadChangesNothingOnScreen) {
    history.entries = {entryAt("A", 9), entryAt("B", 10)};
    auto& list = make();
    row(list, 0).click();
    list.previewRow(2);
    list.previewRow(-1);
    EXPECT_EQ(history.calls, std::vector<std::string>{"preview A"})
        << "an index past the rows previews nothing";
    EXPECT_EQ(marks(list), (std::vector<bool>{false, false}));
    EXPECT_TRUE(list.buttonRow().isHidden());
    EXPECT_EQ(list.applyButton().text().toStdString(), "Apply");
}

// The commit clears current and adds the entry at hour 23. Three rows without a mark show that the
// list reloaded by itself after the commit.
TEST_F(HistoryListViewTest, ApplyCommitsThePreviewedVersionAndTheNewVersionEndsTheList) {
    history.entries = {entryAt("A", 9), entryAt("B", 10)};
    history.readable = {"A"};
    auto& list = make();
    list.previewRow(0);
    list.applyButton().click();
    EXPECT_EQ(history.calls, (std::vector<std::string>{"preview A", "commit A"}));
    EXPECT_EQ(details(list), (std::vector<std::string>{stamp(9), stamp(10), stamp(23)}));
    EXPECT_EQ(marks(list), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(list.buttonRow().isHidden());
}

// The failed commit leaves current at B, so the mark and the buttons must stay and the user can
// press Apply again or cancel.
TEST_F(HistoryListViewTest, ACommitThatFailsLeavesThePreviewShown) {
    history.entries = {entryAt("A", 9), entryAt("B", 10)};
    history.readable = {"B"};
    history.commitWorks = false;
    auto& list = make();
    list.previewRow(1);
    list.applyButton().click();
    EXPECT_EQ(history.calls, (std::vector<std::string>{"preview B", "commit B"}));
    EXPECT_EQ(details(list).size(), 2U);
    EXPECT_EQ(marks(list), (std::vector<bool>{false, true}));
    EXPECT_FALSE(list.buttonRow().isHidden());
}

TEST_F(HistoryListViewTest, CancelRevertsAndHidesTheButtonsEvenWithNothingToRestore) {
    history.entries = {entryAt("A", 9), entryAt("B", 10)};
    history.readable = {"A"};
    auto& list = make();
    list.previewRow(0);
    list.cancelButton().click();
    EXPECT_EQ(history.calls, (std::vector<std::string>{"preview A", "revert"}));
    EXPECT_EQ(marks(list), (std::vector<bool>{false, false}));
    EXPECT_TRUE(list.buttonRow().isHidden());

    // A revert that restores nothing still reloads.
    history.current = "B";
    // Setting current did not reload the list, so the button is still hidden here. Qt's click()
    // works on a hidden button as long as it is enabled.
    list.cancelButton().click();
    EXPECT_EQ(history.calls.back(), "revert");
    EXPECT_TRUE(list.buttonRow().isHidden());
}

// The list pulls the preview from currentPreviewID() when it reloads and is not told of changes,
// which is why the marks lag until reloadRows().
TEST_F(HistoryListViewTest, APreviewStartedElsewhereShowsAfterAReload) {
    history.entries = {entryAt("A", 9), entryAt("B", 10)};
    auto& list = make();
    history.current = "B";
    EXPECT_EQ(marks(list), (std::vector<bool>{false, false})) << "nothing reloaded yet";
    list.reloadRows();
    EXPECT_EQ(marks(list), (std::vector<bool>{false, true}));
    EXPECT_EQ(list.applyButton().text().toStdString(), "Apply " + stamp(10));

    // A preview of a version the list does not hold: the buttons show, no row is marked and
    // the title keeps what it said.
    history.current = "GONE";
    list.reloadRows();
    EXPECT_EQ(marks(list), (std::vector<bool>{false, false}));
    EXPECT_FALSE(list.buttonRow().isHidden());
    EXPECT_EQ(list.applyButton().text().toStdString(), "Apply " + stamp(10));
}

// Beyond eight versions the height stops growing at eight rows, each with its spacing, so the rest
// is reached by scrolling. The equal row heights are asserted first because the expected height is
// worked out from the first row alone.
TEST_F(HistoryListViewTest, TwentyVersionsShowEightRowsAndOpenOnTheOldest) {
    for (int index = 0; index < 20; ++index) {
        history.entries.push_back(entryAt("V" + std::to_string(index), index));
    }
    auto& list = make();
    // The view is shown so that the scroll area is laid out and its bar gets a range; the check on
    // maximum() depends on that.
    list.view().show();
    const auto views = list.rowViews();
    ASSERT_EQ(views.size(), 20U);
    const int h = views.front()->sizeHint().height();
    for (auto* view : views) {
        ASSERT_EQ(view->sizeHint().height(), h) << "the rows must be of one height";
    }
    EXPECT_EQ(list.scrollView().height(), 8 * (h + HistoryListView::rowSpacing));
    auto* scroller = list.scrollView().verticalScrollBar();
    EXPECT_GT(scroller->maximum(), 0) << "the list scrolls";
    EXPECT_EQ(scroller->value(), 0);
    // Moves to the far end first, so that the 0 read afterwards can only come from the reload.
    scroller->setValue(scroller->maximum());
    list.reloadRows();
    EXPECT_EQ(list.scrollView().verticalScrollBar()->value(), 0)
        << "a reload scrolls back to the oldest version";
}

// Two rows have one gap between them, so the height is 2 * h + rowSpacing. The capped list above
// instead counts a spacing for each of its eight rows.
TEST_F(HistoryListViewTest, AFewVersionsMakeTheListJustTheirHeight) {
    history.entries = {entryAt("A", 9), entryAt("B", 10)};
    auto& list = make();
    const int h = list.rowViews().front()->sizeHint().height();
    EXPECT_EQ(list.scrollView().height(), 2 * h + HistoryListView::rowSpacing);
}

// The caption carries its line breaks in its own text, so splitting at the newline counts its
// lines. Forty areas overflow two lines and end in an ellipsis; the single area of B stays on one.
TEST_F(HistoryListViewTest, ALongCaptionIsCutAtTwoLines) {
    std::vector<std::string> areas;
    for (int index = 0; index < 40; ++index) {
        areas.push_back("area" + std::to_string(index));
    }
    history.entries = {entryAt("A", 9, areas), entryAt("B", 10)};
    auto& list = make();
    auto* caption = list.rowViews().front()->findChild<QLabel*>("settings.history.caption");
    ASSERT_NE(caption, nullptr);
    const auto lines = caption->text().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << caption->text().toStdString();
    auto* shortCaption = list.rowViews().back()->findChild<QLabel*>("settings.history.caption");
    EXPECT_EQ(shortCaption->text().split(QLatin1Char('\n')).size(), 1);
}

TEST_F(HistoryListViewTest, AListLetGoRevertsItsPreviewWhenItIsDeletedATurnLater) {
    history.entries = {entryAt("A", 9), entryAt("B", 10)};
    history.readable = {"A"};
    // Made without the fixture's make(), as view_ would then own the widget too and delete it a
    // second time after deleteLater().
    auto& list = HistoryListView::make(history.controls());
    list.previewRow(0);
    QPointer<QWidget> watched(&list.view());
    list.view().deleteLater();
    EXPECT_EQ(history.calls, std::vector<std::string>{"preview A"}) << "nothing yet";
    // Delivers the deferred delete that an event loop would deliver on its next turn. The list's
    // destruction then reverts the preview it still has.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(history.calls, (std::vector<std::string>{"preview A", "revert"}));
    EXPECT_FALSE(history.current);
}

// The reload runs inside the row's own click, so deleting that row at once would destroy a button
// whose click() is still on the stack. It must be replaced in the list at once but deleted later.
// QPointer turns null when its object dies, which makes both moments visible.
TEST_F(HistoryListViewTest, TheClickedRowIsDeletedOnlyAfterItsClickReturns) {
    history.entries = {entryAt("A", 9), entryAt("B", 10)};
    history.readable = {"A"};
    auto& list = make();
    // The click's own reload replaces the row it came from.
    QPointer<QAbstractButton> clicked(&row(list, 0));
    clicked->click();
    EXPECT_FALSE(clicked.isNull()) << "the clicked row lives until the loop turns";
    EXPECT_NE(list.rowViews().front(), clicked.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
    EXPECT_TRUE(list.isRowMarked(0));
}

} // namespace
} // namespace vorlane
