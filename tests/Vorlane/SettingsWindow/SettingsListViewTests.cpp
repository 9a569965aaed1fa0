/*
 * Checks the settings list widget from outside: its size rules, what its cells show, and how
 * clicks, drops, menu verbs and the action button change its rows. A test fills a Backing with
 * rows, hands the closures from its controls() to the fixture's make(), and then finds parts of
 * the view by object name through part(). The view reads rows through those closures and writes
 * back through them, and the Backing records the traffic, so a test can compare what the view
 * shows with what it asked for. The Backing must be filled before make(), because the view builds
 * its cells from the rows and menus it is given then. Widgets are recorded by the fixture and
 * deleted in TearDown.
 */
#include "Vorlane/SettingsWindow/SettingsListView.h"

#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Rows = std::vector<SettingsListRow>;

// An empty title falls back to the id, so row("a") shows the title "a" and tests can compare
// titles with ids. The on state starts false, and neither it nor the summary is a parameter here:
// tests that need them set the field on the returned row.
SettingsListRow row(const std::string& id, const std::string& title = {},
                    std::optional<std::string> secondary = std::nullopt, bool showsControl = true,
                    std::vector<SettingsListTag> tags = {}) {
    // The values are given by position, so this line depends on the member order of
    // SettingsListRow.
    return SettingsListRow{
        id, title.empty() ? id : title, std::move(tags), std::move(secondary), false, showsControl};
}

// Gives ids r0, r1 and so on: 3 gives r0, r1, r2, and 0 gives no rows at all.
Rows rowsNamed(int count) {
    Rows rows;
    for (int index = 0; index < count; ++index) {
        rows.push_back(row("r" + std::to_string(index)));
    }
    return rows;
}

std::vector<std::string> rowIds(const Rows& rows) {
    std::vector<std::string> ids;
    for (const auto& each : rows) {
        ids.push_back(each.id);
    }
    return ids;
}

// The key ends up in the drag type, so "regions" gives "app.vorlane.settings-list.regions". The
// options a test cares about, such as reorders or rowMenuLabel, are left at their defaults for it
// to set before make().
SettingsList list(const std::string& key = "demo") {
    SettingsList descriptor;
    descriptor.key = key;
    descriptor.label = "Demo list";
    return descriptor;
}

// The rows the closures answer, and every write they were handed.
struct Backing {
    // Stays the first member, because tests initialise it by position with Backing backing{rows}.
    Rows rows;
    // Counts calls of the rows closure, which lets a test tell a view that read its rows again
    // from one that used an answer it was handed.
    int reads = 0;
    std::vector<std::vector<std::string>> reorders;
    std::vector<std::pair<std::string, bool>> toggles;
    // What setToggle returns. Left empty, the click stands as it is; filled, these rows replace
    // the ones in the view.
    std::optional<Rows> toggleAnswer;
    std::vector<SettingsListMenuItem> menu;
    // The row ids in the order menus were asked for, across rebuilds too, so back() is the latest
    // request.
    std::vector<std::string> menuAskedFor;
    int actions = 0;

    // The closures capture this, so the Backing must stay at its address and outlive every call
    // the view makes through them. A copy or a move would leave them writing to the old object.
    SettingsListView::Controls controls(bool withAction = false) {
        SettingsListView::Controls made;
        made.rows = [this] {
            ++reads;
            return rows;
        };
        // Stores the new order as the current rows and also returns it. The rows are rebuilt from
        // their ids alone, so titles become the ids, and tags, summaries and on states are
        // dropped.
        made.reorder = [this](const std::vector<std::string>& ids) {
            reorders.push_back(ids);
            Rows reordered;
            for (const auto& id : ids) {
                reordered.push_back(row(id));
            }
            rows = reordered;
            return reordered;
        };
        made.setToggle = [this](const std::string& id, bool isOn) {
            toggles.emplace_back(id, isOn);
            return toggleAnswer;
        };
        made.menuItems = [this](const std::string& id) {
            menuAskedFor.push_back(id);
            return menu;
        };
        // Without this the action closure stays unset, which is how a test makes a list that
        // declares an action but has nothing to run.
        if (withAction) {
            // Returns nothing, unlike the toggle and menu closures, so the view can learn of the
            // "reset" row only by calling rows again.
            made.action = [this] {
                ++actions;
                rows = {row("reset")};
            };
        }
        return made;
    }
};

class SettingsListViewTest : public test_support::GuiTestSuite {
protected:
    // Runs after the test body has ended, when the Backings declared in it are already gone, so
    // destroying a view must not call its closures.
    void TearDown() override {
        // A QPointer turns null when its widget is destroyed elsewhere, and deleting null does
        // nothing, so a widget already gone is not deleted twice.
        for (auto& view : made) {
            delete view.data();
        }
        // Objects released with deleteLater() go only when their event is delivered. Sending it
        // here removes them before the base class tears down, rather than during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    // Builds the view and records its outer widget for TearDown. Tests should make their views
    // through this rather than SettingsListView::make, or nothing here deletes them.
    SettingsListView& make(const SettingsList& descriptor, SettingsListView::Controls controls) {
        auto& view = SettingsListView::make(descriptor, std::move(controls));
        made.push_back(&view.view());
        return view;
    }

    // Finds a named widget anywhere below a row's cell. Null means either that the row has no cell
    // or that no child has that name and type; a part that exists but is hidden is still returned,
    // so presence and visibility are checked apart.
    template <class Widget>
    static Widget* part(const SettingsListView& view, int index, const char* name) {
        auto* cell = view.cellView(index);
        return cell ? cell->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    }

    std::vector<QPointer<QWidget>> made;
};

TEST_F(SettingsListViewTest, WidthStaysWithinItsBandAndRowsAreAtLeastTheMinimumTall) {
    // 400 wide letters are meant to pass the maximum in whatever font the tests run with, while
    // the 25 in the last case should land strictly between the two bounds.
    const std::string longTitle(400, 'W');
    struct Case {
        const char* name;
        Rows rows;
        bool atMinimum;
        bool atMaximum;
    };
    const std::vector<Case> cases = {
        {"no rows", {}, true, false},
        {"short titles", {row("a", "Dock"), row("b", "Files")}, true, false},
        {"a title past the maximum", {row("a", "Dock"), row("b", longTitle)}, false, true},
        {"a middling title", {row("a", std::string(25, 'W'))}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Backing backing{c.rows};
        auto& view = make(list(), backing.controls());
        EXPECT_GE(view.listWidth(), SettingsListView::minimumWidth);
        EXPECT_LE(view.listWidth(), SettingsListView::maximumWidth);
        // Comparing the two truths checks both directions: a case not marked as minimum fails if
        // the width does sit exactly there.
        EXPECT_EQ(view.listWidth() == SettingsListView::minimumWidth, c.atMinimum);
        EXPECT_EQ(view.listWidth() == SettingsListView::maximumWidth, c.atMaximum);
        EXPECT_GE(view.resolvedRowHeight(), SettingsListView::minimumRowHeight);
        EXPECT_EQ(static_cast<QTableWidget&>(view.tableView()).rowCount(),
                  static_cast<int>(c.rows.size()));
    }
}

TEST_F(SettingsListViewTest, HeightShowsAtLeastOneAndAtMostEightRows) {
    struct Case {
        int rows;
        int visible;
    };
    // The visible count is the row count held between 1 and 8, so 0 gives 1 and both 9 and 30 give
    // 8. The case with one row has to come before the larger ones, since they are measured against
    // it.
    const std::vector<Case> cases = {{0, 1}, {1, 1}, {3, 3}, {8, 8}, {9, 8}, {30, 8}};
    std::optional<int> rowHeight;
    std::optional<int> oneRow;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        Backing backing{rowsNamed(c.rows)};
        auto& view = make(list(), backing.controls());
        // Keeps the single-row list as the baseline. The empty list runs earlier, when there is no
        // baseline yet, and so skips the comparison below.
        if (c.rows == 1) {
            rowHeight = view.resolvedRowHeight();
            oneRow = view.listHeight();
        }
        if (rowHeight && c.rows > 0) {
            EXPECT_EQ(view.resolvedRowHeight(), *rowHeight);
            // Each visible row beyond the first adds exactly one row height: 3 rows add 2, and 9
            // or 30 rows both add 7.
            EXPECT_EQ(view.listHeight() - *oneRow, (c.visible - 1) * *rowHeight);
        }
        // Content of the visible rows with a little room, inside the table's frame.
        EXPECT_EQ(view.listHeight(), view.frameHeight(view.resolvedRowHeight() * c.visible + 4));
    }
    // No rows: one row of the minimum height.
    Backing none{{}};
    EXPECT_EQ(make(list(), none.controls()).resolvedRowHeight(),
              SettingsListView::minimumRowHeight);
}

// Room a page gives a list beyond its own eight rows makes it taller, never past all its rows,
// and taking the room back gives it its own height again; new rows keep the room.
TEST_F(SettingsListViewTest, RoomGivenGrowsTheListUpToAllItsRows) {
    // Twelve rows are four more than the eight a list shows by itself, so there is something to
    // grow into.
    Backing backing{rowsNamed(12)};
    auto& view = make(list(), backing.controls());
    const int own = view.listHeight();
    const int all = view.frameHeight(view.resolvedRowHeight() * 12 + 4);
    EXPECT_EQ(view.naturalListHeight(), own);
    EXPECT_EQ(view.roomToGrow(), all - own);
    // One row's worth is less than the room available, so all of it is used.
    view.giveRoom(view.resolvedRowHeight());
    EXPECT_EQ(view.listHeight(), own + view.resolvedRowHeight());
    // Far more than the four hidden rows need, so the height stops at all twelve rows and leaves
    // no blank space below them.
    view.giveRoom(10000);
    EXPECT_EQ(view.listHeight(), all);
    // The room given is a total and not an addition to earlier calls, so 0 brings back the list's
    // own height.
    view.giveRoom(0);
    EXPECT_EQ(view.listHeight(), own);

    // A short list has nothing to grow into.
    Backing few{rowsNamed(3)};
    auto& short_ = make(list(), few.controls());
    // All three rows already show, so any room offered is left unused.
    EXPECT_EQ(short_.roomToGrow(), 0);
    const int shortHeight = short_.listHeight();
    short_.giveRoom(500);
    EXPECT_EQ(short_.listHeight(), shortHeight);
}

// A row's summary shows under its title, wrapped whole within the row: a row with one is taller,
// and the list stays inside its width band.
TEST_F(SettingsListViewTest, ASummaryShowsUnderItsTitleInsideTheRow) {
    auto described = row("a", "App Starting");
    described.summary = "Marks an app icon while the application is starting, until its first "
                        "window shows on the desktop, whichever desktop that is, and then lets "
                        "go of the mark so that the icon looks as it did before it was started.";
    // The second row has the same title and no summary, so the summary is the one thing that
    // differs between them.
    Backing backing{{described, row("b", "App Starting")}};
    auto& view = make(list(), backing.controls());
    // A list without summaries gives the row height to compare with. One height serves the whole
    // list, so the summary in a single row raises it for the list.
    Backing plain{{row("b", "App Starting")}};
    auto& without = make(list(), plain.controls());

    auto* summary = part<QLabel>(view, 0, "settings.list.summary");
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(summary->isHidden());
    // Two lines at most, none wider than the summary width; the whole text is its tooltip.
    EXPECT_EQ(summary->toolTip().toStdString(), *described.summary);
    // The wrapping is done with line breaks in the label's own text, so splitting at them gives
    // the lines as shown.
    const QStringList lines = summary->text().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 2);
    // 0x2026 is the ellipsis character: its place at the end of the last line shows that the text
    // was cut there and not merely wrapped.
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("Marks an app icon")));
    for (const auto& line : lines) {
        EXPECT_LE(QFontMetricsF(summary->font()).horizontalAdvance(line),
                  SettingsListView::summaryWidth);
    }
    auto* none = part<QLabel>(view, 1, "settings.list.summary");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isHidden());
    EXPECT_GT(view.resolvedRowHeight(), without.resolvedRowHeight());
    EXPECT_GE(view.resolvedRowHeight(),
              part<QLabel>(view, 0, "settings.list.title")->sizeHint().height() +
                  summary->sizeHint().height());
    EXPECT_LE(view.listWidth(), SettingsListView::maximumWidth);
    // Searches for the whole summary, so the shortened text of the label must not be what the
    // accessible name carries.
    EXPECT_NE(view.cellView(0)->accessibleName().toStdString().find(*described.summary),
              std::string::npos);
}

TEST_F(SettingsListViewTest, AColumnTitleShowsAHeaderThatAddsItsHeight) {
    Backing plain{rowsNamed(2)};
    auto& without = make(list(), plain.controls());
    auto titled = list();
    titled.toggleColumnTitle = "Runs";
    Backing backing{rowsNamed(2)};
    auto& with = make(titled, backing.controls());

    auto& header = *static_cast<QTableWidget&>(with.tableView()).horizontalHeader();
    EXPECT_FALSE(header.isHidden());
    EXPECT_EQ(static_cast<QTableWidget&>(with.tableView()).horizontalHeaderItem(0)->text(), "Runs");
    EXPECT_TRUE(static_cast<QTableWidget&>(without.tableView()).horizontalHeader()->isHidden());
    // Both lists have two equal rows, so the rows cancel out and the header is the only difference
    // left.
    EXPECT_EQ(with.listHeight() - without.listHeight(), SettingsListView::headerHeight);
}

TEST_F(SettingsListViewTest, EmptyStateReplacesTheTableOnlyWhenThereAreNoRows) {
    struct Case {
        const char* name;
        Rows rows;
        std::optional<SettingsListEmptyState> empty;
        bool showsEmpty;
        bool hasHint;
    };
    const std::vector<Case> cases = {
        {"message and hint", {}, SettingsListEmptyState{"Nothing here.", "Add one."}, true, true},
        {"message alone", {}, SettingsListEmptyState{"No saved groups yet.", {}}, true, false},
        {"no empty state", {}, std::nullopt, false, false},
        {"rows present", rowsNamed(2), SettingsListEmptyState{"Nothing here.", {}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto descriptor = list();
        descriptor.emptyState = c.empty;
        Backing backing{c.rows};
        auto& view = make(descriptor, backing.controls());
        EXPECT_EQ(view.showsEmptyState(), c.showsEmpty);
        // isHidden() reports an explicit hide, which makes it usable here although the view is
        // never shown; isVisible() would be false for the table in every case.
        EXPECT_EQ(view.tableView().isHidden(), c.showsEmpty);
        auto* message = view.view().findChild<QLabel*>("settings.list.empty.message");
        auto* hint = view.view().findChild<QLabel*>("settings.list.empty.hint");
        // The message label depends on the declaration and not on the rows: with two rows and an
        // empty state it exists, while the table is the part on show.
        EXPECT_EQ(message != nullptr, c.empty.has_value());
        if (message) {
            EXPECT_EQ(message->text().toStdString(), c.empty->message);
        }
        // An assertion rather than an expectation, because the block below reads the hint's text
        // from the case, which has to hold one.
        ASSERT_EQ(hint != nullptr, c.hasHint);
        if (hint) {
            EXPECT_EQ(hint->text().toStdString(), *c.empty->hint);
        }
    }
}

TEST_F(SettingsListViewTest, CellsShowTheirPartsOnlyWhenTheRowHasThem) {
    Backing backing{
        {row("a", "Alpha", "1.2.0", true,
             {{"Unsigned", SettingsListTagTone::neutral}, {"Active", SettingsListTagTone::good}}),
         row("b", "Beta", std::nullopt, false)}};
    // Set before make(), since the checkbox takes its state from the rows as they are read then.
    backing.rows[0].isOn = true;
    auto descriptor = list();
    descriptor.toggleHelp = "Turn it on.";
    auto& view = make(descriptor, backing.controls());

    auto* toggle = part<QCheckBox>(view, 0, "settings.list.toggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isHidden());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->accessibleName(), "Alpha");
    EXPECT_EQ(toggle->toolTip(), "Turn it on.");
    EXPECT_EQ(part<QLabel>(view, 0, "settings.list.title")->text(), "Alpha");
    EXPECT_EQ(part<QLabel>(view, 0, "settings.list.secondary")->text(), "1.2.0");
    EXPECT_FALSE(part<QLabel>(view, 0, "settings.list.secondary")->isHidden());
    // The spoken name runs title, tags in their order, then the secondary text. The second row has
    // just a title, so its name is "Beta" with no trailing comma.
    EXPECT_EQ(view.cellView(0)->accessibleName(), "Alpha, Unsigned, Active, 1.2.0");
    EXPECT_FALSE(part<QWidget>(view, 0, "settings.list.tags")->isHidden());

    // The parts of a row without them are present but hidden, so these lookups are not null.
    EXPECT_TRUE(part<QCheckBox>(view, 1, "settings.list.toggle")->isHidden());
    EXPECT_TRUE(part<QLabel>(view, 1, "settings.list.secondary")->isHidden());
    EXPECT_TRUE(part<QWidget>(view, 1, "settings.list.tags")->isHidden());
    EXPECT_EQ(view.cellView(1)->accessibleName(), "Beta");
    // With two rows the valid indexes are 0 and 1; one past the end and a negative index both give
    // null.
    EXPECT_EQ(view.cellView(2), nullptr);
    EXPECT_EQ(view.cellView(-1), nullptr);

    // A toggle label takes the place of the row's title as the checkbox's accessible name, which
    // was "Alpha" above. It goes into a second view, built from the changed descriptor.
    descriptor.toggleLabel = "Enabled";
    Backing labelled{{row("a", "Alpha")}};
    EXPECT_EQ(part<QCheckBox>(make(descriptor, labelled.controls()), 0, "settings.list.toggle")
                  ->accessibleName(),
              "Enabled");
}

// A window made wider gives the list the width the page has: a row too wide for the list's
// maximum shows its chips whole, and a summary wraps at what the rows gained, so more of it shows
// before the ellipsis; narrower than its own, or taken back, the list keeps its own width.
TEST_F(SettingsListViewTest, TheWidthThePageGivesWidensTheListAndItsSummaries) {
    auto wide = row("weather", std::string(40, 'W'), std::nullopt, true,
                    {{"Unsigned", SettingsListTagTone::neutral},
                     {"Signature does not verify", SettingsListTagTone::neutral}});
    wide.summary = "Shows the weather where you are in a small window beside the bar, with the "
                   "temperature, the wind and the rain to come over the next hours of the day, "
                   "and warns of storms before they reach you.";
    Backing backing{{wide}};
    auto& view = make(list(), backing.controls());
    view.view().show();
    // Layouts settle sizes once the view is shown and its events have run. Before that, the width
    // of a chip says nothing about how it fits.
    QCoreApplication::processEvents();
    const QWidget* viewport = static_cast<QTableWidget&>(view.tableView()).viewport();
    // Looks the chip up on each call, as the summary lambda does with its label, so that no
    // pointer is kept across a change of width that might rebuild the cells.
    const auto chip = [&view] {
        return view.cellView(0)->findChildren<QWidget*>("settings.list.chip").back();
    };
    const auto summary = [&view] {
        return part<QLabel>(view, 0, "settings.list.summary")->text().toStdString();
    };
    // The rest depends on this row overflowing: if it fitted, the chip would not be squeezed and
    // widening would prove nothing.
    ASSERT_EQ(view.listWidth(), SettingsListView::maximumWidth) << "the row is wider than the list";
    EXPECT_LT(chip()->width(), chip()->sizeHint().width()) << "the chip is squeezed at first";
    const std::string ownSummary = summary();

    view.giveWidth(SettingsListView::maximumWidth + 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.listWidth(), SettingsListView::maximumWidth + 600);
    EXPECT_GE(chip()->width(), chip()->sizeHint().width()) << "squeezed";
    // Maps the chip's right edge into the viewport's coordinates, since a chip can have its full
    // width and still run past the side of the table.
    EXPECT_LE(chip()->mapTo(viewport, QPoint(chip()->width(), 0)).x(), viewport->width())
        << "cut at the list's edge";
    EXPECT_GT(view.summaryWrapWidth(), SettingsListView::summaryWidth);
    // Both texts are cut versions of the same summary, so the longer one shows more of it.
    EXPECT_GT(summary().size(), ownSummary.size()) << "no more of the summary shows";
    for (const auto& line : QString::fromStdString(summary()).split(QLatin1Char('\n'))) {
        EXPECT_LE(QFontMetricsF(part<QLabel>(view, 0, "settings.list.summary")->font())
                      .horizontalAdvance(line),
                  view.summaryWrapWidth());
    }

    // 100 is below the width the list has by itself, so it is ignored rather than shrinking the
    // list.
    view.giveWidth(100);
    EXPECT_EQ(view.listWidth(), SettingsListView::maximumWidth);
    view.giveWidth(SettingsListView::maximumWidth + 600);
    // 0 takes the given width back. Widening again just before makes sure there is something to
    // undo, and the summary must then wrap as it first did.
    view.giveWidth(0);
    EXPECT_EQ(view.listWidth(), SettingsListView::maximumWidth);
    EXPECT_EQ(summary(), ownSummary);
}

TEST_F(SettingsListViewTest, EveryRowFitsTheListWithItsChips) {
    // Rows whose chips differ in width from row to row: the list is as wide as its widest row, so
    // no chip is cut at the list's edge and every row's menu button shows.
    Backing backing{
        {row("spaces", "Spaces", std::nullopt, true,
             {{"Same team", SettingsListTagTone::neutral}, {"Active", SettingsListTagTone::good}}),
         row("weather", "Weather widget", std::nullopt, true,
             {{"Unsigned", SettingsListTagTone::neutral},
              {"Awaiting consent", SettingsListTagTone::info}}),
         row("clock", "Clock", std::nullopt, true,
             {{"Developer ID", SettingsListTagTone::neutral},
              {"Disabled", SettingsListTagTone::neutral}})}};
    // One enabled entry is enough, together with the menu label set below, for each row to show
    // its menu button. The verb is not run in this test.
    backing.menu = {{"Remove…", [] { return std::nullopt; }, false, false, true}};
    auto descriptor = list();
    descriptor.toggleColumnTitle = "Enabled";
    descriptor.rowMenuLabel = "More actions";
    auto& view = make(descriptor, backing.controls());
    view.view().show();
    QCoreApplication::processEvents();
    const QWidget* viewport = static_cast<QTableWidget&>(view.tableView()).viewport();
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const auto chips = view.cellView(index)->findChildren<QWidget*>("settings.list.chip");
        ASSERT_EQ(chips.size(), 2);
        for (const auto* chip : chips) {
            // The chip's place within the viewport, found by mapping its top left corner; mapTo()
            // needs the viewport to be an ancestor of the chip.
            const QRect shown(chip->mapTo(viewport, QPoint(0, 0)), chip->size());
            EXPECT_GE(chip->width(), chip->sizeHint().width()) << "squeezed";
            // QRect::right() is the last pixel inside, hence the minus one: a chip at x 10 and 20
            // wide ends at 29, the last column of a viewport 30 wide. The menu check below maps
            // the point just past the button, 30 in the same example, and so compares with the
            // full width.
            EXPECT_LE(shown.right(), viewport->width() - 1) << "cut at the list's edge";
        }
        const auto* menu = part<QToolButton>(view, index, "settings.list.menu");
        EXPECT_LE(menu->mapTo(viewport, QPoint(menu->width(), 0)).x(), viewport->width());
    }
}

TEST_F(SettingsListViewTest, ChipsCarryTheirTextOnTheirTonesFill) {
    struct Case {
        SettingsListTagTone tone;
        QColor expected;
    };
    const std::vector<Case> cases = {
        {SettingsListTagTone::neutral, SettingsListView::chipColor(SettingsListTagTone::neutral)},
        {SettingsListTagTone::good, QColor(52, 199, 89)},
        {SettingsListTagTone::info, QColor(0, 122, 255)},
        {SettingsListTagTone::attention, QColor(255, 149, 0)},
    };
    std::vector<SettingsListTag> tags;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        tags.push_back({"tag" + std::to_string(index), cases[index].tone});
    }
    Backing backing{{row("a", "Alpha", std::nullopt, true, tags)}};
    auto& view = make(list(), backing.controls());
    const auto chips = view.cellView(0)->findChildren<QWidget*>("settings.list.chip");
    ASSERT_EQ(chips.size(), static_cast<qsizetype>(cases.size()));
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(index);
        auto* chip = chips[static_cast<qsizetype>(index)];
        EXPECT_EQ(chip->findChild<QLabel*>("settings.list.chip.text")->text().toStdString(),
                  tags[index].text);
        EXPECT_EQ(SettingsListView::chipColor(cases[index].tone), cases[index].expected);
        // The fill, drawn at 15 % of the tone's colour, between the text and the edge.
        chip->resize(chip->sizeHint());
        QImage picture(chip->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the alpha check needs the fill to be the only
        // thing drawn on the sampled spot.
        picture.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, which would otherwise cover the
        // transparent picture and hide the fill's own alpha.
        chip->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // Two pixels in from the left at half height, past the rounded edge and before the text
        // starts.
        const QColor fill = picture.pixelColor(2, picture.height() / 2);
        EXPECT_NEAR(fill.alphaF(), 0.15, 0.02);
        // The tolerance covers rounding. At 15 % the alpha is about 38 of 255, and the
        // premultiplied format stores colours scaled to that, so one stored step is worth about
        // 255 / 38, or 7, once scaled back.
        EXPECT_NEAR(fill.red(), cases[index].expected.red(), 8);
        EXPECT_NEAR(fill.green(), cases[index].expected.green(), 8);
        EXPECT_NEAR(fill.blue(), cases[index].expected.blue(), 8);
    }
    // New rows rebuild the chips rather than adding to them.
    backing.toggleAnswer = Rows{row("a", "Alpha", std::nullopt, true, {tags.front()})};
    part<QCheckBox>(view, 0, "settings.list.toggle")->click();
    // Chips released with deleteLater() are still children of the cell until this is sent, and
    // would be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.cellView(0)->findChildren<QWidget*>("settings.list.chip").size(), 1);
}

TEST_F(SettingsListViewTest, ACheckboxWithoutAnswerKeepsItsClickAndAnAnswerReplacesTheRows) {
    Backing backing{{row("a"), row("b")}};
    auto& view = make(list(), backing.controls());
    const int readsAfterMaking = backing.reads;

    auto* toggle = part<QCheckBox>(view, 1, "settings.list.toggle");
    // toggleAnswer is still empty, so the view keeps the click: the box stays checked and its own
    // copy of the row is updated without reading the rows again.
    toggle->click();
    EXPECT_EQ(backing.toggles, (std::vector<std::pair<std::string, bool>>{{"b", true}}));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(view.rows()[1].isOn);
    EXPECT_EQ(backing.reads, readsAfterMaking);

    backing.toggleAnswer = Rows{row("a"), row("b"), row("c")};
    // The box is looked up again from here on, because new rows may replace the cells and leave
    // the earlier pointer stale.
    part<QCheckBox>(view, 0, "settings.list.toggle")->click();
    EXPECT_EQ(backing.toggles.back(), (std::pair<std::string, bool>{"a", true}));
    EXPECT_EQ(rowIds(view.rows()), (std::vector<std::string>{"a", "b", "c"}));
    // The click turned "a" on, but the answered row says off, and the answer wins over the click.
    EXPECT_FALSE(part<QCheckBox>(view, 0, "settings.list.toggle")->isChecked());
    EXPECT_EQ(static_cast<QTableWidget&>(view.tableView()).rowCount(), 3);
}

TEST_F(SettingsListViewTest, DropsReorderOnlyWithinTheirOwnTable) {
    auto descriptor = list("regions");
    descriptor.reorders = true;
    // The payload is the dragged row's index as text, and dropRow is the gap it lands in, counted
    // before the row is taken out. An empty written means that the drop is refused and nothing
    // changes.
    struct Case {
        const char* name;
        std::optional<QByteArray> payload;
        long long dropRow;
        std::optional<std::vector<std::string>> written;
    };
    // Moving 0 to gap 3 takes x out of x, a, c, which turns gap 3 into place 2 and gives a, c, x.
    // Gaps 1 and 2 both border row 1, so dropping it in either leaves the order alone and counts
    // as refused. The payloads after that must fail as a whole: "1x" is not read as 1, and the
    // twenty nines exceed even a 64-bit integer.
    const std::vector<Case> cases = {
        {"first to the end", "0", 3, std::vector<std::string>{"a", "c", "x"}},
        {"last to the top", "2", 0, std::vector<std::string>{"c", "x", "a"}},
        {"a leading plus", "+2", 1, std::vector<std::string>{"x", "c", "a"}},
        {"onto its own place", "1", 1, std::nullopt},
        {"just below its own place", "1", 2, std::nullopt},
        {"no payload", std::nullopt, 0, std::nullopt},
        {"an empty payload", "", 0, std::nullopt},
        {"not a number", "1x", 0, std::nullopt},
        {"a sign alone", "+", 0, std::nullopt},
        {"two signs", "+-1", 0, std::nullopt},
        {"out of range", "3", 0, std::nullopt},
        {"negative", "-1", 0, std::nullopt},
        {"overflowing", "99999999999999999999", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Backing backing{{row("x"), row("a"), row("c")}};
        auto& view = make(descriptor, backing.controls());
        EXPECT_EQ(view.dragType(), "app.vorlane.settings-list.regions");
        QMimeData data;
        // Without a payload the data has no entry of the list's type, as when something foreign is
        // dragged in.
        if (c.payload) {
            data.setData(QString::fromStdString(view.dragType()), *c.payload);
        }
        EXPECT_EQ(view.acceptDrop(data, c.dropRow), c.written.has_value());
        if (c.written) {
            EXPECT_EQ(backing.reorders, std::vector<std::vector<std::string>>{*c.written});
            EXPECT_EQ(rowIds(view.rows()), *c.written);
            // The reorder closure builds titles from ids, so the first title label shows whether
            // the cells followed the new order and not just the stored rows.
            EXPECT_EQ(part<QLabel>(view, 0, "settings.list.title")->text().toStdString(),
                      c.written->front());
        } else {
            EXPECT_TRUE(backing.reorders.empty());
            EXPECT_EQ(rowIds(view.rows()), (std::vector<std::string>{"x", "a", "c"}));
        }
    }
}

TEST_F(SettingsListViewTest, ARowsDragCarriesItsIndexAndOnlyItsOwnTableAcceptsIt) {
    auto descriptor = list("regions");
    descriptor.reorders = true;
    Backing backing{rowsNamed(3)};
    auto& view = make(descriptor, backing.controls());
    // The same descriptor gives the second list the same drag type, so the type alone cannot tell
    // the two apart; the source of the drag has to.
    Backing otherBacking{rowsNamed(3)};
    auto& other = make(descriptor, otherBacking.controls());

    // Rows 0 to 2 exist, so 2 is the last index that yields a drag, while 3 and -1 yield none.
    const auto data = view.pasteboardWriter(2);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data("app.vorlane.settings-list.regions"), "2");
    EXPECT_FALSE(view.pasteboardWriter(3));
    EXPECT_FALSE(view.pasteboardWriter(-1));

    EXPECT_TRUE(view.validateDrop(&view.tableView()));
    // The same key in another list, the list's own view around the table, or no source at all.
    EXPECT_FALSE(view.validateDrop(&other.tableView()));
    EXPECT_FALSE(view.validateDrop(&view.view()));
    EXPECT_FALSE(view.validateDrop(nullptr));

    // A list that does not reorder gives no drag and takes no drop, even of its own data.
    Backing fixedBacking{rowsNamed(3)};
    auto& fixed = make(list("regions"), fixedBacking.controls());
    EXPECT_FALSE(fixed.pasteboardWriter(0));
    EXPECT_FALSE(fixed.validateDrop(&fixed.tableView()));
    // The data holds the right type and an index that exists in this list, and moving row 2 to the
    // top would be a real change, so it is the missing reorders setting that refuses it.
    EXPECT_FALSE(fixed.acceptDrop(*data, 0));
    EXPECT_TRUE(fixedBacking.reorders.empty());
}

TEST_F(SettingsListViewTest, RowMenusAreNamedForTheirRowAndRunTheirVerbs) {
    auto descriptor = list();
    descriptor.rowMenuLabel = "More actions";
    Backing backing{{row("g1", "Work"), row("g2", "Play")}};
    int outlineRuns = 0;
    // After the text and the verb, the flags say in order whether a separator comes before the
    // entry, whether it is checked, and whether it is enabled. Three entries with one separator
    // therefore make four actions, with Glass at index 2.
    backing.menu = {
        {"Group Outline (Default)",
         [&]() -> std::optional<Rows> {
             ++outlineRuns;
             return std::nullopt;
         },
         false, true, true},
        {"Glass", [] { return std::optional<Rows>(Rows{row("g1", "Work")}); }, true, false, true},
        {"Pinned away", [] { return std::optional<Rows>(); }, false, false, false},
    };
    auto& view = make(descriptor, backing.controls());
    // Menus are asked for while the cells are built, once for each row and in row order, not when
    // a menu opens.
    EXPECT_EQ(backing.menuAskedFor, (std::vector<std::string>{"g1", "g2"}));

    auto* button = part<QToolButton>(view, 1, "settings.list.menu");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->accessibleName(), "More actions for Play");
    auto* menu = view.cellView(1)->findChild<QMenu*>("settings.list.rowMenu");
    ASSERT_NE(menu, nullptr);
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "Group Outline (Default)");
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "Glass");
    EXPECT_FALSE(actions[2]->isChecked());
    EXPECT_TRUE(actions[2]->isEnabled());
    EXPECT_FALSE(actions[3]->isEnabled());

    // A verb with no answer leaves the rows; one with rows replaces them.
    actions[0]->trigger();
    EXPECT_EQ(outlineRuns, 1);
    EXPECT_EQ(rowIds(view.rows()), (std::vector<std::string>{"g1", "g2"}));
    // Glass answers with a single row, so the cell whose menu is firing goes away as a result. The
    // actions are not used after this.
    actions[2]->trigger();
    EXPECT_EQ(rowIds(view.rows()), (std::vector<std::string>{"g1"}));
    EXPECT_EQ(static_cast<QTableWidget&>(view.tableView()).rowCount(), 1);
    // The menu is asked again for the row as it now stands.
    EXPECT_EQ(backing.menuAskedFor.back(), "g1");
}

TEST_F(SettingsListViewTest, NoMenuButtonWithoutAMenuLabelOrWithoutEntries) {
    struct Case {
        const char* name;
        std::optional<std::string> label;
        bool withEntries;
    };
    const std::vector<Case> cases = {
        {"a label without entries", "More actions", false},
        {"entries without a label", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto descriptor = list();
        descriptor.rowMenuLabel = c.label;
        Backing backing{{row("a")}};
        if (c.withEntries) {
            // The entry is valid and enabled, so the missing label is the only reason left for the
            // button to stay hidden.
            backing.menu = {
                {"Remove\u2026", [] { return std::optional<Rows>(); }, true, false, true}};
        }
        auto& view = make(descriptor, backing.controls());
        // The button is part of the cell either way and just stays hidden, whereas the menu is not
        // created at all.
        EXPECT_TRUE(part<QToolButton>(view, 0, "settings.list.menu")->isHidden());
        EXPECT_EQ(view.cellView(0)->findChild<QMenu*>("settings.list.rowMenu"), nullptr);
    }
}

TEST_F(SettingsListViewTest, TheActionButtonNeedsBothTheDeclarationAndTheClosure) {
    struct Case {
        const char* name;
        bool declared;
        bool closure;
    };
    const std::vector<Case> cases = {
        {"both", true, true}, {"declared only", true, false}, {"closure only", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto descriptor = list();
        descriptor.caption = "Drag to reorder.";
        if (c.declared) {
            descriptor.action = SettingsListAction{"Reset to Default Order", "Back to default."};
        }
        Backing backing{rowsNamed(2)};
        // Leaves the action closure unset when the case says so, while the descriptor decides
        // separately whether the button is declared.
        auto& view = make(descriptor, backing.controls(c.closure));
        // The list's own caption is not tied to the action, so it must show in all three cases.
        EXPECT_EQ(view.view().findChild<QLabel*>("settings.list.caption")->text(),
                  "Drag to reorder.");
        auto* button = view.view().findChild<QPushButton*>("settings.list.action");
        auto* caption = view.view().findChild<QLabel*>("settings.list.action.caption");
        ASSERT_EQ(button != nullptr, c.declared && c.closure);
        EXPECT_EQ(caption != nullptr, c.declared && c.closure);
        if (!button) {
            continue;
        }
        EXPECT_EQ(button->text(), "Reset to Default Order");
        EXPECT_EQ(caption->text(), "Back to default.");
        const int reads = backing.reads;
        button->click();
        EXPECT_EQ(backing.actions, 1);
        // One more read, and no more than one: the action returns no rows, so the view has to
        // fetch them again to find "reset".
        EXPECT_EQ(backing.reads, reads + 1);
        EXPECT_EQ(rowIds(view.rows()), (std::vector<std::string>{"reset"}));
    }
}

TEST_F(SettingsListViewTest, OnlyItsOwnViewsAreLists) {
    Backing backing{rowsNamed(1)};
    auto& view = make(list(), backing.controls());
    // The lookup accepts the outer widget alone. The table inside it gives null, so code holding
    // an inner widget has to find the outer one first, and a null widget is allowed and gives
    // null.
    EXPECT_EQ(SettingsListView::of(&view.view()), &view);
    EXPECT_EQ(SettingsListView::of(&view.tableView()), nullptr);
    EXPECT_EQ(SettingsListView::of(nullptr), nullptr);
    EXPECT_EQ(view.tableView().accessibleName(), "Demo list");
}

} // namespace
} // namespace vorlane
