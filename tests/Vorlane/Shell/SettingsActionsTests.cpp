// The settings actions as the program binds them: every callback of its table answers neutrally
// once the delegate is gone, the ones that need only the delegate keep working without a bar, and
// with a bar each reaches it, as do the ports the actions hand the window.
#include "Vorlane/Shell/SettingsActions.h"

#include "Hosting/History/RunningVersion.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Vorlane/Shell/ShellFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vorlane::shell {
namespace {

using fakes::ShellHarness;
using Lines = std::vector<std::string>;

// The text overloads turn answers of different types into strings, so one table, allActions, can
// hold actions of many signatures as rows of a name, a call and the expected answers. The fixture
// starts a delegate, builds the actions over it and remembers how long the shared trace was. Tests
// then run the same rows with the delegate gone or with no bar, and separate cases with a bar
// present. An answer alone does not show whether a change reached anything, so since() also
// compares the lines the trace gained.
std::string text(bool value) {
    return value ? "true" : "false";
}
// Pass a std::string or an optional, not a literal: a literal would go to the bool overload,
// because pointer to bool is a standard conversion, and would come out as "true".
std::string text(const std::optional<std::string>& value) {
    return value ? *value : "none";
}
// Only the number of rows is compared, not their content: three elements give "3 rows".
template <class T> std::string text(const std::vector<T>& rows) {
    return std::to_string(rows.size()) + " rows";
}
// The argument should already be a std::int64_t, as in the retention cap row. A plain int converts
// equally well to bool and to this type, so the call would be ambiguous.
std::string text(std::int64_t value) {
    return std::to_string(value);
}
std::string text(SharedConfigOpeningSelection mode) {
    return mode == SharedConfigOpeningSelection::everything ? "everything" : "lastChoice";
}
std::string text(SharedConfigImportReviewDetail detail) {
    return detail == SharedConfigImportReviewDetail::parts ? "parts" : "partsAndValues";
}
// axTrust comes first and screenCapture second, so "true false" means that only axTrust is held.
std::string text(const vorlane::GrantState& state) {
    return text(state.axTrust) + " " + text(state.screenCapture);
}

// One action, called once; the text of what it answers ("done" for a change).
struct ActionCase {
    // The name labels a failed check, must be unique in the table, and lets a test pick out a row,
    // as is done for "quit".
    std::string field;
    // The actions come in as an argument, so a row is not tied to one delegate and each test can
    // run it against its own set.
    std::function<std::string(const SettingsHostActions&)> call;
    // The expected text once the delegate has been destroyed. It also serves for a delegate
    // without a bar unless withoutBar says otherwise.
    std::string withoutDelegate;
    // What a delegate without a bar answers; empty when it is the same.
    std::string withoutBar = {};
};

// The field is a pointer to member, resolved against the actions given at call time. This form is
// for callbacks without arguments whose answer matters.
template <class F> std::function<std::string(const SettingsHostActions&)> reads(F field) {
    return [field](const SettingsHostActions& a) { return text((a.*field)()); };
}
// Whatever the callback returns is dropped. "done" only shows that the call came back, so its
// effect has to be checked through the trace or a later read. The arguments are copied into the
// function, so a row can outlive the expression that built it and be called again.
template <class F, class... Args>
std::function<std::string(const SettingsHostActions&)> changes(F field, Args... args) {
    return [field, args...](const SettingsHostActions& a) {
        (a.*field)(args...);
        return std::string("done");
    };
}
// For callbacks that take arguments and whose answer counts, such as a write that returns the
// state now in force: asking for a cap of 7 answers "7".
template <class F, class... Args>
std::function<std::string(const SettingsHostActions&)> answers(F field, Args... args) {
    return [field, args...](const SettingsHostActions& a) { return text((a.*field)(args...)); };
}

using A = SettingsHostActions;

// Row order matters, because a test runs the whole table against one set of actions and some
// writes are stored. Each read stands before the write of the same setting, so it sees the
// default: the cap reads "100" and is then set to 7. With the two swapped, the read would see the
// written value.
std::vector<ActionCase> allActions() {
    // The expected build is taken from the running program, so this row need not change when the
    // version does.
    const std::string build = text(RunningVersion::current());
    return {
        // The retention cap works on the standard defaults alone.
        {"historyRetentionCapRead", reads(&A::historyRetentionCapRead), "100"},
        {"historyRetentionCapWrite", answers(&A::historyRetentionCapWrite, std::int64_t{7}), "7"},
        {"runningBuildRead", reads(&A::runningBuildRead), build},
        {"shareablePartsRead", reads(&A::shareablePartsRead), "0 rows"},
        {"launchAtLoginRead", reads(&A::launchAtLoginRead), "false"},
        // Nothing was applied without the delegate: the answer is what a read gives, never the
        // requested state; a delegate applies it.
        {"launchAtLoginWrite", answers(&A::launchAtLoginWrite, true), "false", "true"},
        {"hideSystemDockRead", reads(&A::hideSystemDockRead), "false"},
        // This desktop has no system dock to hide.
        {"hideSystemDockWrite", answers(&A::hideSystemDockWrite, true), "false"},
        {"dropReportRead", reads(&A::dropReportRead), "true"},
        {"dropReportWrite", changes(&A::dropReportWrite, false), "done"},
        {"recoverLostConfigRead", reads(&A::recoverLostConfigRead), "true"},
        {"recoverLostConfigWrite", changes(&A::recoverLostConfigWrite, false), "done"},
        {"reportConfigRecoveryRead", reads(&A::reportConfigRecoveryRead), "true"},
        {"reportConfigRecoveryWrite", changes(&A::reportConfigRecoveryWrite, false), "done"},
        {"explainSharedFileRead", reads(&A::explainSharedFileRead), "true"},
        {"explainSharedFileWrite", changes(&A::explainSharedFileWrite, false), "done"},
        {"sharedFileOpeningSelectionRead", reads(&A::sharedFileOpeningSelectionRead), "everything"},
        {"sharedFileOpeningSelectionWrite",
         changes(&A::sharedFileOpeningSelectionWrite, SharedConfigOpeningSelection::lastChoice),
         "done"},
        {"importReviewDetailRead", reads(&A::importReviewDetailRead), "parts"},
        {"importReviewDetailWrite",
         changes(&A::importReviewDetailWrite, SharedConfigImportReviewDetail::partsAndValues),
         "done"},
        {"keyboardAccessRead", reads(&A::keyboardAccessRead), "true"},
        {"keyboardAccessWrite", changes(&A::keyboardAccessWrite, false), "done"},
        {"quit", changes(&A::quit), "done"},
        {"checkForUpdates", changes(&A::checkForUpdates), "done"},
        {"automaticUpdateChecksRead", reads(&A::automaticUpdateChecksRead), "false"},
        {"automaticUpdateChecksWrite", changes(&A::automaticUpdateChecksWrite, true), "done"},
        {"preReleaseChannelRead", reads(&A::preReleaseChannelRead), "false"},
        {"preReleaseChannelWrite", changes(&A::preReleaseChannelWrite, true), "done"},
        {"reclaimUnusedMediaAutomaticRead", reads(&A::reclaimUnusedMediaAutomaticRead), "false"},
        {"reclaimUnusedMediaAutomaticWrite", changes(&A::reclaimUnusedMediaAutomaticWrite, true),
         "done"},
        {"declaredCommandsRead", reads(&A::declaredCommandsRead), "0 rows"},
        {"compactionRowsRead", reads(&A::compactionRowsRead), "0 rows"},
        {"reorderCompaction", answers(&A::reorderCompaction, std::vector<std::string>{"x"}),
         "0 rows"},
        {"setCompactionEnabled", changes(&A::setCompactionEnabled, std::string("x"), false),
         "done"},
        {"focusExclusionRowsRead", reads(&A::focusExclusionRowsRead), "0 rows"},
        {"setFocusExcluded", changes(&A::setFocusExcluded, std::string("x"), true), "done"},
        {"groupsRowsRead", reads(&A::groupsRowsRead), "0 rows"},
        {"backgroundPickerOptionsRead", reads(&A::backgroundPickerOptionsRead), "0 rows"},
        {"groupSurfaceChoiceRead", answers(&A::groupSurfaceChoiceRead, std::string("g")), "none"},
        {"setGroupSurfaceChoice",
         changes(&A::setGroupSurfaceChoice, std::string("g"), std::optional<std::string>("solid")),
         "done"},
        {"badgeKindsRead", reads(&A::badgeKindsRead), "0 rows"},
        {"itemMenuRowsRead", reads(&A::itemMenuRowsRead), "0 rows"},
        {"deleteGroup", changes(&A::deleteGroup, std::string("g")), "done"},
        // Both grants unknown without the delegate; its grant reader holds both here.
        {"grantStateRead", reads(&A::grantStateRead), "false false", "true true"},
        {"openPrivacyPane", changes(&A::openPrivacyPane, vorlane::GrantKind::axTrust), "done"},
    };
}

class SettingsActionsTest : public test_support::ExecutorFixture {
protected:
    SettingsHostActions actionsOfStartedDelegate() {
        // make() builds the delegate, so anything that shapes it, such as withController, must be
        // set on the harness before this method is called.
        shell.make()->startUp();
        // Starting up may write trace lines of its own. Marking afterwards keeps them out of what
        // since() returns.
        mark = shell.trace->size();
        return makeSettingsActions(shell.delegate);
    }
    // Each call returns the lines added since the mark and moves the mark to the end. With the
    // mark at 7 and nine lines in the trace it returns two, and a second call straight after
    // returns none.
    Lines since() {
        Lines lines(shell.trace->begin() + static_cast<std::ptrdiff_t>(mark), shell.trace->end());
        mark = shell.trace->size();
        return lines;
    }

    ShellHarness shell{executor};
    // Index of the first trace line not yet returned by since().
    std::size_t mark = 0;
};

TEST_F(SettingsActionsTest, TheTableNamesEveryActionOnce) {
    std::set<std::string> fields;
    for (const auto& c : allActions()) {
        // insert reports false in second when the name is already there, so a row copied without
        // renaming it fails here under its own name.
        EXPECT_TRUE(fields.insert(c.field).second) << c.field;
    }
    // The number has to be changed together with the table whenever a row is added or removed.
    EXPECT_EQ(fields.size(), 45U);
}

TEST_F(SettingsActionsTest, OnceTheDelegateIsGoneEveryActionAnswersNeutrallyAndReachesNothing) {
    const auto actions = actionsOfStartedDelegate();
    // This must drop the last owner. If the actions themselves kept the delegate alive, rows such
    // as grantStateRead would still answer "true true".
    shell.delegate.reset();
    for (const auto& c : allActions()) {
        EXPECT_EQ(c.call(actions), c.withoutDelegate) << c.field;
    }
    // This is the real check for the rows that answer "done". The mark was set before the reset,
    // so lines written while the delegate was being destroyed would show as well.
    EXPECT_EQ(since(), Lines{});
}

TEST_F(SettingsActionsTest, WithoutABarASettingReadsAsMissingAndItsWriteReachesNothing) {
    // Set before the delegate is made, since that is when the harness uses it.
    shell.withController = false;
    const auto actions = actionsOfStartedDelegate();
    const auto values = SettingValues::over(actions);
    EXPECT_EQ(values.read("com.example", "key"), std::nullopt);
    // Reading again afterwards shows that the value was not kept anywhere on the way, for instance
    // in the object that offers read and write.
    values.write("com.example", "key", "value");
    EXPECT_EQ(values.read("com.example", "key"), std::nullopt);
    EXPECT_EQ(since(), Lines{});
}

TEST_F(SettingsActionsTest, WithoutABarOnlyTheDelegatesOwnActionsWork) {
    shell.withController = false;
    const auto actions = actionsOfStartedDelegate();
    for (const auto& c : allActions()) {
        // Quitting works without a bar and writes its shutdown lines to the trace, which would
        // spoil the check for an empty trace below. It is called by itself at the end of the test.
        if (c.field == "quit") {
            continue;
        }
        // Two rows carry an answer of their own for this case: launchAtLoginWrite gives "true" and
        // not "false", and grantStateRead gives "true true" and not "false false".
        EXPECT_EQ(c.call(actions), c.withoutBar.empty() ? c.withoutDelegate : c.withoutBar)
            << c.field;
    }
    EXPECT_EQ(since(), Lines{});
    // The table's launchAtLoginWrite row asked for true, and the request has to have reached the
    // fake even with no bar present.
    EXPECT_TRUE(shell.launchAtLogin->enabled);
    // Without a bar the window is handed no port: each reads as a bar without that part.
    EXPECT_TRUE(actions.ports.settings.expired());
    EXPECT_EQ(actions.ports.presets, nullptr);
    EXPECT_EQ(actions.ports.extensions, nullptr);

    // Quitting needs no bar: the program ends at once.
    actions.quit();
    // The whole sequence is compared, so the order counts too: the subscription, the ledger, the
    // status item and the world are all ended before the program terminates with status 0.
    EXPECT_EQ(since(), (Lines{"reserve.unsubscribe", "ledger.stop", "statusItem.remove",
                              "world.stop", "app.terminate 0"}));
}

TEST_F(SettingsActionsTest, TheAutomaticReclaimIsKeptInTheStandardDefaults) {
    shell.withController = false;
    const auto actions = actionsOfStartedDelegate();
    // This is the store the delegate itself was given, so the check below sees what the callback
    // really wrote.
    const auto defaults = shell.delegate->dependencies().defaults;
    EXPECT_FALSE(actions.reclaimUnusedMediaAutomaticRead());
    actions.reclaimUnusedMediaAutomaticWrite(true);
    EXPECT_TRUE(actions.reclaimUnusedMediaAutomaticRead());
    // The key is spelled out because it names a stored preference: under another key, a choice
    // saved earlier would no longer be found.
    EXPECT_EQ(defaults->boolean("vorlane.storage.reclaimUnusedMediaAutomatically"), true);
    actions.reclaimUnusedMediaAutomaticWrite(false);
    EXPECT_FALSE(actions.reclaimUnusedMediaAutomaticRead());
}

TEST_F(SettingsActionsTest, WithABarTheActionsReachIt) {
    const auto actions = actionsOfStartedDelegate();
    struct Case {
        std::function<void()> act;
        Lines trace;
    };
    // The functions capture the local actions by reference, so the list must not outlive this
    // test.
    const std::vector<Case> cases = {
        // The ports the actions carry are the bar's own.
        {[&] { actions.ports.presetsOrNone().applyShippedPreset(1); },
         {"bar.applyShippedPreset 1"}},
        {[&] { actions.ports.presetsOrNone().resetConfiguration(false); },
         {"bar.reset arrangement"}},
        {[&] { actions.ports.presetsOrNone().resetConfiguration(true); }, {"bar.reset all"}},
        {[&] { actions.ports.presetsOrNone().savePreset(); }, {"bar.savePreset"}},
        {[&] { actions.ports.presetsOrNone().loadPreset(); }, {"bar.loadPreset"}},
        {[&] { actions.ports.extensionsOrNone().removeExtension("x"); }, {"bar.removeExtension x"}},
        {[&] { SettingValues::over(actions).write("com.example", "key", "7"); },
         {"bar.write com.example key 7"}},
        {[&] { actions.keyboardAccessWrite(false); }, {"bar.keyboardAccess false"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].act();
        // since() moves the mark on each pass, so a case is compared with its own lines only, and
        // a stray extra line fails the case that caused it.
        EXPECT_EQ(since(), cases[i].trace) << "case " << i;
    }
    // The preference is stored as well as applied.
    EXPECT_FALSE(actions.keyboardAccessRead());
    // The text is placed straight into the fake port, which keys it by owner, a space and the key.
    // That way the read is checked independently of the write above.
    shell.controller->settingsBarPort->texts["com.example key"] = "7";
    // Copying read out of the temporary gives a function that stays usable after the temporary is
    // gone.
    const auto read = SettingValues::over(actions).read;
    EXPECT_EQ(read("com.example", "key"), "7");
    EXPECT_EQ(read("com.example", "other"), std::nullopt);
}

TEST_F(SettingsActionsTest, StepActionsWithoutABarStepNowhere) {
    shell.make()->startUp();
    const auto steps = makeSettingsStepActions(shell.delegate);
    // The presentation changes after the step actions were made, so reading true shows that they
    // ask the bar at each call and hold no snapshot from their creation.
    shell.controller->settingsBarPort->presentation.canStepBack = true;
    EXPECT_TRUE(steps.presentationRead().canStepBack);
    shell.delegate.reset();
    // The mark is set here by hand because this test does not go through actionsOfStartedDelegate.
    // Lines from start-up and from dropping the delegate are left out.
    mark = shell.trace->size();
    EXPECT_EQ(steps.presentationRead(), SettingsStepPresentation{});
    EXPECT_EQ(steps.historyStatusRead(), HistoryStepPresentation::unavailable());
    // The braces copy the six callbacks, and each must be callable with no delegate behind it and
    // leave the trace untouched.
    for (const auto& step :
         {steps.stepBack, steps.stepForward, steps.stepHistoryBack, steps.stepHistoryForward,
          steps.applyHistoryStep, steps.cancelHistoryStep}) {
        step();
    }
    EXPECT_EQ(since(), Lines{});
}

} // namespace
} // namespace vorlane::shell
