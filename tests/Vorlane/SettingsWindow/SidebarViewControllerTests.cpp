#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlane {
namespace {

using namespace settings_test;

class SidebarViewControllerTest : public test_support::GuiTestSuite {
protected:
    std::shared_ptr<const SettingsHostModel> model(const std::string& longTitle = "Beta") {
        (void)registry->declare(DeclaredSettingsPane{
            SettingsPage{"alpha",
                         "Alpha",
                         {SettingsSection{"Scrolling",
                                          {toggle("Justify items", "justifyItems"),
                                           toggle("Justify gaps", "justifyGaps"),
                                           toggle("Wheel", "wheel")}}},
                         {}},
            "com.example.alpha"});
        (void)registry->declare(DeclaredSettingsPane{
            SettingsPage{
                "beta", longTitle, {SettingsSection{"Look", {toggle("Tint", "tint")}}}, {}},
            "com.example.beta"});
        return std::make_shared<const SettingsHostModel>(
            registry, std::vector<std::string>{}, std::vector<std::string>{},
            SettingsHostPages::none(), SettingsHostModel::SettingValue{});
    }

    void press(QWidget& target, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }

    QString announced(const SidebarViewController& sidebar) {
        auto* label = sidebar.view().findChild<QLabel*>("settings.search.announcement");
        return label ? label->accessibleName() : QString("<no label>");
    }

    bool showsResults(const SidebarViewController& sidebar) {
        return sidebar.view().findChild<QStackedWidget*>()->currentWidget() ==
               &sidebar.resultsList();
    }

    std::shared_ptr<DeclaredSettingsPaneRegistry> registry =
        std::make_shared<DeclaredSettingsPaneRegistry>();
};

TEST_F(SidebarViewControllerTest, CountsAreAnnouncedInWords) {
    EXPECT_EQ(SidebarViewController::announcementText(0), "No settings found");
    EXPECT_EQ(SidebarViewController::announcementText(1), "1 setting found");
    EXPECT_EQ(SidebarViewController::announcementText(3), "3 settings found");
}

TEST_F(SidebarViewControllerTest, FirstRowIsSelectedWithoutTellingAndLaterSelectionsTell) {
    SidebarViewController sidebar(model());
    const auto nodes = sidebar.selectedEntryID();
    ASSERT_TRUE(nodes);
    std::vector<std::string> told;
    sidebar.onSelect = [&](const SettingsHostModel::Entry& entry) { told.push_back(entry.id); };
    EXPECT_TRUE(told.empty());
    const auto* outline = static_cast<QTreeWidget*>(&sidebar.outline());
    ASSERT_EQ(outline->topLevelItemCount(), 2);
    EXPECT_EQ(outline->topLevelItem(0)->text(0), "Alpha");

    const auto betaID = registry->allPanes()[1].extensionID;
    sidebar.selectEntry(betaID);
    EXPECT_EQ(sidebar.selectedEntryID(), betaID);
    sidebar.selectEntry("no.such.entry");
    EXPECT_EQ(sidebar.selectedEntryID(), betaID);
    EXPECT_EQ(told, (std::vector<std::string>{betaID}));
}

TEST_F(SidebarViewControllerTest, AReloadKeepsEachSectionOpenOrClosedAndTheSelection) {
    using Entry = SettingsHostModel::Entry;
    using Kind = SettingsHostModel::EntryKind;
    const auto leaf = [](const std::string& id) {
        return std::make_shared<const SettingsSidebarNode>(Entry{id, id, Kind::hostOwned(id)},
                                                           SettingsHostModel::SidebarNodes{});
    };
    const auto open = std::make_shared<const SettingsSidebarNode>(
        Entry{"open", "Open", Kind::hostOwned("open")},
        SettingsHostModel::SidebarNodes{leaf("open.a"), leaf("open.b")});
    const auto closed = std::make_shared<const SettingsSidebarNode>(
        Entry{"closed", "Closed", Kind::hostOwned("closed")},
        SettingsHostModel::SidebarNodes{leaf("closed.a")});
    SidebarViewController sidebar(model(), SettingsHostModel::SidebarNodes{open, closed});
    EXPECT_EQ(sidebar.isExpanded("open"), true);
    ASSERT_TRUE(sidebar.setExpanded("closed", false));
    EXPECT_FALSE(sidebar.setExpanded("no.such.entry", true));
    EXPECT_EQ(sidebar.isExpanded("no.such.entry"), std::nullopt);
    sidebar.selectEntry("open.b");
    sidebar.setExpanded("closed", false);

    sidebar.reloadOutline();
    EXPECT_EQ(sidebar.isExpanded("open"), true);
    EXPECT_EQ(sidebar.isExpanded("closed"), false);
    EXPECT_EQ(sidebar.selectedEntryID(), "open.b");
    const auto* outline = static_cast<QTreeWidget*>(&sidebar.outline());
    ASSERT_EQ(outline->topLevelItemCount(), 2);
    EXPECT_EQ(outline->topLevelItem(0)->text(0), "Open");
    ASSERT_EQ(outline->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(outline->topLevelItem(0)->child(1)->text(0), "open.b");
}

TEST_F(SidebarViewControllerTest, SearchShowsResultsWithTheirPathsAndAnnouncesTheCount) {
    SidebarViewController sidebar(model());
    sidebar.updateSearch("justify");
    ASSERT_EQ(sidebar.results().size(), 2u);
    EXPECT_TRUE(showsResults(sidebar));
    auto* list = static_cast<QListWidget*>(&sidebar.resultsList());
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(announced(sidebar), "2 settings found");
    auto* cell = list->itemWidget(list->item(0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->findChild<QLabel*>("controlLabel")->text(), "Justify items");
    EXPECT_EQ(cell->findChild<QLabel*>("pathLabel")->text(), "Alpha > Scrolling");
    EXPECT_EQ(list->item(0)->data(Qt::AccessibleTextRole).toString(),
              "Alpha > Scrolling > Justify items");
    EXPECT_EQ(list->item(0)->sizeHint().height(), SidebarViewController::resultRowHeight);

    // The rows of the next query say what it found, not what the last one did.
    sidebar.updateSearch("wheel");
    EXPECT_EQ(announced(sidebar), "1 setting found");
    ASSERT_EQ(list->count(), 1);
    cell = list->itemWidget(list->item(0));
    EXPECT_EQ(cell->findChild<QLabel*>("controlLabel")->text(), "Wheel");
    EXPECT_EQ(list->item(0)->data(Qt::AccessibleTextRole).toString(), "Alpha > Scrolling > Wheel");
    sidebar.updateSearch("justify");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemWidget(list->item(1))->findChild<QLabel*>("controlLabel")->text(),
              "Justify gaps");
    sidebar.updateSearch("nothing like it");
    EXPECT_TRUE(showsResults(sidebar));
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(announced(sidebar), "No settings found");

    // Blanks alone still ask the model, but show the outline.
    sidebar.updateSearch("   ");
    EXPECT_FALSE(showsResults(sidebar));
}

TEST_F(SidebarViewControllerTest, KeysMoveBetweenFieldAndResultsAndOpenTheSelectedResult) {
    SidebarViewController sidebar(model());
    std::vector<std::string> opened;
    sidebar.onSelectResult = [&](const SettingsSearchResult& result) {
        opened.push_back(result.rowLabel);
    };
    sidebar.view().show();
    QApplication::setActiveWindow(&sidebar.view());
    auto* field = static_cast<QLineEdit*>(&sidebar.searchField());
    auto* list = static_cast<QListWidget*>(&sidebar.resultsList());
    field->setFocus();
    field->setText("justify");
    ASSERT_EQ(sidebar.results().size(), 2u);

    press(*field, Qt::Key_Return);
    press(*field, Qt::Key_Down);
    EXPECT_TRUE(list->hasFocus());
    list->setCurrentRow(1);
    press(*list, Qt::Key_Enter);
    press(*list, Qt::Key_Return);
    EXPECT_EQ(opened, (std::vector<std::string>{"Justify items", "Justify gaps", "Justify gaps"}));

    press(*list, Qt::Key_Escape);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "justify");
    press(*field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(showsResults(sidebar));
}

// Counts the key presses that reach a widget, taking none.
class KeyPressCount : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            ++count;
        }
        return false;
    }
};

// A press with control, option or command held belongs to the bar's shortcuts: the lists let it
// go on up to the window, whose untaken presses the bar's keys are offered; bare arrows still
// move their selection and stay theirs.
TEST_F(SidebarViewControllerTest, ChordsGoByTheListsWhileBareArrowsMoveTheirSelection) {
    QWidget window;
    KeyPressCount reached;
    window.installEventFilter(&reached);
    SidebarViewController sidebar(model());
    sidebar.view().setParent(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    auto* outline = static_cast<QTreeWidget*>(&sidebar.outline());
    outline->setFocus();
    auto* const first = outline->currentItem();
    ASSERT_NE(first, nullptr);

    int sent = 0;
    for (const auto modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
          Qt::KeyboardModifiers(Qt::MetaModifier),
          Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier}) {
        for (const int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right}) {
            QKeyEvent chord(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(outline, &chord);
            ++sent;
            EXPECT_EQ(outline->currentItem(), first) << key;
        }
    }
    EXPECT_EQ(reached.count, sent);

    press(*outline, Qt::Key_Down);
    EXPECT_NE(outline->currentItem(), first);
    EXPECT_EQ(reached.count, sent);
}

TEST_F(SidebarViewControllerTest, FittedWidthCoversTheWidestLabel) {
    SidebarViewController narrow(model());
    const int narrowWidth = narrow.fittingSidebarWidth();
    registry = std::make_shared<DeclaredSettingsPaneRegistry>();
    SidebarViewController wide(model("A page with a very long title indeed"));
    const int wideWidth = wide.fittingSidebarWidth();
    const QFontMetrics metrics(wide.outline().font());
    EXPECT_GT(wideWidth, metrics.horizontalAdvance("A page with a very long title indeed") +
                             SidebarViewController::trailingRoom);
    EXPECT_EQ(wideWidth - narrowWidth,
              metrics.horizontalAdvance("A page with a very long title indeed") -
                  metrics.horizontalAdvance("Alpha"));
}

} // namespace
} // namespace vorlane
