/*
 * Builds pages in a DetailViewController from small hand-made sections, then checks which rows
 * became controls, what they show and which writes they send. The free helpers make rows whose
 * label equals their key, and the fixture's render hands them to buildExtensionPage with an
 * in-memory reader and writer. Tests look controls up by owner and key, click or activate them,
 * and compare the recorded writes. The writer only records, so a value that a page should read has
 * to be stored before render. Custom views are counted as they are made, which tells a rebuilt
 * page from one left alone.
 */
#include "Vorlane/SettingsWindow/DetailViewController.h"

#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace vorlane {
namespace {

using test_support::SettingsWrite;

// The binding carries just the key; the control is later found under the owner of the section that
// holds the row. With no condition the row is shown whatever the store holds.
SettingsRow toggle(const std::string& key, std::optional<SettingsCondition> when = {}) {
    SettingsToggle control;
    control.label = key;
    control.binding = {key, std::nullopt};
    control.visibleWhen = std::move(when);
    return SettingsRow::toggle(control);
}

// Returns the bare control, not a row, so that matrix cells can be made from it as well as picker
// rows.
SettingsPicker pickerControl(const std::string& key,
                             std::vector<PickerOption> options = {{"One", "one"}, {"Two", "two"}}) {
    SettingsPicker control;
    control.label = key;
    control.options = std::move(options);
    // The first option is the default; the check keeps front() from being called on an empty list,
    // which the matrix test passes on purpose.
    control.defaultValue = control.options.empty() ? "" : control.options.front().value;
    control.binding = {key, std::nullopt};
    return control;
}

SettingsRow picker(const std::string& key, std::optional<SettingsCondition> when = {}) {
    auto control = pickerControl(key);
    control.visibleWhen = std::move(when);
    return SettingsRow::picker(control);
}

SettingsRow custom(const std::string& key) {
    SettingsCustomViewKey control;
    control.key = key;
    control.label = key;
    return SettingsRow::custom(control);
}

OwnedSettingsSection section(const std::string& owner, const std::string& title,
                             std::vector<SettingsRow> rows) {
    return {owner, {title, std::move(rows)}};
}

class DetailViewControllerTest : public test_support::GuiTestSuite {
protected:
    // The controlling keys are worked out from the same sections that are drawn, so a write to a
    // key that a condition names rebuilds the page, while a write to another key does not.
    void render(const std::vector<OwnedSettingsSection>& sections,
                const SettingsPage& defaultsPage = {}) {
        detail->buildExtensionPage("page", "Page", sections, defaultsPage, {},
                                   DetailViewController::controllingKeys(sections),
                                   settings.reader(), settings.rowWriter(),
                                   [this](const std::string& key) -> QWidget* {
                                       // Runs once for each custom row on each build, so on a page
                                       // with one such row the count equals the number of builds.
                                       ++customViewsMade;
                                       return new QLabel(QString::fromStdString("custom " + key));
                                   },
                                   {});
    }

    // Gives "owner/key" for each entry in the control map. Rows hidden by their condition have no
    // entry and so are missing here; being a set, it says nothing about row order.
    std::set<std::string> shownKeys() const {
        std::set<std::string> keys;
        for (const auto& [owned, control] : detail->controlsByRowLabel()) {
            keys.insert(owned.extensionID + "/" + owned.key);
        }
        return keys;
    }

    // Null means either that no such row is shown or that its control is of another type. The
    // pointer belongs to the page as now built, so look it up again after a rebuild.
    template <class Control> Control* control(const std::string& owner, const std::string& key) {
        const auto found = detail->controlsByRowLabel().find({owner, key});
        return found == detail->controlsByRowLabel().end() ? nullptr
                                                           : qobject_cast<Control*>(found->second);
    }

    test_support::MemorySettings settings;
    std::shared_ptr<DetailViewController> detail = DetailViewController::make();
    int customViewsMade = 0;
};

TEST_F(DetailViewControllerTest, ControllingWriteRebuildsOnceWithTheWrittenValueWinning) {
    const std::vector<OwnedSettingsSection> sections = {
        section("ext.a", "Main",
                {toggle("showExtra"), picker("extraMode", SettingsCondition("showExtra", {"true"})),
                 toggle("useGap"), picker("gapMode", SettingsCondition("useGap", {"true"})),
                 picker("other"), custom("probe")})};
    render(sections);
    EXPECT_EQ(detail->renderedTitle(), "Page");
    EXPECT_EQ(shownKeys(), (std::set<std::string>{"ext.a/showExtra", "ext.a/useGap", "ext.a/other",
                                                  "ext.a/probe"}));
    EXPECT_EQ(customViewsMade, 1);

    // The writer records without storing, as the live one applies writes only later.
    QPointer<QCheckBox> showExtra = control<QCheckBox>("ext.a", "showExtra");
    ASSERT_TRUE(showExtra);
    // Nothing is stored, so the box starts off and the click writes "true". The rebuild judges
    // conditions with that value, which brings in extraMode, while gapMode still waits for useGap.
    showExtra->click();
    EXPECT_EQ(settings.writes, (std::vector<SettingsWrite>{{"ext.a", "showExtra", "true"}}));
    EXPECT_EQ(customViewsMade, 2);
    EXPECT_TRUE(shownKeys().contains("ext.a/extraMode"));
    ASSERT_NE(control<QCheckBox>("ext.a", "showExtra"), nullptr);
    EXPECT_TRUE(control<QCheckBox>("ext.a", "showExtra")->isChecked());
    // The old controls leave the page at once and go when the loop next turns.
    ASSERT_TRUE(showExtra);
    EXPECT_EQ(showExtra->parent(), nullptr);
    // No event loop runs in the test, so the deferred deletes are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(showExtra);

    // A key no condition reads leaves the page as it is.
    auto* other = control<QComboBox>("ext.a", "other");
    ASSERT_NE(other, nullptr);
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user,
    // so the signal is sent separately.
    other->setCurrentIndex(1);
    Q_EMIT other->activated(1);
    EXPECT_EQ(customViewsMade, 2);
    EXPECT_EQ(control<QComboBox>("ext.a", "other"), other);

    // A second controlling write carries only its own value: the first comes from the store
    // again, which still holds nothing.
    control<QCheckBox>("ext.a", "useGap")->click();
    EXPECT_EQ(customViewsMade, 3);
    EXPECT_TRUE(shownKeys().contains("ext.a/gapMode"));
    EXPECT_FALSE(shownKeys().contains("ext.a/extraMode"));
    EXPECT_FALSE(control<QCheckBox>("ext.a", "showExtra")->isChecked());
}

// A condition names a bare key, and here two owners each have a "mode". With x under ext.a and y
// under ext.b the later y wins: whenX is hidden though its own owner holds x, and whenY is shown.
// With nothing under ext.b, x stands and the result turns round.
TEST_F(DetailViewControllerTest, SameKeyNameAcrossOwnersIsJudgedByTheLaterSectionsValue) {
    const std::vector<OwnedSettingsSection> sections = {
        section("ext.a", "A", {picker("mode"), toggle("whenX", SettingsCondition("mode", {"x"}))}),
        section("ext.b", "B", {toggle("whenY", SettingsCondition("mode", {"y"}))}),
    };
    struct Case {
        std::optional<std::string> a, b;
        std::set<std::string> shown;
    };
    const Case cases[] = {
        {"x", "y", {"ext.a/mode", "ext.b/whenY"}},
        {"x", std::nullopt, {"ext.a/mode", "ext.a/whenX"}},
    };
    for (const auto& c : cases) {
        // Starts from an empty store; otherwise the "y" stored for ext.b in the first case would
        // still decide the second.
        settings = {};
        if (c.a) {
            settings.store("ext.a", "mode", *c.a);
        }
        if (c.b) {
            settings.store("ext.b", "mode", *c.b);
        }
        render(sections);
        EXPECT_EQ(shownKeys(), c.shown) << c.b.value_or("<none>");
    }
}

// The hidden first section must not shift ownership: flag has to read "true" from ext.b and write
// "false" back there, not to ext.a.
TEST_F(DetailViewControllerTest, RowsAfterAHiddenSectionBelongToTheirOwnSectionsOwner) {
    settings.store("ext.b", "flag", "true");
    const std::vector<OwnedSettingsSection> sections = {
        section("ext.a", "Hidden", {toggle("ghost", SettingsCondition("never", {"yes"}))}),
        section("ext.b", "Shown", {toggle("flag")}),
    };
    render(sections);
    EXPECT_EQ(shownKeys(), (std::set<std::string>{"ext.b/flag"}));
    auto* flag = control<QCheckBox>("ext.b", "flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->isChecked());
    flag->click();
    EXPECT_EQ(settings.writes, (std::vector<SettingsWrite>{{"ext.b", "flag", "false"}}));
}

TEST_F(DetailViewControllerTest, APageOfHiddenRowsShowsItsHeadingAndAnEmptyGrid) {
    // A page with a visible row comes first, so the empty map and grid below show that a new build
    // clears the old one.
    render({section("ext.a", "Main", {toggle("shown")})});
    ASSERT_FALSE(detail->controlsByRowLabel().empty());
    render({section("ext.a", "Main", {toggle("ghost", SettingsCondition("never", {"yes"}))})});
    EXPECT_TRUE(detail->controlsByRowLabel().empty());
    auto* grid = detail->contentView().findChild<QGridLayout*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->count(), 0);
    auto* title = detail->contentView().findChild<QLabel*>("settings.form.title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Page");
}

// The map is keyed by owner and key, so a toggle and a picker that share both leave one entry, and
// the picker, added last, is the one found.
TEST_F(DetailViewControllerTest, ALaterRowWithTheSameOwnerAndKeyReplacesTheEarlierEntry) {
    render({section("ext.a", "Main", {toggle("same"), picker("same")})});
    EXPECT_EQ(detail->controlsByRowLabel().size(), 1u);
    EXPECT_NE(control<QComboBox>("ext.a", "same"), nullptr);
}

TEST_F(DetailViewControllerTest, MatrixColumnsFitTheirWidestOptionAndRowsKeepTheirOwnCells) {
    SettingsMatrix matrix;
    matrix.label = "Corners";
    // There are two titles but the Top row has three cells, so its third cell has no column to
    // take a width from.
    matrix.columnTitles = {"Look", "Empty"};
    auto look = pickerControl("look", {{"Dot", "dot"}, {"A much longer option", "long"}});
    auto empty = pickerControl("empty", {});
    auto extra = pickerControl("extra");
    matrix.rows = {{"Top", {look, empty, extra}}, {"Bottom", {look}}};

    // The expected widths rest on the application font at 13 points; the figures below match only
    // while the controller measures with the same font.
    const QFontMetricsF metrics = [] {
        QFont font = QApplication::font();
        font.setPointSizeF(13);
        return QFontMetricsF(font);
    }();
    // Rounded up so that a fraction never cuts the text: an advance of 120.25 counts as 121 before
    // the fixed extra is added.
    const int lookWidth =
        static_cast<int>(std::ceil(metrics.horizontalAdvance("A much longer option"))) +
        DetailViewController::matrixColumnChrome;
    // A column whose pickers have no options is as wide as the fixed extra alone.
    EXPECT_EQ(DetailViewController::matrixColumnWidths(matrix),
              (std::vector<int>{lookWidth, DetailViewController::matrixColumnChrome}));

    settings.store("ext.a", "look", "long");
    render({section("ext.a", "Badges", {SettingsRow::matrix(matrix)})});
    EXPECT_TRUE(detail->controlsByRowLabel().empty()); // cells have no entries
    auto* grid = detail->contentView().findChild<QGridLayout*>();
    ASSERT_NE(grid, nullptr);
    // Header, matrix header, two data rows.
    ASSERT_EQ(grid->rowCount(), 4);
    // Rows 0 and 1 are the two headers, so data starts at row 2. Column 0 holds the row's label
    // and column 1 one widget with all of that row's cells.
    auto* top = grid->itemAtPosition(2, 1)->widget();
    auto* bottom = grid->itemAtPosition(3, 1)->widget();
    EXPECT_EQ(qobject_cast<QLabel*>(grid->itemAtPosition(2, 0)->widget())->text(), "Top");
    // The list follows the order of the cells in the row: 0 is look, 1 is empty and 2 is extra.
    const auto topCells = top->findChildren<QComboBox*>();
    ASSERT_EQ(topCells.size(), 3);
    EXPECT_EQ(bottom->findChildren<QComboBox*>().size(), 1);
    EXPECT_EQ(topCells[0]->width(), lookWidth);
    EXPECT_EQ(topCells[0]->currentText(), "A much longer option");
    EXPECT_EQ(topCells[0]->accessibleName(), "look");
    EXPECT_EQ(topCells[1]->width(), DetailViewController::matrixColumnChrome);
    EXPECT_EQ(topCells[2]->minimumWidth(), 0); // beyond the column titles: not constrained
    // Index 1 of the default options is "two", and the write goes to the section's owner although
    // the cell has no entry in the map.
    topCells[2]->setCurrentIndex(1);
    Q_EMIT topCells[2]->activated(1);
    EXPECT_EQ(settings.writes, (std::vector<SettingsWrite>{{"ext.a", "extra", "two"}}));
}

// The same k1 counts once for each owner that reads it, and a compound condition gives up each key
// inside it, so three pairs come out of two rows.
TEST_F(DetailViewControllerTest, ControllingKeysAreTakenUnderEachSectionsOwner) {
    const auto keys = DetailViewController::controllingKeys({
        section("ext.a", "A", {toggle("x", SettingsCondition("k1", {"true"}))}),
        section("ext.b", "B",
                {picker("y", SettingsCondition::all({SettingsCondition("k1", {"a"}),
                                                     SettingsCondition("k2", {"b"})}))}),
    });
    EXPECT_EQ(keys, (OwnedSettingsKeySet{{"ext.a", "k1"}, {"ext.b", "k1"}, {"ext.b", "k2"}}));
}

} // namespace
} // namespace vorlane
