// The program's preset maker under the controller: the program's own commands registered at
// start with their key combinations, run through the registry, and gone when the bar stops.
#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Presets/ScriptedPresetPanels.h"
#include "Vorlane/Wiring/ProgramFactories.h"
#include "Vorlane/Wiring/ProgramPresetCoordinator.h"
#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"
#include "tests/Vorlane/Wiring/ProgramPresetHarness.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include <algorithm>

namespace vorlane {
namespace {

// Puts the program's preset coordinator inside a bar controller whose other parts are mostly
// doubles, so a test can dispatch a command by its id and see what it did in the doubles and
// counters. A test builds first, then starts the controller and drains the executor before it
// looks at the registered commands.
class ProgramPresetWiring : public test_support::ProgramPresetHarness {
protected:
    std::shared_ptr<BarController>
    buildWithProgramPresets(const std::function<void(BarControllerServices&)>& adjust = {}) {
        auto f = programPresetFactories();
        BarControllerServices s = services();
        // An empty function tests false here; calling it would throw std::bad_function_call. The
        // adjustment has to come before create, which takes the services by move.
        if (adjust) {
            adjust(s);
        }
        // The visible frame is 25 units shorter than the screen (900 against 875). The callbacks
        // capture the fixture, so the controller must not call them once the fixture is gone.
        controller = BarController::create(
            ScreenMetrics{platform::Rect{{0, 0}, {1440, 900}}, platform::Rect{{0, 0}, {1440, 875}}},
            std::move(s), keepingParts(std::move(f)), [this] { ++settingsOpened; }, [] {},
            [this](const std::string& name) { return variable(name); });
        return controller;
    }
    bool run(const std::string& id) {
        // Dispatch hands back a task, so the executor is drained before the answer is read. A task
        // still unfinished counts as false, and the short circuit keeps result() from being called
        // on it.
        auto task = inputParts->commands->dispatch(id);
        executor.runUntilIdle();
        return task.isReady() && task.result();
    }
    int settingsOpened = 0;
};

TEST_F(ProgramPresetWiring, RegistersTheProgramsCommandsUntilTheBarStops) {
    buildWithProgramPresets();
    controller->start();
    executor.runUntilIdle();
    // Id and combination are paired so that one find compares both: a command registered under the
    // right id with another combination still fails. Looking for members rather than comparing
    // whole lists leaves room for further commands.
    std::vector<std::pair<std::string, std::string>> declared;
    for (const auto& command : inputParts->commands->declaredCommands()) {
        declared.emplace_back(command.id, command.defaultCombo);
    }
    for (const auto& expected : std::vector<std::pair<std::string, std::string>>{
             {builtin::barSettingsCommand, "option+shift+command+return"},
             {builtin::groupNextCommand, "option+shift+command+right"},
             {builtin::groupPreviousCommand, "option+shift+command+left"},
             {builtin::settingsUndoCommand, "option+shift+command+down"},
             {builtin::settingsRedoCommand, "option+shift+command+up"}}) {
        EXPECT_NE(std::ranges::find(declared, expected), declared.end()) << expected.first;
    }

    // The frontmost window's user group holds two open windows.
    windows->windows = {WindowInfo{ItemIdentity{"window:mail:9"}, "mail", "", false, false},
                        WindowInfo{ItemIdentity{"window:notes:2"}, "notes", "", false, false}};
    // Mail is in front, so next steps to notes and previous wraps round to notes as well. Notes is
    // expected twice because mail still counts as frontmost for the second command.
    windows->order = {ItemIdentity{"window:mail:9"}};
    // The members are bundles while the open things are windows, so the group commands have to
    // match a window to its bundle. The group is saved after start, which means they must look it
    // up when they run.
    userGroups->save(UserGroupRecord{"group:usergroup:A1",
                                     "Work",
                                     {ItemIdentity{"bundle:mail"}, ItemIdentity{"bundle:notes"}},
                                     GroupFlavour::memberStrip,
                                     SettingsBag::empty()});

    // Entries from the start are dropped, so an undo or redo found below comes from the commands
    // run here.
    trace->clear();
    EXPECT_TRUE(run(builtin::barSettingsCommand));
    EXPECT_TRUE(run(builtin::settingsUndoCommand));
    EXPECT_TRUE(run(builtin::settingsRedoCommand));
    EXPECT_TRUE(run(builtin::groupNextCommand));
    EXPECT_TRUE(run(builtin::groupPreviousCommand));
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(windows->raised, (std::vector<std::string>{"window:notes:2", "window:notes:2"}))
        << "next and previous of a group of two both reach the other window";
    EXPECT_NE(std::ranges::find(*trace, "settings.undo"), trace->end());
    EXPECT_NE(std::ranges::find(*trace, "settings.redo"), trace->end());

    controller->stop();
    EXPECT_FALSE(run(builtin::barSettingsCommand)) << "the bar's commands go when it stops";
}

// The save and load commands as the settings window reaches them, over the panels and the
// destinations the program hands the controller.
class ProgramPresetPanels : public ProgramPresetWiring {
protected:
    // Qt needs an application object before any widget is made, and the save panel's accessory
    // holds check boxes.
    static void SetUpTestSuite() { test_support::GuiApplication::acquire(); }
    static void TearDownTestSuite() { test_support::GuiApplication::release(); }

    void buildWithPanels() {
        buildWithProgramPresets([this](BarControllerServices& s) {
            // The fixture keeps its own share of the panels, so it can script answers and read the
            // alerts while the controller uses the same object.
            s.presetPanels = panels;
            s.settingsDestinations = [] {
                using namespace test_support;
                return std::vector<SettingsRenderedDestination>{
                    destination("app.example.alpha", "Alpha",
                                {section("app.example.alpha", {toggleRow("size")})})};
            };
        });
    }
    std::shared_ptr<ScriptedPresetPanels> panels = std::make_shared<ScriptedPresetPanels>();
};

TEST_F(ProgramPresetPanels, SaveAndLoadRunThroughThePanelsTheControllerWasGiven) {
    buildWithPanels();
    controller->start();
    executor.runUntilIdle();
    std::vector<std::string> offered;
    // Set before saving, because the accessory is seen while the save panel is being answered.
    // findChildren searches the whole widget tree, so nested boxes are found too.
    panels->setOnAccessory([&](QWidget& accessory) {
        for (auto* box : accessory.findChildren<QCheckBox*>()) {
            offered.push_back(box->text().toStdString());
        }
    });
    const auto path = scratch.path() / "Shared.vorlaneshare";
    panels->answerSavePanel(path);
    controller->settingsWindowPresets()->savePreset();
    EXPECT_EQ(offered, std::vector<std::string>{"Alpha (nothing set)"})
        << "the parts come from the destinations the program handed over";
    // The executor is not run after savePreset, so the file must be written by the time that call
    // returns.
    EXPECT_TRUE(std::filesystem::exists(path));

    panels->answerOpenPanel(path);
    controller->settingsWindowPresets()->loadPreset();
    // The saved alert, then the review of the chosen file and what its load came to.
    EXPECT_EQ(panels->order(),
              (std::vector<std::string>{"save", "alert", "open", "alert", "alert"}));
    const auto& alerts = panels->shownAlerts();
    // A failed EXPECT does not end the test, so the size is checked before indexing. An ASSERT
    // would return early and skip the stop below.
    if (alerts.size() == 3u) {
        EXPECT_EQ(alerts[0].alert.messageText, "Preset saved");
        EXPECT_EQ(alerts[1].alert.messageText, "What this file would change");
    }
    // Stopped whatever the checks found: a bar left running keeps its key monitor installed.
    controller->stop();
}

} // namespace
} // namespace vorlane
