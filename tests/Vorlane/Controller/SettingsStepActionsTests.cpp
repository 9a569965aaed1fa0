// The step header's actions over a bar controller: each of the eight reaches the bar as it stands
// at the call, the two steps of the undo stack land on a later turn, and once the controller is
// gone the reads answer nothing to step and the rest do nothing.
#include "Vorlane/Controller/SettingsStepActions.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// Builds the settings step actions over a started controller and checks where each one lands,
// through the fakes' trace and the state left behind. The fixture registers undo and redo commands
// that flip the fake's presentation, and previewing plants the versions and position that the
// history actions read. Stack steps are dispatched on a later turn, so their effect shows only
// after the executor drains, while history steps act within the call. The actions must not keep
// the controller alive, and they have to answer neutrally once it is gone.
HistoryEntry version(std::string id) {
    HistoryEntry entry;
    entry.id = std::move(id);
    return entry;
}

class SettingsStepActionsTest : public test_support::ControllerHarness {
protected:
    void SetUp() override {
        ControllerHarness::SetUp();
        build();
        controller->start();
        // Work queued by start is finished here, so that the trace, cleared at the end of the
        // setup, holds only what a test causes.
        executor.runUntilIdle();
        // The two step commands as the program registers them: each steps the settings stack,
        // which the fake shows by what it then presents.
        undoToken = inputParts->commands->registerCommand(builtin::settingsUndoCommand, [this] {
            // The presentation is passed by address, so the step changes the very object that
            // presentationRead later reports from.
            return step(&settingsCoordinator->presentation, false);
        });
        redoToken = inputParts->commands->registerCommand(builtin::settingsRedoCommand, [this] {
            return step(&settingsCoordinator->presentation, true);
        });
        trace->clear();
    }
    void TearDown() override {
        // The commands capture this, so their registrations are released first, while the members
        // they reach still exist.
        undoToken.reset();
        redoToken.reset();
        // A test may already have stopped the controller and let it go.
        if (controller) {
            controller->stop();
        }
        ControllerHarness::TearDown();
    }

    // One step of the stack: back takes the step to the redo side, forward brings it back.
    static platform::Task<void> step(SettingsStepPresentation* shown, bool forward) {
        if (forward) {
            shown->canStepBack = true;
            shown->canStepForward = false;
        } else {
            shown->canStepBack = false;
            shown->canStepForward = true;
        }
        // Makes the function a coroutine although it awaits nothing. The pointer is a parameter,
        // so it is copied into the coroutine's frame and does not depend on the lambda that made
        // the call.
        co_return;
    }

    // Counts runs, which step cannot show: two undos in a row leave the same presentation as one.
    static platform::Task<void> count(int* dispatched) {
        ++*dispatched;
        co_return;
    }

    // Puts the coordinator in the middle of a preview over A, B and C, with C the newest and
    // position the index of the version shown; nullopt means none is shown yet.
    void previewing(std::optional<std::int64_t> position, bool withBaseline) {
        preset->preview.entries =
            std::vector<HistoryEntry>{version("A"), version("B"), version("C")};
        preset->preview.position = position;
        if (withBaseline) {
            preset->preview.baseline = PresetEnvelope{};
        } else {
            // Cleared explicitly, so a baseline planted by an earlier call does not carry over.
            preset->preview.baseline.reset();
        }
    }

    // Keeps only the entries that count as an action's effect and leaves out the rest, such as
    // renders. The settings.undo and settings.redo prefixes are included, so the empty lists
    // expected for stepBack and stepForward rule out those entries too.
    std::vector<std::string> effects() const {
        return traceOf({"preset.preview", "preset.commit", "preset.applySnapshot", "settings.undo",
                        "settings.redo"});
    }

    // Hold the two registrations for the length of a test. A test that needs other commands
    // disposes of these before registering its own under the same identifiers.
    std::shared_ptr<platform::Disposable> undoToken;
    std::shared_ptr<platform::Disposable> redoToken;
};

TEST_F(SettingsStepActionsTest, EveryActionReachesTheBarItIsBuiltOver) {
    // Made once, before any case arranges its state, so actions that remembered the state at
    // construction would fail the cases.
    const auto actions = makeSettingsStepActions(controller);
    struct Case {
        std::string label;
        std::function<void()> arrange;
        std::function<void()> act;
        std::vector<std::string> effects;
        // Checks what the trace cannot show: the two stack steps leave no entry in effects and are
        // visible only in the presentation.
        std::function<bool()> holds;
    };
    const std::vector<Case> cases = {
        {"presentationRead",
         [&] {
             settingsCoordinator->presentation.canStepBack = true;
             settingsCoordinator->presentation.stepBackName = "Grouping";
         },
         [] {},
         {},
         [&] {
             const auto shown = actions.presentationRead();
             return shown.canStepBack && !shown.canStepForward && shown.stepBackName == "Grouping";
         }},
        {"stepBack",
         [&] { settingsCoordinator->presentation.canStepBack = true; },
         [&] { actions.stepBack(); },
         {},
         [&] { return actions.presentationRead().canStepForward; }},
        {"stepForward",
         [&] {
             // Starts with nothing to step back to and one step to bring forward, so a step
             // forward must turn canStepBack on.
             settingsCoordinator->presentation = SettingsStepPresentation{false, true};
         },
         [&] { actions.stepForward(); },
         {},
         [&] { return actions.presentationRead().canStepBack; }},
        {"historyStatusRead",
         [&] { previewing(1, true); },
         [] {},
         {},
         [&] {
             // Index 1 of A, B, C has A behind it and C ahead, and a version that is shown can be
             // applied, hence three times true.
             return actions.historyStatusRead() == HistoryStepPresentation{true, true, true};
         }},
        {"stepHistoryBack",
         [&] { previewing(std::nullopt, false); },
         [&] { actions.stepHistoryBack(); },
         {"preset.preview C"},
         [] { return true; }},
        {"stepHistoryForward",
         [&] { previewing(0, true); },
         [&] { actions.stepHistoryForward(); },
         {"preset.preview B"},
         [] { return true; }},
        {"applyHistoryStep",
         [&] { previewing(2, true); },
         [&] { actions.applyHistoryStep(); },
         {"preset.commit C"},
         [] { return true; }},
        {"cancelHistoryStep",
         [&] { previewing(1, true); },
         [&] { actions.cancelHistoryStep(); },
         {"preset.applySnapshot"},
         [&] {
             // Cancelling applies a snapshot and also ends the preview, so position, entries and
             // baseline must all be gone.
             return !preset->preview.position && !preset->preview.entries &&
                    !preset->preview.baseline;
         }},
    };
    for (const auto& c : cases) {
        c.arrange();
        // Cleared after arranging and before acting, so only the action itself is recorded.
        trace->clear();
        c.act();
        executor.runUntilIdle();
        EXPECT_EQ(effects(), c.effects) << c.label;
        EXPECT_TRUE(c.holds()) << c.label;
        // One controller serves all the cases, so what a case planted is removed before the next
        // one.
        settingsCoordinator->presentation = {};
        preset->preview = {};
    }
}

TEST_F(SettingsStepActionsTest, WithoutAPreviewTheHistoryActionsChangeNothing) {
    const auto actions = makeSettingsStepActions(controller);
    EXPECT_EQ(actions.historyStatusRead(), HistoryStepPresentation::unavailable());
    actions.stepHistoryForward();
    actions.applyHistoryStep();
    actions.cancelHistoryStep();
    // A step back can open a preview by itself, but only if there is a retained version; the
    // history is empty here, so it too does nothing.
    actions.stepHistoryBack();
    executor.runUntilIdle();
    EXPECT_EQ(effects(), std::vector<std::string>{});
}

TEST_F(SettingsStepActionsTest, WithoutAPreviewTheRetainedVersionsOnDiskDecideTheWayBack) {
    const auto actions = makeSettingsStepActions(controller);
    EXPECT_EQ(actions.historyStatusRead(), HistoryStepPresentation::unavailable())
        << "an empty index gives nothing to step to";
    std::vector<HistoryEntry> minted;
    for (int variant = 1; variant <= 3; ++variant) {
        HistoryMintOptions options;
        // Variants 1, 2 and 3 get their own configuration and fall on seconds 1, 2 and 3, so the
        // three entries differ and the last is clearly the newest.
        options.now = test_support::utc(2025, 3, 1, 10, 0, variant);
        const auto config = test_support::historyConfig(variant);
        const auto report = history->mint(test_support::envelopeBytes(config), config, options);
        // Stops the test here, because the entry is dereferenced on the next line.
        ASSERT_TRUE(report.entry());
        minted.push_back(*report.entry());
    }
    // Only the way back is open: no version is shown yet, so none lies ahead and there is none to
    // apply.
    EXPECT_EQ(actions.historyStatusRead(), (HistoryStepPresentation{true, false, false}));
    trace->clear();
    // The first step back from the live configuration shows the newest version.
    actions.stepHistoryBack();
    // The executor is not drained first, since a history step acts within the call, unlike the
    // stack steps.
    EXPECT_EQ(effects(), std::vector<std::string>{"preset.preview " + minted.back().id});
}

TEST_F(SettingsStepActionsTest, AReadRightAfterAStepBackStillShowsTheStackBeforeIt) {
    const auto actions = makeSettingsStepActions(controller);
    settingsCoordinator->presentation.canStepBack = true;
    actions.stepBack();
    // Taken before the executor runs, so it still reports the presentation from before the step.
    const auto right = actions.presentationRead();
    EXPECT_TRUE(right.canStepBack);
    EXPECT_FALSE(right.canStepForward);
    executor.runUntilIdle();
    const auto later = actions.presentationRead();
    EXPECT_FALSE(later.canStepBack);
    EXPECT_TRUE(later.canStepForward);
}

TEST_F(SettingsStepActionsTest, TwoStepsInOneTurnDispatchTwice) {
    const auto actions = makeSettingsStepActions(controller);
    int undos = 0;
    int redos = 0;
    // The fixture's commands are withdrawn before the counting ones are registered under the same
    // identifiers.
    undoToken->dispose();
    redoToken->dispose();
    undoToken = inputParts->commands->registerCommand(builtin::settingsUndoCommand,
                                                      [&undos] { return count(&undos); });
    redoToken = inputParts->commands->registerCommand(builtin::settingsRedoCommand,
                                                      [&redos] { return count(&redos); });
    actions.stepBack();
    actions.stepBack();
    // Three requests are now waiting in one turn. They must not be merged: two undos and one redo
    // are expected.
    actions.stepForward();
    EXPECT_EQ(undos, 0) << "nothing is dispatched before the caller's turn ends";
    executor.runUntilIdle();
    EXPECT_EQ(undos, 2);
    EXPECT_EQ(redos, 1);
}

TEST_F(SettingsStepActionsTest, OnceTheControllerIsGoneReadsAreNeutralAndStepsDoNothing) {
    const auto actions = makeSettingsStepActions(controller);
    // Both this and the preview would give positive answers through a live controller, so the
    // neutral answers below can only come from its absence.
    settingsCoordinator->presentation = SettingsStepPresentation{true, true};
    previewing(1, true);
    const std::weak_ptr<BarController> weak = controller;
    controller->stop();
    controller.reset();
    // The fixture's own handles to the controller's parts are dropped as well, leaving the actions
    // as the thing the expiry check is about.
    forgetParts();
    EXPECT_TRUE(weak.expired()) << "the actions keep no controller alive";
    trace->clear();
    EXPECT_EQ(actions.presentationRead(), SettingsStepPresentation{});
    EXPECT_EQ(actions.historyStatusRead(), HistoryStepPresentation::unavailable());
    for (const auto& act :
         {actions.stepBack, actions.stepForward, actions.stepHistoryBack,
          actions.stepHistoryForward, actions.applyHistoryStep, actions.cancelHistoryStep}) {
        act();
    }
    // Draining also catches a step that queued work in spite of the missing controller.
    executor.runUntilIdle();
    EXPECT_EQ(effects(), std::vector<std::string>{});
    EXPECT_TRUE(preset->preview.position.has_value()) << "the preview was left as it stood";
}

} // namespace
} // namespace vorlane
