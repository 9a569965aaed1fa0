// The program's input router under the bar controller, with the program's panel and render
// makers over the controller harness's doubles: a click in the panel's window on a drawn item
// runs the item's activation through the controller's click monitor; the stored interaction
// binding decides what a click does; a right click reaches the item menu through the panel's
// reinjection and its row runs; an accessibility press goes through the same router; the host
// reads and changes user groups on the controller's store.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/SectionModel.h"
#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Menus.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/ProgramFactories.h"
#include "Vorlane/Wiring/ProgramInputRouter.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"
#include "tests/Vorlane/Wiring/NoRecentApplications.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::ControllerHarness;
using test_support::NoRecentApplications;

// Tests call build() first, then act through click() or a view and read the results from
// activated, menus or host(). Clicks name an item by its token, while activated records its id, so
// a click on "window:b:2" shows up as "b".
class ProgramInputWiring : public ControllerHarness {
protected:
    static void SetUpTestSuite() { test_support::GuiApplication::acquire(); }
    static void TearDownTestSuite() { test_support::GuiApplication::release(); }

    // The controller is stopped while this fixture's members still exist, since they are destroyed
    // only after TearDown. The check lets a test that made no controller pass through.
    void TearDown() override {
        if (controller) {
            controller->stop();
        }
        ControllerHarness::TearDown();
    }

    // An item that records its activations.
    SourceItem item(const std::string& id, const std::string& token) {
        SourceItem made = test_support::sourceItem(id, token, "primary", ItemPlacement::end());
        made.render = RenderSpec::icon(ImageRef::systemSymbol("macwindow"), std::nullopt);
        // The closure shares ownership of the activated list and copies the id, so it does not
        // depend on the fixture. A coroutine lambda keeps its captures in the closure, not in the
        // coroutine frame, so the stored function has to outlive the running task.
        made.capabilities.vend(CapabilityKeys::activate,
                               std::function<platform::Task<void>()>(
                                   [activated = activated, id]() -> platform::Task<void> {
                                       activated->push_back(id);
                                       co_return;
                                   }));
        return made;
    }

    // The harness's doubles, with the program's panel, render and input makers.
    void build() {
        input::ProgramInputServices live;
        live.workspace = desktop;
        live.menuPresenter = menus;
        live.alertPresenter = alerts;
        // Both workers are plain pointers to the fixture's own inline worker, so these services
        // are usable only as long as the fixture stands.
        live.menuWorker = &worker;
        live.iconWorker = &worker;
        auto program = programFactories(
            ProgramFactoryInputs{nullptr,
                                 std::make_shared<NoRecentApplications>(),
                                 index,
                                 desktop,
                                 BarPanelSubstrate::Services{[] { return true; }, nullptr},
                                 {},
                                 live},
            executor);
        // Start from the harness's doubles and replace just these four makers; whatever else
        // factories() supplies stays a double.
        auto f = factories();
        f.substrate = program.substrate;
        f.render = program.render;
        f.chrome = program.chrome;
        f.inputRouter = program.inputRouter;
        buildWith(std::move(f), [] {});
        // The one section is called "primary" because item() places its items there; the two names
        // have to agree.
        resolution()->applySections(
            SectionModel{{SectionSpec{"primary", MainAlign::center}}, "primary"});
        // The source is registered before the controller starts, and draining the executor
        // afterwards leaves the items drawn, so that a test can click as soon as build() returns.
        // The registration's disposable is kept in tokens for the length of the test.
        tokens.push_back(resolution()->sources().registerSource(source));
        controller->start();
        executor.runUntilIdle();
    }

    std::shared_ptr<BarPanelSubstrate> panel() const {
        // Casting to a reference throws std::bad_cast if the render parts hold another kind of
        // substrate, so a wrong wiring fails here instead of yielding null.
        return dynamic_cast<LivePanelSubstrate&>(*renderParts->substrate).substrate();
    }
    // Searches the container's direct subviews by identity token, passing over those that are not
    // item views. Gives null when the item is not drawn, so callers check before using it.
    std::shared_ptr<BoxItemView> view(const std::string& token) const {
        for (const auto& view : panel()->itemContainerView()->subviews()) {
            if (auto item = std::dynamic_pointer_cast<BoxItemView>(view);
                item && item->identity().token == token) {
                return item;
            }
        }
        return nullptr;
    }
    // The middle of the item's view in the panel window's points.
    platform::Point middleOf(const std::string& token) const {
        const auto shown = view(token);
        EXPECT_NE(shown, nullptr) << token << " is not drawn";
        if (!shown) {
            return {};
        }
        // The middle is taken in the view's own coordinates and then converted, because scripted
        // events are placed in window coordinates.
        const auto bounds = shown->bounds();
        return shown->convertToWindow(platform::Point{bounds.midX(), bounds.midY()});
    }
    // Button 0 is the plain click and the tests pass 1 for a right click. Activations are tasks on
    // the executor, so it is drained before returning and callers can check results directly.
    void click(const std::string& token, int button = 0) {
        platform::ScriptedEvents events(panel()->windowNumber());
        events.click(middleOf(token), button);
        executor.runUntilIdle();
    }
    // Makes a new host on each call from the controller's present links, so build() must have run.
    input::ProgramInputHost host() {
        return input::ProgramInputHost(
            input::programInputHostPorts(*inputParts, controller->coordinatorLinks().input));
    }

    // Declared ahead of source, whose initializer calls item() and copies this pointer into each
    // activation. Members are initialized in declaration order; placed after source, it would be
    // copied before it was constructed.
    std::shared_ptr<std::vector<std::string>> activated =
        std::make_shared<std::vector<std::string>>();
    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    // Stays above index, which is given this worker when it is created.
    platform::InlineWorker worker;
    std::shared_ptr<InstalledApplicationIndex> index = InstalledApplicationIndex::create(
        platform::SimulatedApplicationDirectory::create(), worker, executor);
    std::shared_ptr<platform::ScriptedMenuPresenter> menus =
        std::make_shared<platform::ScriptedMenuPresenter>();
    std::shared_ptr<platform::ScriptedAlertPresenter> alerts =
        std::make_shared<platform::ScriptedAlertPresenter>();
    std::shared_ptr<test_support::ScriptedSource> source =
        std::make_shared<test_support::ScriptedSource>(
            "app.test.source", false,
            std::vector<SourceItem>{item("a", "window:a:1"), item("b", "window:b:2")});
    std::vector<std::shared_ptr<platform::Disposable>> tokens;
};

TEST_F(ProgramInputWiring, AClickInThePanelOnADrawnItemRunsItsActivation) {
    build();
    const auto* routing = dynamic_cast<input::RouterInputRouting*>(madeInput.get());
    ASSERT_NE(routing, nullptr) << "the program's input coordinator is the router";
    // The slot holds the router weakly, so lock() gives null both when no router was made and when
    // it has gone. A missing slot is folded into the same null.
    const auto router = inputParts->routerSlot ? inputParts->routerSlot->router.lock() : nullptr;
    ASSERT_NE(router, nullptr) << "made when the controller became its host";
    EXPECT_TRUE(router->hasClickMonitor());
    EXPECT_TRUE(router->hasScrollMonitors());

    // The second item is clicked first, so the recorded order follows the clicks and not the order
    // in which the source lists its items.
    click("window:b:2");
    EXPECT_EQ(*activated, (std::vector<std::string>{"b"}));
    click("window:a:1");
    EXPECT_EQ(*activated, (std::vector<std::string>{"b", "a"}));
}

TEST_F(ProgramInputWiring, TheStoredBindingDecidesWhatAClickDoes) {
    build();
    SettingsBag bag;
    // Seeded after build(), so the binding has to be looked up at the time of the click rather
    // than fixed when the router was made.
    bag.values.emplace("binding.topLevel.click", SettingsValue::text("none"));
    settingsStore()->seed(bag, builtin::groupMembership);
    click("window:a:1");
    EXPECT_TRUE(activated->empty()) << "a click bound to nothing does nothing";
    EXPECT_EQ(host().settings->resolveInteractionAction(InteractionScope::topLevel,
                                                        InteractionVector::click, std::nullopt),
              std::nullopt);
    // Only the click slot was seeded. Scroll is absent from the bag, yet resolves to cycle, which
    // sets a missing value apart from the stored "none" that resolves to nullopt.
    EXPECT_EQ(host().settings->resolveInteractionAction(InteractionScope::topLevel,
                                                        InteractionVector::scroll, std::nullopt),
              InteractionAction::cycle)
        << "a slot the settings leave alone keeps its shipped binding";
}

TEST_F(ProgramInputWiring, ARightClickShowsTheItemMenuThroughThePanelAndItsRowRuns) {
    build();
    // The choice is scripted before the click, since the menu is presented and answered while
    // click() runs.
    menus->chooseNext({"Activate"});
    click("window:b:2", 1);
    ASSERT_EQ(menus->shown().size(), 1u) << "the panel's reinjection reached the router";
    std::vector<std::string> titles;
    for (const auto& row : menus->shown().front().menu.items()) {
        titles.push_back(row.title);
    }
    // Reading front() relies on the size assertion above, which ends the test if no menu was
    // shown.
    EXPECT_EQ(titles.front(), "Activate");
    EXPECT_EQ(*activated, (std::vector<std::string>{"b"}));
}

TEST_F(ProgramInputWiring, TheMenusStepRowsPresentTheSettingsCoordinatorsUndoHistory) {
    build();
    SettingsBag hostSettings;
    // The step row depends on two things: these host settings, which place it in the item menu and
    // show the back step, and the coordinator's presentation, which says whether there is a step
    // and what it is called.
    hostSettings.values["barStepReach"] = SettingsValue::text("itemMenu");
    hostSettings.values["barStepShowBack"] = SettingsValue::text("true");
    settingsStore()->seed(std::move(hostSettings), builtin::host);
    settingsCoordinator->presentation.canStepBack = true;
    settingsCoordinator->presentation.stepBackName = "the item you moved";

    // An empty path names no row, so the menu is shown for inspection without a row being picked.
    menus->chooseNext({});
    click("window:b:2", 1);
    ASSERT_EQ(menus->shown().size(), 1u);
    const auto& rows = menus->shown().front().menu.items();
    // The row's title is "Undo " followed by stepBackName, so "the item you moved" gives "Undo the
    // item you moved".
    const auto undo = std::find_if(rows.begin(), rows.end(), [](const platform::MenuItem& row) {
        return row.title == "Undo the item you moved";
    });
    ASSERT_NE(undo, rows.end()) << "the step row does not name the coordinator's step";
    EXPECT_TRUE(undo->enabled);

    // With the coordinator's state cleared, the host reports no step back although the settings
    // still ask for the row.
    settingsCoordinator->presentation.canStepBack = false;
    settingsCoordinator->presentation.stepBackName.reset();
    EXPECT_FALSE(host().menus->barStepPresentation().canStepBack);
}

TEST_F(ProgramInputWiring, AnAccessibilityPressGoesThroughTheRouter) {
    build();
    const auto shown = view("window:a:1");
    ASSERT_NE(shown, nullptr);
    // No window event is sent here, so the activation cannot come from the click monitor. The
    // press reports success at once, and the task it starts is finished by draining the executor.
    EXPECT_TRUE(shown->accessibilityPerformPress());
    executor.runUntilIdle();
    EXPECT_EQ(*activated, (std::vector<std::string>{"a"}));
}

TEST_F(ProgramInputWiring, TheHostReadsAndChangesUserGroupsOnTheControllersStore) {
    build();
    SettingsBag knobs;
    knobs.values.emplace("binding.child.click", SettingsValue::text("cycle"));
    // The third member, window:c:3, matches no item of the source; a record lists identities
    // whether or not they are drawn. It is the one removed below, taking the member count from 3
    // to 2.
    userGroups->save(UserGroupRecord{
        "group:usergroup:A",
        "Work",
        {ItemIdentity{"window:a:1"}, ItemIdentity{"window:b:2"}, ItemIdentity{"window:c:3"}},
        GroupFlavour::memberStrip,
        knobs});
    // Kept in a named local because groups refers to an object reached through it.
    const auto reader = host();
    auto& groups = *reader.userGroups;
    EXPECT_EQ(groups.userGroupName("group:usergroup:A"), "Work");
    EXPECT_EQ(reader.settings->resolveInteractionAction(InteractionScope::child,
                                                        InteractionVector::click,
                                                        std::string("group:usergroup:A")),
              InteractionAction::cycle)
        << "the group's knob overrides the members' click";
    // Without a group token the group's knobs are not consulted, so the same child click falls
    // back to activate.
    EXPECT_EQ(reader.settings->resolveInteractionAction(InteractionScope::child,
                                                        InteractionVector::click, std::nullopt),
              InteractionAction::activate);

    groups.renameUserGroup("group:usergroup:A", "Play");
    EXPECT_EQ(groups.userGroupName("group:usergroup:A"), "Play");
    (void)groups.removeUserGroupMember("group:usergroup:A", "window:c:3");
    ASSERT_EQ(userGroups->records().size(), 1u);
    EXPECT_EQ(userGroups->records().front().memberIdentities.size(), 2u);
    // Ungrouping deletes the whole record, not just its members, so the name lookup afterwards
    // finds nothing.
    groups.ungroupUserGroup("group:usergroup:A");
    EXPECT_TRUE(userGroups->records().empty());
    EXPECT_EQ(groups.userGroupName("group:usergroup:A"), std::nullopt);
    executor.runUntilIdle();
}

// The Customize Item windows on screen now.
std::vector<QWidget*> customizeWindows() {
    std::vector<QWidget*> windows;
    // Qt lists the top-level widgets of the whole process, and the suite's tests share one
    // application, so a window left visible by an earlier test would be counted too. Closed
    // windows that still exist are dropped by the visibility check.
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Customize Item")) {
            windows.push_back(widget);
        }
    }
    return windows;
}

void endEditing(QLineEdit& field, const std::string& text) {
    // Setting the text from code does not finish an edit in Qt; the Return key press does.
    // sendEvent delivers it before returning, so the event can live on the stack.
    field.setText(QString::fromStdString(text));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &press);
}

TEST_F(ProgramInputWiring, TheItemMenusCustomizeRowOpensTheWindowThatEditsTheItemsLook) {
    build();
    const ItemIdentity item{"window:b:2"};
    // The override is stored before the window opens, so the name field has "Bee" to show.
    inputParts->renderOverrides->applyDraft(
        RenderOverrideDraft{"", "Bee", std::nullopt, std::nullopt, std::nullopt}, "app.test.source",
        item, ContextKey::everywhere());
    menus->chooseNext({"Customize Item\u2026"});
    click("window:b:2", 1);
    ASSERT_EQ(menus->shown().size(), 1u);
    const auto shown = customizeWindows();
    ASSERT_EQ(shown.size(), 1u) << "the row opened the window";
    // value(0) gives null for an empty list, so a window without a text field fails the assertion
    // below instead of crashing.
    auto* name = shown.front()->findChildren<QLineEdit*>().value(0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "Bee") << "filled from the item's override";

    // The save count is read before draining and the pass count after. The single save allowed
    // below therefore covers this drain as well as both edits, while redraws still queued from
    // opening do not count as caused by the edits.
    const int persistsBefore = preset->persists;
    executor.runUntilIdle();
    const auto passesBefore = source->ordersSeen.size();
    endEditing(*name, "Bumble");
    auto* tint = shown.front()->findChildren<QCheckBox*>().value(0);
    ASSERT_NE(tint, nullptr);
    tint->click();
    // Read before the executor runs again, which shows that both commits reach the override store
    // synchronously; only the save and the redraw wait for the queue.
    const auto stored =
        inputParts->renderOverrides->render("app.test.source", item, ContextKey::everywhere());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->label, "Bumble") << "each commit lands in the item's override at once";
    EXPECT_TRUE(stored->tint.has_value());
    executor.runUntilIdle();
    EXPECT_EQ(preset->persists, persistsBefore + 1) << "one save for the burst of edits";
    EXPECT_GT(source->ordersSeen.size(), passesBefore) << "the bar is drawn again";

    ASSERT_TRUE(shown.front()->close());
    executor.runUntilIdle();
    EXPECT_TRUE(customizeWindows().empty());
    EXPECT_EQ(inputParts->renderOverrides->render("app.test.source", item, ContextKey::everywhere())
                  ->label,
              "Bumble")
        << "closing keeps the last commit and adds none";
}

TEST_F(ProgramInputWiring, OpeningCustomizeItemAgainReplacesTheOpenWindow) {
    build();
    // Each click drains the executor, so the first window has been opened by the time the second
    // is asked for.
    for (const auto* token : {"window:a:1", "window:b:2"}) {
        menus->chooseNext({"Customize Item\u2026"});
        click(token, 1);
    }
    executor.runUntilIdle();
    const auto shown = customizeWindows();
    ASSERT_EQ(shown.size(), 1u) << "one window at a time";
    endEditing(*shown.front()->findChildren<QLineEdit*>().value(0), "Second");
    EXPECT_EQ(inputParts->renderOverrides
                  ->render("app.test.source", ItemIdentity{"window:b:2"}, ContextKey::everywhere())
                  ->label,
              "Second");
    // Checked as well as b's override, because a window still bound to the first item would write
    // "Second" to window:a:1.
    EXPECT_FALSE(
        inputParts->renderOverrides
            ->render("app.test.source", ItemIdentity{"window:a:1"}, ContextKey::everywhere())
            .has_value())
        << "the window edits the item it was opened for";
}

TEST_F(ProgramInputWiring, WithoutTheControllerTheHostAnswersNothing) {
    // Ports left at their defaults stand for a host with no controller behind it, and build() is
    // not called. Every query has to answer with null, nullopt or an empty list.
    const input::ProgramInputHost orphan{input::InputHostPorts{}};
    EXPECT_EQ(orphan.settings->setting("app.vorlane.host", "showRecentDocuments"), std::nullopt);
    EXPECT_EQ(orphan.views->contentContainer(), nullptr);
    EXPECT_TRUE(orphan.views->itemViews().empty());
    EXPECT_EQ(orphan.views->contentWindowNumber(), std::nullopt);
    EXPECT_TRUE(orphan.views->expandedMemberLists(ItemIdentity{"group:app:a"}).empty());
    EXPECT_EQ(orphan.userGroups->userGroupName("group:usergroup:A"), std::nullopt);
    EXPECT_TRUE(orphan.menus->itemMenuRowVisibility().hiddenRowKeys.empty());
    // Not even a shipped binding is given here, unlike the scroll slot left unset in the
    // stored-binding test, which still resolves to cycle.
    EXPECT_EQ(orphan.settings->resolveInteractionAction(InteractionScope::topLevel,
                                                        InteractionVector::click, std::nullopt),
              std::nullopt);
}

} // namespace
} // namespace vorlane
