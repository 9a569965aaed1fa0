/*
 * Builds the General page's controls one at a time through SettingsCustomViewFactory and checks
 * what they show, what they write and when they ask first. Some tests fill the fixture's own
 * actions and scripted ports by hand; others use the program's actions over a started delegate
 * with fakes behind it. A control reads its value when it is built, so tests set up the actions
 * first and often build a second control for the same key to see what was kept. The fixture
 * deletes the views made through its make, and a test that goes to the factory directly deletes
 * its own.
 */
#include "Vorlane/SettingsWindow/GeneralPageControls.h"

#include "Platform/UI/Alerts.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/Shell/SettingsActions.h"
#include "tests/Vorlane/SettingsWindow/WindowPortDoubles.h"
#include "tests/Vorlane/Shell/ShellFakes.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using A = SettingsHostActions;

// The window as the controls see it: its alerts answer from a script, and every page it is
// asked to show again is noted.
class RecordingGeneralHost final : public SettingsGeneralHost {
public:
    void showDestination(const std::string& destinationID) override {
        shown.push_back(destinationID);
    }
    // Passes on just the index of the button the script chose, counted in the order of the alert's
    // buttons: for the resets 0 is Cancel and 1 is Reset.
    std::optional<std::size_t> runAlert(const platform::Alert& alert) override {
        return alerts.runModal(alert).button;
    }

    platform::ScriptedAlertPresenter alerts;
    std::vector<std::string> shown;
};

class GeneralPageControlsTest : public test_support::GuiTestSuite {
protected:
    // The views go first, while the host, ports and harness they were built over still exist.
    // Deletes they left pending are then delivered before the base class tears down.
    void TearDown() override {
        for (auto* view : made_) {
            delete view;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    // The view stays owned by the fixture, so a test must not delete it. Null, for a key that
    // names no control, is handed back without being recorded.
    QWidget* make(const std::string& key, const A& over) {
        auto* view = SettingsCustomViewFactory::makeView(key, over, host);
        if (view) {
            made_.push_back(view);
        }
        return view;
    }
    // Uses the fixture's actions as they stand at this call, so a test binds its reads and writes
    // before making a view.
    QWidget* make(const std::string& key) { return make(key, actions); }

    // The program's own actions over a started delegate whose desktop and bar are fakes.
    A programActions() {
        // The delegate is made and started before the actions are built over it, so controls read
        // the state of a program that is already running.
        harness.make()->startUp();
        return shell::makeSettingsActions(harness.delegate);
    }

    std::shared_ptr<ScriptedWindowSettings> settings = std::make_shared<ScriptedWindowSettings>();
    std::shared_ptr<ScriptedWindowPresets> presets = std::make_shared<ScriptedWindowPresets>();
    // Runs during construction and copies the two ports above into the actions. Members are
    // initialised in the order they are declared, so settings and presets have to stay ahead of
    // this one.
    A actions = [this] {
        A made;
        made.ports = {settings, presets, nullptr};
        return made;
    }();
    std::shared_ptr<RecordingGeneralHost> host = std::make_shared<RecordingGeneralHost>();
    shell::fakes::ShellHarness harness{executor};

private:
    // Views to delete at the end of the test, in the order they were made.
    std::vector<QWidget*> made_;
};

// Null covers both a key without a control and a control of another kind, so one ASSERT_NE in the
// test catches either.
QCheckBox* checkbox(QWidget* view) {
    return dynamic_cast<QCheckBox*>(view);
}
QComboBox* popUp(QWidget* view) {
    return dynamic_cast<QComboBox*>(view);
}

// Nothing is written beforehand, so each control shows the default that reaches it through the
// program's own actions. A changed default, or a title that is reworded, has to be changed here
// too.
TEST_F(GeneralPageControlsTest, OnAFreshAccountTheControlsShowWhatTheProgramShipsWith) {
    const auto program = programActions();
    struct Case {
        std::string key;
        std::string title;
        bool on;
    };
    const std::vector<Case> cases{
        {"generalAutomaticUpdateChecks", "Automatically check for updates", false},
        {"generalPreReleaseChannel", "Get pre-release builds", false},
        {"generalLaunchAtLogin", "Launch at login", false},
        {"generalReportDroppedSetting", "Report a dropped setting at startup", true},
        {"generalRecoverLostConfig", "Recover a lost configuration", true},
        {"generalReportConfigRecovery", "Report a recovery at startup", true},
        {"generalKeyboardAccess", "Keyboard access", true},
        {"generalHideSystemDock", "Hide the system dock", false},
        {"generalExplainSharedFile", "Explain what a shared file carries", true},
        {"generalReclaimUnusedMediaAutomatic", "Reclaim unused media automatically", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto* box = checkbox(make(c.key, program));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), c.title);
        EXPECT_EQ(box->isChecked(), c.on);
    }
    auto* opening = popUp(make("generalSharedFileOpeningSelection", program));
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->currentText().toStdString(), "Everything");
    auto* detail = popUp(make("generalImportReviewDetail", program));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->currentText().toStdString(), "Parts");
    auto* preset = popUp(make("generalActivePreset", program));
    ASSERT_NE(preset, nullptr);
    // With no shipped preset active, the chooser falls back to "Custom".
    EXPECT_EQ(preset->currentText().toStdString(), "Custom");
}

TEST_F(GeneralPageControlsTest, EachToggleWritesThroughItsActionAndShowsWhatTheReadAnswersAfter) {
    // A program whose reads answer what its writes stored, each toggle under its own name.
    std::map<std::string, bool> stored;
    std::vector<std::string> writes;
    struct Case {
        std::string key;
        // Pointers to members let one loop bind and exercise each toggle's own pair of actions.
        A::Read<bool> A::*read;
        A::Write<bool> A::*write;
    };
    // Launch at login and the dock toggle have tests of their own, as their boxes may end up
    // showing something other than the click.
    const std::vector<Case> cases{
        {"generalAutomaticUpdateChecks", &A::automaticUpdateChecksRead,
         &A::automaticUpdateChecksWrite},
        {"generalPreReleaseChannel", &A::preReleaseChannelRead, &A::preReleaseChannelWrite},
        {"generalReportDroppedSetting", &A::dropReportRead, &A::dropReportWrite},
        {"generalRecoverLostConfig", &A::recoverLostConfigRead, &A::recoverLostConfigWrite},
        {"generalReportConfigRecovery", &A::reportConfigRecoveryRead,
         &A::reportConfigRecoveryWrite},
        {"generalKeyboardAccess", &A::keyboardAccessRead, &A::keyboardAccessWrite},
        {"generalExplainSharedFile", &A::explainSharedFileRead, &A::explainSharedFileWrite},
        {"generalReclaimUnusedMediaAutomatic", &A::reclaimUnusedMediaAutomaticRead,
         &A::reclaimUnusedMediaAutomaticWrite},
    };
    // All the pairs are bound before a single box is built, so a toggle wired to another's action
    // would show up as the wrong key in writes.
    for (const auto& c : cases) {
        const auto key = c.key;
        // The key is copied into the lambda, since it has to outlive this turn of the loop.
        // Looking up a key that was never written inserts false, so each toggle starts off.
        actions.*c.read = [&stored, key] { return stored[key]; };
        actions.*c.write = [&stored, &writes, key](bool on) {
            stored[key] = on;
            writes.push_back(key + (on ? " on" : " off"));
        };
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared for each case, so the lists compared below hold this toggle's writes alone.
        writes.clear();
        auto* box = checkbox(make(c.key));
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(writes.empty()) << "built, not clicked";
        box->click();
        EXPECT_EQ(writes, std::vector<std::string>{c.key + " on"});
        // The second box is built while the first still exists; it can know the new value only by
        // reading the action.
        EXPECT_TRUE(checkbox(make(c.key))->isChecked()) << "a new page reads the write";
        box->click();
        EXPECT_EQ(writes, (std::vector<std::string>{c.key + " on", c.key + " off"}));
        EXPECT_FALSE(checkbox(make(c.key))->isChecked());
    }
}

TEST_F(GeneralPageControlsTest, ALaunchAtLoginTheDesktopRefusesWarnsInItsOwnWordsAndStaysOff) {
    const auto program = programActions();
    // Set ahead of the click: the box goes on, the desktop refuses, and the box has to come back
    // to off within the same click.
    harness.launchAtLogin->refuse = true;
    auto* box = checkbox(make("generalLaunchAtLogin", program));
    ASSERT_NE(box, nullptr);
    box->click();
    EXPECT_FALSE(box->isChecked());
    // The warning comes out at the harness's presenter, not at the host's, because the program's
    // own action raises it.
    ASSERT_EQ(harness.alerts->shown().size(), 1U);
    const auto& alert = harness.alerts->shown()[0];
    EXPECT_EQ(alert.style, platform::AlertStyle::warning);
    EXPECT_EQ(alert.messageText, "Could not change launch at login");
    EXPECT_EQ(alert.informativeText,
              "The system did not apply the change. You can set Vorlane to open at login in your "
              "desktop's startup applications.");
    EXPECT_EQ(alert.buttons, (std::vector<platform::AlertButton>{{"OK"}}));
    EXPECT_FALSE(checkbox(make("generalLaunchAtLogin", program))->isChecked());

    // Once the desktop takes it, the box shows the registration.
    harness.launchAtLogin->refuse = false;
    // The same box can be tried again after a refusal. The count of alerts stays at one, so a
    // change that succeeds says nothing.
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(harness.launchAtLogin->enabled);
    EXPECT_EQ(harness.alerts->shown().size(), 1U);
    EXPECT_TRUE(checkbox(make("generalLaunchAtLogin", program))->isChecked());
}

// Three places must agree after the click: the box itself, the action's read and a box built
// afresh.
TEST_F(GeneralPageControlsTest, HidingTheSystemDockNeverEngagesAndTheBoxReturnsToOff) {
    const auto program = programActions();
    auto* box = checkbox(make("generalHideSystemDock", program));
    ASSERT_NE(box, nullptr);
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(program.hideSystemDockRead());
    EXPECT_FALSE(checkbox(make("generalHideSystemDock", program))->isChecked());
}

TEST_F(GeneralPageControlsTest, AnAnsweredToggleShowsTheAnswerNotTheClick) {
    std::vector<bool> asked;
    bool answer = false;
    actions.launchAtLoginRead = [] { return true; };
    // The returned bool is the state after the attempt, not whether it worked. Here the box is on,
    // the click asks for off and the answer is true, so the box goes back to on.
    actions.launchAtLoginWrite = [&](bool on) {
        asked.push_back(on);
        return answer;
    };
    auto* box = checkbox(make("generalLaunchAtLogin"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isChecked());
    answer = true; // the unregistration did not take
    box->click();
    // A single entry also shows that putting the box back does not count as another change and
    // write again.
    EXPECT_EQ(asked, std::vector<bool>{false});
    EXPECT_TRUE(box->isChecked());
}

TEST_F(GeneralPageControlsTest, TheResetsAskFirstAndOnlyResetGoesOn) {
    std::vector<std::string> ran;
    // One port call serves both buttons, and its flag tells them apart: true resets every setting,
    // false just the arrangement.
    presets->reset = [&](bool everySetting) {
        ran.push_back(everySetting ? "resetAllSettings" : "resetArrangement");
    };
    struct Case {
        std::string key;
        std::string title;
        std::string message;
        std::string informative;
        std::string action;
    };
    const std::vector<Case> cases{
        {"generalResetArrangement", "Reset Arrangement\u2026", "Reset the arrangement?",
         "This clears your pins, your ordering, and any groups you made. Your settings stay as "
         "they are.",
         "resetArrangement"},
        {"generalResetAllSettings", "Reset All Settings\u2026", "Reset all settings?",
         "This resets every setting to the default.", "resetAllSettings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ran.clear();
        host->shown.clear();
        auto* button = dynamic_cast<QPushButton*>(make(c.key));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), c.title);
        // The host's presenter keeps the alerts of the earlier case, so the check is made against
        // the count before the click.
        const auto before = host->alerts.shown().size();

        // The answer is scripted before the click because the alert is run and answered inside
        // click().
        host->alerts.answerNext(0); // Cancel
        button->click();
        EXPECT_TRUE(ran.empty());
        EXPECT_TRUE(host->shown.empty());
        ASSERT_EQ(host->alerts.shown().size(), before + 1);
        const auto& alert = host->alerts.shown().back();
        EXPECT_EQ(alert.style, platform::AlertStyle::warning);
        EXPECT_EQ(alert.messageText, c.message);
        EXPECT_EQ(alert.informativeText, c.informative);
        EXPECT_EQ(alert.buttons,
                  (std::vector<platform::AlertButton>{{"Cancel", false}, {"Reset", true}}));

        // The same button is used after a Cancel, so cancelling must leave it able to ask again.
        // Once confirmed, it runs its own reset a single time and has the host show the General
        // page once.
        host->alerts.answerNext(1); // Reset
        button->click();
        EXPECT_EQ(ran, std::vector<std::string>{c.action});
        EXPECT_EQ(host->shown, std::vector<std::string>{"host.general"});
    }
}

TEST_F(GeneralPageControlsTest, AResetWithoutItsWindowAsksNothingAndResetsNothing) {
    bool reset = false;
    // Latches on the first arrangement reset, so the later checks would still see one that
    // happened earlier.
    presets->reset = [&](bool everySetting) { reset = reset || !everySetting; };
    auto* button = dynamic_cast<QPushButton*>(make("generalResetArrangement"));
    ASSERT_NE(button, nullptr);
    // Lets go of the fixture's reference while the button lives on. The button then has no window
    // to ask through, and an unasked question must count as not confirmed.
    host.reset();
    button->click();
    EXPECT_FALSE(reset);

    // Pages drawn outside the window confirm nothing either.
    auto inert = std::make_shared<InertSettingsGeneralHost>();
    // Made through the factory directly because it needs another host, the fixture's being gone by
    // now. It is therefore deleted at the end of this test by hand.
    auto* outside = dynamic_cast<QPushButton*>(
        SettingsCustomViewFactory::makeView("generalResetArrangement", actions, inert));
    ASSERT_NE(outside, nullptr);
    outside->click();
    EXPECT_FALSE(reset);
    delete outside;
}

TEST_F(GeneralPageControlsTest, ThePresetChooserListsTheShippedPresetsAndAppliesByValue) {
    std::optional<std::string> active;
    std::vector<std::string> applied;
    presets->activePreset = [&] { return active; };
    // The index counts shipped presets, not rows of the chooser. "Custom" takes row 0, so row 2
    // arrives here as index 1, which is "keel".
    presets->applyShipped = [&](int index) {
        applied.emplace_back(GeneralPageControls::shippedPresets[index].value);
    };

    struct Selection {
        std::optional<std::string> active;
        std::string shown;
    };
    // The match is on the stored value, not the title: "dock" shows as "Berth", while "Berth" is
    // no known value and shows "Custom", as does having no value.
    const std::vector<Selection> selections{
        {std::nullopt, "Custom"}, {"dock", "Berth"},   {"keel", "Keel"},
        {"spar", "Spar"},         {"Berth", "Custom"}, {"somewhere", "Custom"},
    };
    for (const auto& s : selections) {
        SCOPED_TRACE(s.shown);
        active = s.active;
        auto* chooser = popUp(make("generalActivePreset"));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->currentText().toStdString(), s.shown);
    }
    EXPECT_TRUE(applied.empty()) << "built, not chosen";

    // Puts the next chooser on row 0. A combo box signals only when its index changes, so each
    // step below moves to a different row.
    active.reset();
    auto* chooser = popUp(make("generalActivePreset"));
    ASSERT_EQ(chooser->count(), 4);
    std::vector<std::string> titles;
    for (int i = 0; i < chooser->count(); ++i) {
        titles.push_back(chooser->itemText(i).toStdString());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Custom", "Berth", "Keel", "Spar"}));
    chooser->setCurrentIndex(2);
    EXPECT_EQ(applied, std::vector<std::string>{"keel"});
    chooser->setCurrentIndex(1);
    chooser->setCurrentIndex(0); // "Custom" applies nothing
    EXPECT_EQ(applied, (std::vector<std::string>{"keel", "dock"}));
}

TEST_F(GeneralPageControlsTest, ChoosingAShippedPresetReachesTheBarsPreset) {
    const auto program = programActions();
    auto* chooser = popUp(make("generalActivePreset", program));
    ASSERT_NE(chooser, nullptr);
    // Starting up and building the chooser may leave entries of their own, so only what is traced
    // after this point is compared.
    const auto mark = harness.trace->size();
    // Row 3 less the "Custom" row gives index 2, the number in the trace; going back to row 0 adds
    // no entry.
    chooser->setCurrentIndex(3);
    chooser->setCurrentIndex(0);
    EXPECT_EQ(std::vector<std::string>(harness.trace->begin() + static_cast<std::ptrdiff_t>(mark),
                                       harness.trace->end()),
              std::vector<std::string>{"bar.applyShippedPreset 2"});
}

TEST_F(GeneralPageControlsTest, TheSharedFilePopUpsShowTheStoredCaseAndWriteTheChosenOne) {
    // Both start on the second entry, so that choosing row 0 later is a real change and emits a
    // signal.
    auto opening = SharedConfigOpeningSelection::lastChoice;
    auto detail = SharedConfigImportReviewDetail::partsAndValues;
    std::vector<std::string> writes;
    // Reads and writes share the local variables by reference, so a pop-up built after a choice
    // shows that choice.
    actions.sharedFileOpeningSelectionRead = [&] { return opening; };
    actions.sharedFileOpeningSelectionWrite = [&](SharedConfigOpeningSelection mode) {
        opening = mode;
        writes.push_back(mode == SharedConfigOpeningSelection::everything ? "everything"
                                                                          : "lastChoice");
    };
    actions.importReviewDetailRead = [&] { return detail; };
    actions.importReviewDetailWrite = [&](SharedConfigImportReviewDetail value) {
        detail = value;
        writes.push_back(value == SharedConfigImportReviewDetail::parts ? "parts"
                                                                        : "partsAndValues");
    };

    auto* openingPopUp = popUp(make("generalSharedFileOpeningSelection"));
    auto* detailPopUp = popUp(make("generalImportReviewDetail"));
    ASSERT_NE(openingPopUp, nullptr);
    ASSERT_NE(detailPopUp, nullptr);
    EXPECT_EQ(openingPopUp->currentText().toStdString(), "What you chose last time");
    EXPECT_EQ(detailPopUp->currentText().toStdString(), "Parts and their values");
    EXPECT_EQ(openingPopUp->itemText(0).toStdString(), "Everything");
    EXPECT_EQ(detailPopUp->itemText(0).toStdString(), "Parts");
    // Selecting the stored entry while building must not be taken for a choice and written back.
    EXPECT_TRUE(writes.empty());

    openingPopUp->setCurrentIndex(0);
    detailPopUp->setCurrentIndex(0);
    EXPECT_EQ(writes, (std::vector<std::string>{"everything", "parts"}));
    EXPECT_EQ(popUp(make("generalSharedFileOpeningSelection"))->currentText().toStdString(),
              "Everything");
    EXPECT_EQ(popUp(make("generalImportReviewDetail"))->currentText().toStdString(), "Parts");
}

// A grant key names no control here, whatever the grants read: this desktop gives no grant, and
// nothing offers to open a pane for one.
TEST_F(GeneralPageControlsTest, AGrantThisDesktopDoesNotGiveHasNoControl) {
    std::vector<GrantKind> opened;
    actions.openPrivacyPane = [&](GrantKind kind) { opened.push_back(kind); };
    // Each state has one member set and the other clear, and both keys are tried under each, so
    // neither a given nor a withheld grant brings up a control.
    for (const auto& state : {GrantState{true, false}, GrantState{false, true}}) {
        actions.grantStateRead = [state] { return state; };
        for (const auto* key : {"generalPermission.axTrust", "generalPermission.screenCapture"}) {
            EXPECT_EQ(make(key), nullptr) << key;
        }
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(GeneralPageControlsTest, ReclaimShowsTheStatusTheSweepAnswersWhenItCompletes) {
    // Sizes are shown in decimal units: 2,400,000 bytes divided by 1,000,000 gives the "2.4 MB"
    // expected below.
    auto status = AssetSweepStatus::reclaimable(3, 2'400'000);
    std::vector<std::function<void(AssetSweepStatus)>> pending;
    settings->sweepStatus = [&] { return status; };
    // Keeps the completion instead of calling it, so the test decides when each sweep ends and can
    // look at the label in between.
    settings->reclaim = [&](std::function<void(AssetSweepStatus)> done) {
        pending.push_back(std::move(done));
    };
    auto* row = make("generalReclaimUnusedMedia");
    ASSERT_NE(row, nullptr);
    auto* label = row->findChild<QLabel*>(QStringLiteral("settings.general.reclaim.status"));
    auto* button = row->findChild<QPushButton*>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), "Reclaim");
    EXPECT_EQ(label->text().toStdString(),
              "3 files (2.4 MB) left over from an interrupted download can be removed.");

    button->click();
    ASSERT_EQ(pending.size(), 1U);
    EXPECT_EQ(label->text().toStdString(),
              "3 files (2.4 MB) left over from an interrupted download can be removed.")
        << "the label waits for the sweep";
    // The port's status still says three files, so the new text can only come from the value
    // handed to the completion. One file also takes the singular, and 512 stays in bytes.
    pending[0](AssetSweepStatus::reclaimed(1, 512));
    EXPECT_EQ(label->text().toStdString(),
              "1 file (512 bytes) left over from an interrupted download removed.");

    button->click();
    ASSERT_EQ(pending.size(), 2U);
    pending[1](AssetSweepStatus::nothingToReclaim());
    EXPECT_EQ(label->text().toStdString(), "Nothing to reclaim.");

    // A sweep that completes after its page is gone touches nothing.
    auto* gone = SettingsCustomViewFactory::makeView("generalReclaimUnusedMedia", actions, host);
    ASSERT_NE(gone, nullptr);
    gone->findChild<QPushButton*>()->click();
    ASSERT_EQ(pending.size(), 3U);
    delete gone;
    // The label was destroyed with its page, so the completion has to notice that before it sets
    // any text.
    pending[2](AssetSweepStatus::reclaimed(2, 4096));
}

TEST_F(GeneralPageControlsTest, WithoutActionsTheTogglesShowOffAndTheDockBoxStaysOff) {
    // The fixture's actions have ports but no reads or writes bound here. A missing read shows as
    // off, and a click has to cope with the missing write.
    auto* box = checkbox(make("generalKeyboardAccess"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    box->click(); // no write bound: nothing to reach, nothing breaks
    // With no read to consult after the click, the dock box still returns to off.
    auto* dock = checkbox(make("generalHideSystemDock"));
    ASSERT_NE(dock, nullptr);
    dock->click();
    EXPECT_FALSE(dock->isChecked());
}

} // namespace
} // namespace vorlane
