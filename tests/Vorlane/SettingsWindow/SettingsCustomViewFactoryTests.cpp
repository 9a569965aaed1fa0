/*
 * Checks that a view key is turned into the right kind of settings view, and that the finished
 * widget reads and writes through the closures and ports it was given. Each test scripts the
 * fixture's actions or ports with lambdas that record into locals, builds a widget from its key,
 * then drives that widget by clicks or steps and compares the records. The scripting comes before
 * the build, so the widget finds its values when it is made. Widgets built through the fixture
 * live until teardown, which is later than the locals of the test body.
 */
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"

#include "Hosting/History/BuildStamp.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "Vorlane/SettingsWindow/ShortcutCaptureControlView.h"
#include "tests/Vorlane/SettingsWindow/WindowPortDoubles.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using SettingsCustomViewFactory::ViewKind;

class SettingsCustomViewFactoryTest : public test_support::GuiTestSuite {
protected:
    // The capture keys are matched against this list, so the two ids here decide which "capture."
    // keys resolve to a recorder in the tests below.
    SettingsCustomViewFactoryTest() {
        actions.declaredCommandsRead = [] {
            return std::vector<DeclaredCommand>{{"app.vorlane.toggle-bar", "Show or Hide", "^⌥D"},
                                                {"app.vorlane.focus.toggle", "Focus", ""}};
        };
    }
    // This runs after the test body has returned, so a view deleted here must not call a closure
    // that refers to the body's locals. A test whose view does that on destruction has to own the
    // view itself.
    void TearDown() override {
        for (auto* view : made_) {
            delete view;
        }
        // Objects given to deleteLater are destroyed when their DeferredDelete event is delivered.
        // The null receiver means the events of all objects, and they are flushed here while the
        // suite is still set up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    // The fixture keeps ownership of what it returns, so a test must not delete the view. A null
    // result, meaning the key draws nothing, is passed on and not recorded.
    QWidget* make(const std::string& key) {
        auto* view = SettingsCustomViewFactory::makeView(key, actions, host);
        if (view) {
            made_.push_back(view);
        }
        return view;
    }

    // Declared before actions because members are initialised in declaration order and the
    // initialiser of actions copies this pointer. Tests script the same object after construction.
    std::shared_ptr<ScriptedWindowPresets> presets = std::make_shared<ScriptedWindowPresets>();
    SettingsHostActions actions = [this] {
        SettingsHostActions made;
        made.ports.presets = presets;
        return made;
    }();
    std::shared_ptr<InertSettingsGeneralHost> host = std::make_shared<InertSettingsGeneralHost>();

private:
    std::vector<QWidget*> made_;
};

// Three answers are compared for each key: the kind it names, whether that kind is drawn, and
// whether a widget really comes back. The last two must agree, so a kind marked as drawn without a
// builder fails here.
TEST_F(SettingsCustomViewFactoryTest, EveryViewKeyIsDispatchedAndOnlyDrawnKindsGiveAView) {
    struct Case {
        std::string key;
        ViewKind kind;
        bool drawn;
    };
    // Near misses stand beside the real keys. "HistoryList" and "generalPermission.AXTRUST" differ
    // from known keys in letter case alone and give none, so matching is case-sensitive;
    // "capture." has the prefix but no command id.
    const std::vector<Case> cases{
        {"historyList", ViewKind::historyList, true},
        {"historyRetentionCap", ViewKind::historyRetentionCap, true},
        {"badgeCornerWells", ViewKind::badgeCornerWells, true},
        {"chooseMedia", ViewKind::mediaChooser, true},
        {"capture.app.vorlane.toggle-bar", ViewKind::shortcutRecorder, true},
        {"capture.app.vorlane.focus.toggle", ViewKind::shortcutRecorder, true},
        // A command nobody declared falls through to the General keys and names nothing.
        {"capture.app.vorlane.never-declared", ViewKind::none, false},
        {"capture.", ViewKind::none, false},
        {"generalBuildStamp", ViewKind::buildStamp, true},
        {"generalCheckForUpdates", ViewKind::checkForUpdates, true},
        {"generalAutomaticUpdateChecks", ViewKind::automaticUpdateChecks, true},
        {"generalPreReleaseChannel", ViewKind::preReleaseChannel, true},
        {"generalLaunchAtLogin", ViewKind::launchAtLogin, true},
        {"generalReportDroppedSetting", ViewKind::reportDroppedSetting, true},
        {"generalRecoverLostConfig", ViewKind::recoverLostConfig, true},
        {"generalReportConfigRecovery", ViewKind::reportConfigRecovery, true},
        {"generalKeyboardAccess", ViewKind::keyboardAccess, true},
        {"generalHideSystemDock", ViewKind::hideSystemDock, true},
        {"generalActivePreset", ViewKind::activePreset, true},
        {"generalSavePreset", ViewKind::savePreset, true},
        {"generalSharedFileOpeningSelection", ViewKind::sharedFileOpeningSelection, true},
        {"generalImportReviewDetail", ViewKind::importReviewDetail, true},
        {"generalExplainSharedFile", ViewKind::explainSharedFile, true},
        {"generalLoadPreset", ViewKind::loadPreset, true},
        {"generalReclaimUnusedMedia", ViewKind::reclaimUnusedMedia, true},
        {"generalReclaimUnusedMediaAutomatic", ViewKind::reclaimUnusedMediaAutomatic, true},
        {"generalResetArrangement", ViewKind::resetArrangement, true},
        {"generalResetAllSettings", ViewKind::resetAllSettings, true},
        {"generalQuit", ViewKind::quit, true},
        // Known keys, but this desktop gives neither grant: no row is drawn for either.
        {"generalPermission.axTrust", ViewKind::permissionRow, false},
        {"generalPermission.screenCapture", ViewKind::permissionRow, false},
        {"generalPermission.microphone", ViewKind::none, false},
        {"generalPermission.AXTRUST", ViewKind::none, false},
        {"HistoryList", ViewKind::none, false},
        {"sectionOverview", ViewKind::none, false},
        {"", ViewKind::none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SettingsCustomViewFactory::viewKind(c.key, actions), c.kind);
        EXPECT_EQ(SettingsCustomViewFactory::isDrawn(c.kind), c.drawn);
        EXPECT_EQ(make(c.key) != nullptr, c.drawn);
    }
}

// The id after "capture." becomes the setting key "combo." plus that id, under the extension
// "app.vorlane.shortcuts". The stored "control+option+9" is shown as "Ctrl-Alt-9", both on the
// button and after the command's title in the accessible name.
TEST_F(SettingsCustomViewFactoryTest, ACaptureKeyGivesTheRecorderOfItsDeclaredCommand) {
    std::vector<std::string> reads;
    std::vector<std::string> writes;
    const auto settings = std::make_shared<ScriptedWindowSettings>();
    actions.ports.settings = settings;
    settings->text = [&](const std::string& extensionID,
                         const std::string& key) -> std::optional<std::string> {
        reads.push_back(extensionID + " " + key);
        // One key has a stored value and the rest read as missing, so the text on the button can
        // come from no other setting.
        if (key == "combo.app.vorlane.focus.toggle") {
            return "control+option+9";
        }
        return std::nullopt;
    };
    settings->write = [&](const std::string& extensionID, const std::string& key,
                          const std::string& value) {
        writes.push_back(extensionID + " " + key + " " + value);
    };
    auto* control = ShortcutCaptureControlView::of(make("capture.app.vorlane.focus.toggle"));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->recordButton().text().toStdString(), "Ctrl-Alt-9");
    EXPECT_EQ(control->view().accessibleName().toStdString(), "Focus shortcut, Ctrl-Alt-9");
    // Looks for the read among the others instead of comparing the whole list, since building the
    // control may read more settings or read this one twice.
    EXPECT_NE(std::ranges::find(reads, "app.vorlane.shortcuts combo.app.vorlane.focus.toggle"),
              reads.end());
    // Clearing stores an empty string under the same key. The expected entry therefore ends in the
    // separating space with nothing after it.
    control->clearTapped();
    EXPECT_EQ(writes,
              std::vector<std::string>{"app.vorlane.shortcuts combo.app.vorlane.focus.toggle "});
}

TEST_F(SettingsCustomViewFactoryTest, TheGeneralButtonsRunTheirActions) {
    std::vector<std::string> ran;
    actions.checkForUpdates = [&] { ran.push_back("checkForUpdates"); };
    presets->save = [&] { ran.push_back("savePreset"); };
    presets->load = [&] { ran.push_back("loadPreset"); };
    actions.quit = [&] { ran.push_back("quit"); };
    struct Case {
        std::string key;
        std::string title;
        std::string action;
    };
    const std::vector<Case> cases{
        {"generalCheckForUpdates", "Check for Updates", "checkForUpdates"},
        {"generalSavePreset", "Save\u2026", "savePreset"},
        {"generalLoadPreset", "Load\u2026", "loadPreset"},
        {"generalQuit", "Quit Vorlane", "quit"},
    };
    // A failed ASSERT_NE returns from the whole test, so later keys are not tried once one of them
    // gives something other than a push button.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Emptied for each button so that the final comparison sees this button's action alone,
        // and sees it exactly once.
        ran.clear();
        auto* button = dynamic_cast<QPushButton*>(make(c.key));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), c.title);
        EXPECT_TRUE(ran.empty()) << "built, not fired";
        // The click signal is delivered before click returns, so the record can be read on the
        // next line. A disabled button would ignore the call and leave the record empty.
        button->click();
        EXPECT_EQ(ran, std::vector<std::string>{c.action});
    }
}

TEST_F(SettingsCustomViewFactoryTest, TheBuildStampShowsTheRunningBuildOrSaysItIsUnavailable) {
    auto* label = dynamic_cast<QLabel*>(make("generalBuildStamp"));
    ASSERT_NE(label, nullptr);
    // The stamp is optional. When present, the label is expected to show what follows the prefix,
    // and otherwise a fixed sentence.
    const auto stamp = BuildStamp::current();
    // The row is labelled "Built": the label holds the time alone.
    EXPECT_EQ(label->text().toStdString(),
              stamp ? stamp->substr(BuildStamp::prefix.size()) : "Build time unavailable");
    if (stamp) {
        // Searching backwards from position 0 can match at position 0 alone, so this is a
        // starts-with check. The substr above depends on it, as it cuts by the prefix's length
        // without looking at the text.
        EXPECT_EQ(stamp->rfind(BuildStamp::prefix, 0), 0U) << *stamp;
    }
}

// The write closure answers with the cap that took effect, which may differ from the one asked
// for, and the row must show the answer.
TEST_F(SettingsCustomViewFactoryTest, TheRetentionStepperWritesAndShowsTheCapInForce) {
    std::vector<std::int64_t> written;
    actions.historyRetentionCapRead = [] { return std::int64_t{30}; };
    actions.historyRetentionCapWrite = [&](std::int64_t cap) {
        written.push_back(cap);
        // Always 25, whatever is asked, so a row that showed its own request would be caught.
        return std::int64_t{25};
    };
    auto* row = make("historyRetentionCap");
    ASSERT_NE(row, nullptr);
    auto* label = row->findChild<QLabel*>("settings.history.retention.value");
    auto* stepper = row->findChild<QSpinBox*>("settings.history.retention.stepper");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(label->text().toStdString(), "30");
    EXPECT_EQ(stepper->value(), 30);
    EXPECT_EQ(stepper->minimum(), 1);
    EXPECT_EQ(stepper->maximum(), 500);
    EXPECT_TRUE(written.empty());

    // The step goes from 30 to 31, 31 is written, and the answer 25 replaces it in the stepper and
    // the label. Putting 25 into the stepper must not count as a user's change, or a second write
    // would appear.
    stepper->stepUp();
    EXPECT_EQ(written, std::vector<std::int64_t>{31}) << "showing the cap in force writes nothing";
    EXPECT_EQ(stepper->value(), 25);
    EXPECT_EQ(label->text().toStdString(), "25");

    // Its label gone, the stepper writes nothing.
    delete label;
    // A deleted child leaves its parent's list, so deleting the row later does not free the label
    // twice. This step would otherwise ask for 26.
    stepper->stepUp();
    EXPECT_EQ(written, std::vector<std::int64_t>{31});
}

TEST_F(SettingsCustomViewFactoryTest, TheRetentionStepperNeverOffersACapOutsideItsBand) {
    std::vector<std::int64_t> written;
    std::int64_t stored = 500;
    actions.historyRetentionCapRead = [&] { return stored; };
    actions.historyRetentionCapWrite = [&](std::int64_t cap) {
        written.push_back(cap);
        return cap;
    };
    // The stepper starts at 500, the top of its band, so stepping up changes nothing and no write
    // follows.
    auto* top = make("historyRetentionCap")->findChild<QSpinBox*>();
    top->stepUp();
    EXPECT_EQ(top->value(), 500);
    // The cap is read while a row is built, so the new value needs a second row.
    stored = 1;
    auto* bottom = make("historyRetentionCap")->findChild<QSpinBox*>();
    bottom->stepDown();
    EXPECT_EQ(bottom->value(), 1);
    EXPECT_TRUE(written.empty()) << "no step past the band happens";
}

TEST_F(SettingsCustomViewFactoryTest, TheHistoryListReachesTheRetainedVersionsThroughTheActions) {
    HistoryEntry entry;
    entry.id = "2C5E0B5A-8D7B-4E43-A7F5-3C1F4C0E9B11";
    entry.diffSummary = {"dock"};
    // Stands for the version being previewed: preview sets it, commit clears it and previewedID
    // reports it to the list.
    std::optional<std::string> current;
    std::vector<std::string> calls;
    presets->entries = [&] { return std::vector<HistoryEntry>{entry}; };
    presets->preview = [&](const std::string& id) {
        calls.push_back("preview " + id);
        current = id;
        return true;
    };
    presets->commit = [&](const std::string& id) {
        calls.push_back("commit " + id);
        current.reset();
        return true;
    };
    presets->revert = [&] { calls.push_back("revert"); };
    presets->previewedID = [&] { return current; };
    // The list reverts as it goes, into the locals above: it goes first.
    const std::unique_ptr<QWidget> view(
        SettingsCustomViewFactory::makeView("historyList", actions, host));
    auto* list = HistoryListView::of(view.get());
    ASSERT_NE(list, nullptr);
    list->previewRow(0);
    EXPECT_TRUE(list->isRowMarked(0));
    list->applyButton().click();
    // An exact match, so a revert slipped in between the preview and the commit would fail the
    // test.
    EXPECT_EQ(calls, (std::vector<std::string>{"preview " + entry.id, "commit " + entry.id}));
    // This test never shows the view, so isVisible would be false in any case; isHidden tells
    // whether the row itself was hidden.
    EXPECT_TRUE(list->buttonRow().isHidden());
    calls.clear();
    // Set behind the list's back, without a preview call, so the mark can come only from asking
    // previewedID again during the reload.
    current = entry.id;
    list->reloadRows();
    EXPECT_TRUE(list->isRowMarked(0)) << "a preview begun elsewhere shows after a reload";
}

} // namespace
} // namespace vorlane
