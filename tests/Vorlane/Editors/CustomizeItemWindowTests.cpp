#include "Vorlane/Editors/CustomizeItemWindow.h"

#include "Platform/UI/ThemeIconNames.h"
#include "Vorlane/Editors/IconChooser.h"
#include "tests/Support/HeldWorker.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

class CustomizeItemInspectorTest : public test_support::GuiTestSuite {
protected:
    void TearDown() override {
        inspector.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    CustomizeItemInspectorController& open(const RenderOverrideDraft& draft = {}) {
        inspector = std::make_unique<CustomizeItemInspectorController>(
            draft, [this](const RenderOverrideDraft& sent) { commits.push_back(sent); },
            [this] { ++closes; }, worker);
        inspector->showWindow();
        return *inspector;
    }

    // Keys as the user types them into the field.
    static void type(QLineEdit& field, const std::string& text) {
        for (const char character : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(character)));
            QCoreApplication::sendEvent(&field, &press);
        }
    }
    static void pressReturn(QLineEdit& field) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&field, &press);
    }

    // Declared before the controller, which it outlives.
    test_support::HeldWorker worker;
    std::unique_ptr<CustomizeItemInspectorController> inspector;
    std::vector<RenderOverrideDraft> commits;
    int closes = 0;
};

const CodableColor red{1, 0, 0, 1};
const CodableColor halfBlue{0, 0, 1, 0.5};

TEST_F(CustomizeItemInspectorTest, AnItemWithoutAnOverrideOpensEmptyWithEveryColourOff) {
    auto& shown = open();
    EXPECT_EQ(shown.window().windowTitle().toStdString(), "Customize Item");
    EXPECT_EQ(shown.window().width(), 360);
    EXPECT_GE(shown.window().height(), 320);
    EXPECT_EQ(shown.window().minimumSize(), shown.window().maximumSize()) << "not resizable";
    EXPECT_TRUE(shown.window().isVisible());
    EXPECT_TRUE(shown.nameField().text().isEmpty());
    EXPECT_EQ(shown.nameField().placeholderText().toStdString(), "Custom name");
    EXPECT_TRUE(shown.symbolField().text().isEmpty());
    EXPECT_FALSE(shown.symbolField().placeholderText().isEmpty());
    for (auto* row : {&shown.tintRow(), &shown.foregroundRow(), &shown.backgroundRow()}) {
        EXPECT_FALSE(row->toggle().isChecked());
        EXPECT_FALSE(row->well().isEnabled());
    }
    EXPECT_TRUE(commits.empty()) << "opening commits nothing";
}

TEST_F(CustomizeItemInspectorTest, AnOverrideOpensAsItsOwnDraft) {
    const RenderOverrideDraft draft{"folder", "Work", red, std::nullopt, halfBlue};
    auto& shown = open(draft);
    EXPECT_EQ(shown.nameField().text().toStdString(), "Work");
    EXPECT_EQ(shown.symbolField().text().toStdString(), "folder");
    EXPECT_TRUE(shown.tintRow().well().isEnabled());
    EXPECT_FALSE(shown.foregroundRow().well().isEnabled());
    EXPECT_TRUE(shown.backgroundRow().toggle().isChecked());
    const auto current = shown.currentDraft();
    EXPECT_EQ(current.label, draft.label);
    EXPECT_EQ(current.symbolName, draft.symbolName);
    EXPECT_EQ(current.foreground, std::nullopt);
    ASSERT_TRUE(current.tint && current.background);
    for (const auto& [got, want] :
         {std::pair{*current.tint, red}, {*current.background, halfBlue}}) {
        EXPECT_NEAR(got.red, want.red, 1e-3);
        EXPECT_NEAR(got.green, want.green, 1e-3);
        EXPECT_NEAR(got.blue, want.blue, 1e-3);
        EXPECT_NEAR(got.alpha, want.alpha, 1e-3);
    }
}

// The name commits when its editing ends; the icon as it is typed, so the bar shows each name the
// theme draws at once.
TEST_F(CustomizeItemInspectorTest, TheNameCommitsWhenItsEditingEndsAndTheIconAsItIsTyped) {
    const RenderOverrideDraft draft{"folder", "", red, std::nullopt, std::nullopt};
    auto& shown = open(draft);
    type(shown.nameField(), "Mail");
    EXPECT_EQ(shown.nameField().text().toStdString(), "Mail");
    EXPECT_TRUE(commits.empty()) << "no commit per keystroke";
    pressReturn(shown.nameField());
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits.front().label, "Mail");
    EXPECT_EQ(commits.front().symbolName, "folder") << "the whole draft, not the change";
    EXPECT_TRUE(commits.front().tint.has_value());
    EXPECT_FALSE(commits.front().background.has_value());

    type(shown.symbolField(), "  ");
    ASSERT_EQ(commits.size(), 3u) << "one commit per keystroke in the icon field";
    EXPECT_EQ(commits[1].symbolName, "folder ");
    EXPECT_EQ(commits.back().symbolName, "folder  ") << "texts go exactly as they stand";
    EXPECT_EQ(commits.back().label, "Mail");
    pressReturn(shown.symbolField());
    EXPECT_EQ(commits.size(), 3u) << "Return commits nothing the typing did not";
}

// The chooser opens at once and lists the theme's icon names once they are read off the main
// thread, narrowed by what the search holds by then; a name chosen from it goes into the icon
// field and is committed; the window says which item it edits.
TEST_F(CustomizeItemInspectorTest, AnIconChosenFromTheThemesListIsCommittedAndTheItemIsNamed) {
    auto& shown = open(RenderOverrideDraft{"", "", {}, {}, {}});
    EXPECT_FALSE(shown.itemLabel().isVisible()) << "no name before the bar tells it";
    shown.setItemName("Probe one");
    EXPECT_TRUE(shown.itemLabel().isVisible());
    EXPECT_EQ(shown.itemLabel().text().toStdString(),
              "The look of \u201cProbe one\u201d on the bar");

    const auto all = platform::themeIconNames();
    ASSERT_FALSE(all.empty()) << "the test's icon theme lists no icon";
    const std::string wanted = all.back();
    shown.chooseIconButton().click();
    auto* chooser = shown.iconChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->dialog().isVisible()) << "the chooser waits for no reading of the theme";
    EXPECT_TRUE(chooser->shownNames().empty());
    ASSERT_EQ(worker.jobs.size(), 1u) << "the theme's names are read on the worker";
    // The search typed while the names are read narrows them once they come.
    type(chooser->searchField(), wanted);
    worker.runAll();
    executor.runUntilIdle();
    const auto narrowed = chooser->shownNames();
    ASSERT_FALSE(narrowed.empty());
    EXPECT_TRUE(std::ranges::all_of(narrowed, [&](const std::string& name) {
        return QString::fromStdString(name).contains(QString::fromStdString(wanted),
                                                     Qt::CaseInsensitive);
    })) << ::testing::PrintToString(narrowed);
    EXPECT_TRUE(commits.empty()) << "searching commits nothing";
    // Return takes the first row the search leaves.
    pressReturn(chooser->searchField());
    EXPECT_FALSE(chooser->dialog().isVisible());
    EXPECT_EQ(shown.symbolField().text().toStdString(), narrowed.front());
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits.back().symbolName, narrowed.front());
    chooser->searchField().clear();
    EXPECT_EQ(chooser->shownNames(), all) << "the list is the theme lookup's, whole";
    // Opened again, the chooser lists what it read: the theme is not read again.
    shown.chooseIconButton().click();
    EXPECT_TRUE(chooser->dialog().isVisible());
    EXPECT_TRUE(worker.jobs.empty());
}

TEST_F(CustomizeItemInspectorTest, AWindowClosedWhileTheThemesNamesAreReadTakesNoneOfThem) {
    open().chooseIconButton().click();
    ASSERT_EQ(worker.jobs.size(), 1u);
    inspector.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The reading ends after the window and its chooser went: its names go nowhere.
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_TRUE(commits.empty());
}

TEST_F(CustomizeItemInspectorTest, AnIconNameNothingDrawsIsNamedUnderTheFieldAndStillCommitted) {
    auto& shown = open(RenderOverrideDraft{"no-such-icon-anywhere", "", {}, {}, {}});
    EXPECT_TRUE(shown.symbolNote().isVisible()) << "a stored name that draws nothing says so";
    const int tallWhileNoted = shown.window().height();
    const QPoint closeAt = shown.closeButton().mapTo(&shown.window(), QPoint(0, 0));
    struct Case {
        std::string typed;
        bool noted;
    };
    // The kit's own artwork, a blank field (the item keeps its icon) and a made-up name.
    for (const auto& c : std::vector<Case>{{"folder", false}, {"", false}, {"xyz.none", true}}) {
        SCOPED_TRACE(c.typed);
        shown.symbolField().clear();
        type(shown.symbolField(), c.typed);
        pressReturn(shown.symbolField());
        EXPECT_EQ(shown.symbolNote().isVisible(), c.noted);
        ASSERT_FALSE(commits.empty());
        EXPECT_EQ(commits.back().symbolName, c.typed) << "the name goes as typed";
        // Nothing below the field moves as the note comes and goes (a click on Close ends the
        // field's editing, and must still land).
        EXPECT_EQ(shown.window().height(), tallWhileNoted);
        EXPECT_EQ(shown.closeButton().mapTo(&shown.window(), QPoint(0, 0)), closeAt);
    }
    EXPECT_EQ(shown.window().minimumSize(), shown.window().maximumSize()) << "not resizable";
}

TEST_F(CustomizeItemInspectorTest, EachColourBoxCommitsAtOnceAndSwitchesItsWell) {
    using Row = ColorRow& (CustomizeItemInspectorController::*)() const;
    using Field = std::optional<CodableColor> RenderOverrideDraft::*;
    struct Case {
        std::string name;
        Row row;
        Field field;
    };
    const std::vector<Case> cases{
        {"tint", &CustomizeItemInspectorController::tintRow, &RenderOverrideDraft::tint},
        {"foreground", &CustomizeItemInspectorController::foregroundRow,
         &RenderOverrideDraft::foreground},
        {"background", &CustomizeItemInspectorController::backgroundRow,
         &RenderOverrideDraft::background},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commits.clear();
        auto& shown = open();
        auto& row = (shown.*c.row)();
        row.toggle().click();
        ASSERT_EQ(commits.size(), 1u);
        EXPECT_TRUE(row.well().isEnabled());
        ASSERT_TRUE((commits.back().*c.field).has_value()) << "the well's colour is sent at once";
        EXPECT_EQ(*(commits.back().*c.field), (CodableColor{1, 1, 1, 1}));
        for (const Field other : {&RenderOverrideDraft::tint, &RenderOverrideDraft::foreground,
                                  &RenderOverrideDraft::background}) {
            if (other != c.field) {
                EXPECT_FALSE((commits.back().*other).has_value()) << "the other boxes stay off";
            }
        }

        row.wellChose(QColor::fromRgbF(0, 1, 0, 1));
        ASSERT_EQ(commits.size(), 2u) << "every colour the well sends commits";
        EXPECT_EQ(*(commits.back().*c.field), (CodableColor{0, 1, 0, 1}));

        row.toggle().click();
        ASSERT_EQ(commits.size(), 3u);
        EXPECT_FALSE((commits.back().*c.field).has_value()) << "off removes the colour at once";
        EXPECT_FALSE(row.well().isEnabled());
    }
}

TEST_F(CustomizeItemInspectorTest, AColourWithoutAnSRGBFormIsCommittedAsNoColour) {
    const RenderOverrideDraft draft{"", "", red, std::nullopt, std::nullopt};
    auto& shown = open(draft);
    shown.tintRow().wellChose(QColor());
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_FALSE(commits.back().tint.has_value());
}

TEST_F(CustomizeItemInspectorTest, ClosingEndsTheEditingWithoutACommit) {
    auto& shown = open();
    type(shown.nameField(), "Half typed");
    EXPECT_TRUE(shown.window().close());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(shown.window().isVisible());
    // Focus leaving the changed field as the window goes is no end of an edit.
    Q_EMIT shown.nameField().editingFinished();
    EXPECT_TRUE(commits.empty());

    inspector.reset();
    EXPECT_EQ(closes, 1) << "ending the controller is no close";
}

TEST_F(CustomizeItemInspectorTest, TheCloseButtonEndsTheEditingAsClosingTheWindowDoes) {
    auto& shown = open(RenderOverrideDraft{"folder", "Mail", {}, {}, {}});
    ASSERT_TRUE(shown.closeButton().isVisible()) << "the window shows a way to finish";
    EXPECT_EQ(shown.closeButton().text().toStdString(),
              CustomizeItemInspectorController::closeTitle);
    shown.closeButton().click();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(shown.window().isVisible());
    EXPECT_TRUE(commits.empty()) << "nothing changed, so nothing is committed";
}

} // namespace
} // namespace vorlane
