/*
 * Drives the whole settings window through its controller: choosing pages, searching, editing,
 * previews, key presses and the history list. The fixture declares two panes beside the host's
 * General page, builds the model from them and gives the controller a settings store in memory
 * that records writes. Tests act on the sidebar or on the controller and then read the page shown
 * in the detail view. A change in the store reaches the page in two steps, noted first and
 * followed afterwards, and the order matters. Tests of previews, keys and history build a second
 * controller with scripted actions in place of the plain store access.
 */
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"

#include "Hosting/History/HistoryPage.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/SettingsWindow/WindowPortDoubles.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlane {
namespace {

using namespace settings_test;

class SettingsSidebarControllerTest : public test_support::GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        std::vector<SettingsRow> many;
        // The row searched for stands far down, with rows still below it.
        for (int index = 0; index < 40; ++index) {
            // The extra row goes in just before "Option 30", so thirty rows stand above it and ten
            // below. The rows below matter: without them the page would end near the control and
            // could not scroll far enough to leave the margin under it.
            if (index == 30) {
                many.push_back(toggle("Justify at the end", "justifyEnd"));
            }
            many.push_back(
                toggle("Option " + std::to_string(index), "option" + std::to_string(index)));
        }
        (void)registry->declare(DeclaredSettingsPane{
            SettingsPage{
                "alpha", "Alpha", {SettingsSection{"Main", {toggle("Wheel", "wheel")}}}, {}},
            "com.example.alpha"});
        (void)registry->declare(DeclaredSettingsPane{
            SettingsPage{"long", "Long", {SettingsSection{"Many", many}}, {}}, "com.example.long"});
        // The program's General page comes first, as it does in the program.
        const auto hostPages = test_support::generalHostPageOnly([] {
            return std::vector<OwnedSettingsSection>{
                {"app.vorlane.host", SettingsSection{"Startup", {toggle("Launch", "launch")}}}};
        });
        model = std::make_shared<const SettingsHostModel>(registry, std::vector<std::string>{},
                                                          std::vector<std::string>{}, hostPages,
                                                          SettingsHostModel::SettingValue{});
        // With General placed first and "Long" declared last, entries().front() and
        // entries().back() name those two pages. The tests rely on that order.
        controller = SettingsSidebarController::make(
            model, SettingsPageAccess{settings.reader(), settings.writer()});
    }

    // Looks the bar up at each call instead of keeping it. The cast is unchecked and needs the
    // pane view to be a QScrollArea.
    QScrollBar& scroller() const {
        return *static_cast<QScrollArea&>(controller->detail().paneView()).verticalScrollBar();
    }

    std::shared_ptr<DeclaredSettingsPaneRegistry> registry =
        std::make_shared<DeclaredSettingsPaneRegistry>();
    std::shared_ptr<const SettingsHostModel> model;
    test_support::MemorySettings settings;
    // Declared after settings, so it is destroyed first, before the store whose reader and writer
    // it was given.
    std::shared_ptr<SettingsSidebarController> controller;
};

TEST_F(SettingsSidebarControllerTest, WindowIsTitledSizedAndShowsTheFirstEntry) {
    auto& window = controller->window();
    EXPECT_EQ(window.windowTitle(), "Vorlane Settings");
    EXPECT_EQ(window.minimumSize(), QSize(900, 480));
    EXPECT_EQ(controller->detail().renderedTitle(), "General");
    EXPECT_EQ(controller->currentEntryID(), model->entries().front().id);
    EXPECT_EQ(controller->sidebar().selectedEntryID(), model->entries().front().id);

    auto& sidebar = controller->sidebar().view();
    // The fitting width is the minimum and the slack is added for the maximum, so the sidebar can
    // be widened by that much and never squeezed below its contents.
    const int fitted = controller->sidebar().fittingSidebarWidth();
    EXPECT_EQ(sidebar.minimumWidth(), fitted);
    EXPECT_EQ(sidebar.maximumWidth(), fitted + SettingsSidebarController::sidebarSlack);
}

TEST_F(SettingsSidebarControllerTest, ChoosingAnEntryRendersItsPageAndEditsWriteThroughTheAccess) {
    const auto longID = model->entries().back().id;
    controller->sidebar().selectEntry(longID);
    EXPECT_EQ(controller->detail().renderedTitle(), "Long");
    EXPECT_EQ(controller->currentEntryID(), longID);
    // Controls are found by extension and key together, as two extensions may use the same key. A
    // missing pair makes at() throw, which fails the test before the cast.
    auto* option = qobject_cast<QCheckBox*>(
        controller->detail().controlsByRowLabel().at({"com.example.long", "option3"}));
    ASSERT_NE(option, nullptr);
    // click() acts as the user would and emits the click signals. The box starts unchecked, so one
    // click has to write "true".
    option->click();
    EXPECT_EQ(settings.writes,
              (std::vector<test_support::SettingsWrite>{{"com.example.long", "option3", "true"}}));
}

// A change the store reports is followed on the page shown when it comes from elsewhere: the
// page is rendered again, scrolled as it was and with the keyboard on the same control; the
// page's own write landing, or a change of a setting it does not show, leaves it as it is.
TEST_F(SettingsSidebarControllerTest, TheShownPageFollowsChangesMadeElsewhereButNotItsOwn) {
    auto& window = controller->window();
    // At the window's minimum height the forty-one rows cannot all fit, so there is a scroll
    // position to lose.
    window.resize(900, 480);
    window.show();
    // A widget has the keyboard focus only in the active window, so the checks of the first
    // responder below depend on this.
    QApplication::setActiveWindow(&window);
    controller->sidebar().selectEntry(model->entries().back().id);
    const OwnedSettingsKey key{"com.example.long", "option20"};
    // Looks the control up afresh each time, because rendering the page again replaces its
    // widgets. Comparing two results is how the test tells whether that happened.
    const auto control = [&] {
        return qobject_cast<QCheckBox*>(controller->detail().controlsByRowLabel().at(key));
    };
    ASSERT_NE(control(), nullptr);
    controller->detail().revealControl(key.extensionID, key.key);
    ASSERT_EQ(controller->firstResponder(), control());
    const int scrolled = scroller().value();
    ASSERT_GT(scrolled, 0) << "the page must be scrolled for its place to be kept";

    // Its own write lands: the checkbox already shows it.
    QPointer<QCheckBox> first = control();
    first->click();
    // The test plays the store's part here: it puts the value in, notes the change and then has it
    // followed. The value equals what the checkbox shows already, which is what marks the change
    // as the page's own.
    settings.store(key.extensionID, key.key, "true");
    controller->noteSettingChange(key.extensionID, key.key);
    controller->followSettingsChanges();
    EXPECT_EQ(control(), first.data()) << "the page was rendered again for its own write";

    // A setting the page does not show changes.
    settings.store("com.example.alpha", "wheel", "true");
    controller->noteSettingChange("com.example.alpha", std::string("wheel"));
    controller->followSettingsChanges();
    EXPECT_EQ(control(), first.data());

    // An undo puts the setting back: the page shows it so, where it was.
    settings.store(key.extensionID, key.key, "false");
    controller->noteSettingChange(key.extensionID, key.key);
    // The store holds "false" by now while the old checkbox still shows its tick. Rendering waits
    // for followSettingsChanges, so no widgets are replaced in the middle of a change to the
    // store.
    EXPECT_TRUE(first->isChecked()) << "the change is only noted inside the store's change";
    controller->followSettingsChanges();
    ASSERT_NE(control(), first.data());
    EXPECT_FALSE(control()->isChecked());
    EXPECT_EQ(scroller().value(), scrolled);
    // The focused checkbox was replaced, so the focus has to be handed to the new control for the
    // same setting, not merely left alone.
    EXPECT_EQ(controller->firstResponder(), control());

    // A whole bag seeded anew (a retained version, a loaded file) is followed too.
    QPointer<QCheckBox> second = control();
    settings.store(key.extensionID, key.key, "true");
    // No key means that any setting of the extension may have changed, so the page cannot judge by
    // one key and has to compare or read its values again.
    controller->noteSettingChange(key.extensionID, std::nullopt);
    controller->followSettingsChanges();
    EXPECT_NE(control(), second.data());
    EXPECT_TRUE(control()->isChecked());
    EXPECT_EQ(controller->currentEntryID(), model->entries().back().id);
}

TEST_F(SettingsSidebarControllerTest, SearchResultLandsOnItsControlScrolledWithRoomAndFocused) {
    auto& window = controller->window();
    window.show();
    QApplication::setActiveWindow(&window);
    controller->sidebar().updateSearch("justify");
    ASSERT_EQ(controller->sidebar().results().size(), 1u);
    // The page starts at the top, so the position checked later comes from opening the result.
    ASSERT_EQ(scroller().value(), 0);
    controller->sidebar().openSelectedResult();

    const auto longID = model->entries().back().id;
    EXPECT_EQ(controller->detail().renderedTitle(), "Long");
    EXPECT_EQ(controller->sidebar().selectedEntryID(), longID);
    EXPECT_EQ(controller->currentEntryID(), longID);
    auto* control =
        controller->detail().controlsByRowLabel().at({"com.example.long", "justifyEnd"});
    EXPECT_TRUE(controller->detail().isControlVisible("com.example.long", "justifyEnd"));
    EXPECT_FALSE(controller->detail().isControlVisible("com.example.long", "option0"));
    // The control's bottom plus the margin meets the bottom of what the pane shows.
    auto& pane = static_cast<QScrollArea&>(controller->detail().paneView());
    // Measured within the content view, whose coordinates do not move with scrolling. What the
    // pane shows ends at the bar's value plus the viewport height: a control ending at 1200 in a
    // viewport 400 high puts the bar at 800 plus the margin.
    const int controlBottom =
        control->mapTo(&controller->detail().contentView(), QPoint(0, control->height())).y();
    EXPECT_EQ(scroller().value() + pane.viewport()->height(),
              controlBottom + DetailViewController::revealMargin);
    EXPECT_TRUE(control->hasFocus());
}

TEST_F(SettingsSidebarControllerTest, ResultsWithoutAPageOrControlChangeNothingOrScrollNowhere) {
    // Its page id is not in the model, so the result is ignored whole and General stays.
    SettingsSearchResult stray{"no.such.page", "Nowhere", std::nullopt, "S", "Row", "x", "y"};
    controller->openSearchResult(stray);
    EXPECT_EQ(controller->detail().renderedTitle(), "General");

    const auto longID = model->entries().back().id;
    // Here the page exists and only the row does not. The page is still shown, but with no control
    // to reveal it stays at the top.
    SettingsSearchResult unbuilt{longID,   "Long", std::nullopt, "Many", "Gone", "com.example.long",
                                 "notARow"};
    controller->openSearchResult(unbuilt);
    EXPECT_EQ(controller->detail().renderedTitle(), "Long");
    EXPECT_EQ(scroller().value(), 0);

    // The model in this fixture builds no such host page. The destination still renders, as an
    // empty page titled with the bare id.
    controller->showDestination(std::string("host.badges"));
    auto* title = controller->detail().contentView().findChild<QLabel*>("settings.form.title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "host.badges");
    EXPECT_TRUE(controller->detail().controlsByRowLabel().empty());
}

TEST_F(SettingsSidebarControllerTest, ShowingAPageOrClosingCancelsAnActivePreviewOnce) {
    HistoryStepPresentation history;
    int cancels = 0;
    auto steps = SettingsStepActions::inert();
    steps.historyStatusRead = [&] { return history; };
    // Ends the preview as a real cancel would. Were isActive left true, the second showDestination
    // would find a preview again and the count could not show that one preview is cancelled once.
    steps.cancelHistoryStep = [&] {
        ++cancels;
        history.isActive = false;
    };
    auto windowed = SettingsSidebarController::make(
        model, SettingsPageAccess{settings.reader(), settings.writer()}, steps);
    // Building the controller already shows the first page. No preview is active then, so that
    // showing must not count as a cancel.
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(windowed->headerStrip().isAncestorOf(&windowed->stepHeader().view()));

    history = {true, false, true};
    // Assigning to history tells nobody, so the header is made to read the status again before the
    // page changes.
    windowed->stepHeader().applyPresentation();
    windowed->showDestination(std::string("host.general"));
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(windowed->stepHeader().appliedHistoryStatus()->isActive);
    windowed->showDestination(std::string("host.general"));
    EXPECT_EQ(cancels, 1);

    history = {true, false, true};
    windowed->present();
    EXPECT_TRUE(windowed->window().isVisible());
    windowed->window().close();
    EXPECT_EQ(cancels, 2);
    // Closing a window already closed finds the preview inactive, so the count stays at 2.
    windowed->window().close();
    EXPECT_EQ(cancels, 2);
}

TEST_F(SettingsSidebarControllerTest, KeysNothingInTheWindowTookAreOfferedToTheHandler) {
    auto actions = std::make_shared<SettingsHostActions>();
    actions->ports.settings = settings.windowPort();
    std::vector<platform::Event> offered;
    // Captured by reference in the handler below, so the test can switch from taking keys to
    // declining them without building another window.
    bool take = true;
    const auto window = SettingsSidebarController::make(
        model, actions, SettingsStepActions::inert(), [&](const platform::Event& event) {
            offered.push_back(event);
            return take;
        });
    EXPECT_EQ(window->actions(), actions);

    // The header strip takes no keys: the press comes back up to the window untaken.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&window->headerStrip(), &down);
    ASSERT_EQ(offered.size(), 1U);
    EXPECT_EQ(offered[0].type, platform::EventType::keyDown);
    EXPECT_EQ(offered[0].keyCode, platform::keycode::downArrow);
    // The Alt key arrives as option. The whole set of flags is compared, so an extra modifier
    // would fail the check as well as a lost one.
    EXPECT_EQ(offered[0].modifierFlags, platform::modifier::option | platform::modifier::shift);
    // The handler's answer decides the event's accepted flag: true here marks the key as used,
    // false further down leaves it open to others.
    EXPECT_TRUE(down.isAccepted());

    // Declined, it stays untaken.
    take = false;
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&window->headerStrip(), &again);
    EXPECT_EQ(offered.size(), 2U);
    EXPECT_FALSE(again.isAccepted());

    // Typing into the search field is the field's.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, QStringLiteral("j"));
    QApplication::sendEvent(&window->sidebar().searchField(), &letter);
    // The field accepts the letter, so the event never travels up to the window and the count
    // stays at 2.
    EXPECT_EQ(offered.size(), 2U);
}

TEST_F(SettingsSidebarControllerTest, TheHistoryPageListsTheVersionsThatTheWindowReloads) {
    SettingsHostPages hostPages;
    hostPages.ids = {"host.general", "host.history"};
    // This test needs a History page beside General, so it supplies its own host pages. An id it
    // does not know gives nullopt, which differs from a page with no sections.
    hostPages.build =
        [](const std::string& id) -> std::optional<std::vector<OwnedSettingsSection>> {
        if (id == "host.general") {
            return std::vector<OwnedSettingsSection>{
                {"app.vorlane.host", SettingsSection{"Startup", {toggle("Launch", "launch")}}}};
        }
        if (id == "host.history") {
            std::vector<OwnedSettingsSection> sections;
            for (const auto& section : HistoryPage::page().sections) {
                sections.push_back({"app.vorlane.host", section});
            }
            return sections;
        }
        return std::nullopt;
    };
    const auto historyModel = std::make_shared<const SettingsHostModel>(
        registry, std::vector<std::string>{}, std::vector<std::string>{}, hostPages,
        SettingsHostModel::SettingValue{});
    HistoryEntry entry;
    entry.id = "5B0F8C1E-3A4D-4E6F-9A1B-2C3D4E5F6A7B";
    std::optional<std::string> current;
    int reverts = 0;
    auto actions = std::make_shared<SettingsHostActions>();
    auto presets = std::make_shared<ScriptedWindowPresets>();
    actions->ports.presets = presets;
    presets->entries = [&] { return std::vector<HistoryEntry>{entry}; };
    // The list asks for the previewed version through this, so setting or clearing current is
    // enough to script a preview. revert clears it, as a finished revert would.
    presets->previewedID = [&] { return current; };
    presets->revert = [&] {
        ++reverts;
        current.reset();
    };
    actions->historyRetentionCapRead = [] { return std::int64_t{30}; };
    {
        const auto window =
            SettingsSidebarController::make(historyModel, actions, SettingsStepActions::inert());
        EXPECT_EQ(window->historyList(), nullptr) << "General holds no list";
        window->showDestination("host.history");
        auto* list = window->historyList();
        ASSERT_NE(list, nullptr);
        // A reference into the page now shown, used only before the window moves to another page
        // and its controls are replaced.
        const auto& controls = window->detail().controlsByRowLabel();
        const auto shown =
            controls.find({"app.vorlane.host", std::string(HistoryPage::listViewKey)});
        ASSERT_NE(shown, controls.end());
        EXPECT_EQ(shown->second, &list->view());
        EXPECT_TRUE(
            controls.contains({"app.vorlane.host", std::string(HistoryPage::retentionCapViewKey)}));

        // A preview begun in the header shows in the list once the window reloads it.
        current = entry.id;
        // Setting current sends no signal, so the mark appears only after this call. The single
        // scripted entry is row 0.
        window->reloadHistoryList();
        EXPECT_TRUE(list->isRowMarked(0));

        // Another page lets the list go; it reverts the preview a turn later.
        window->showDestination("host.general");
        // The controller forgets the list at once, but its widgets are only queued for deletion,
        // so nothing has been reverted yet.
        EXPECT_EQ(window->historyList(), nullptr);
        EXPECT_EQ(reverts, 0);
        // Qt holds back deferred deletes until control returns to an event loop, and this test
        // runs none. Sending them by type is what destroys the list and so brings the one revert.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(reverts, 1);
        EXPECT_FALSE(current);
    }
    // Flushes what the window left queued when the block ended, while entry, current and reverts
    // are still alive. The scripted ports hold those by reference, so a deletion that ran after
    // this test could reach dead variables.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace vorlane
