// The settings window's own inert answers, which the seam's pages and lists and a window no
// program serves are made over: every closure's fixed answer, each port read as a bar without
// that part, and a host that opens nothing.
#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"
#include "Hosting/SharedConfiguration/SharedConfigOpeningSelection.h"
#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "tests/Vorlane/SettingsWindow/WindowPortDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// One line of the table: the name printed on a failure, the call to make, and the answer expected
// from it.
struct BooleanRead {
    const char* name;
    std::function<bool(const SettingsHostActions&)> read;
    bool inert;
};

// Some entries are writes, whose return value is the answer under test. Writing launch-at-login
// gives back the value passed in, true for true and false for false, while asking to hide the
// system dock answers false. The history calls go through the presets port, which nobody has set.
std::vector<BooleanRead> booleanReads() {
    return {
        {"launchAtLoginRead", [](const auto& a) { return a.launchAtLoginRead(); }, false},
        {"hideSystemDockRead", [](const auto& a) { return a.hideSystemDockRead(); }, false},
        {"dropReportRead", [](const auto& a) { return a.dropReportRead(); }, true},
        {"recoverLostConfigRead", [](const auto& a) { return a.recoverLostConfigRead(); }, true},
        {"reportConfigRecoveryRead", [](const auto& a) { return a.reportConfigRecoveryRead(); },
         true},
        {"explainSharedFileRead", [](const auto& a) { return a.explainSharedFileRead(); }, true},
        {"keyboardAccessRead", [](const auto& a) { return a.keyboardAccessRead(); }, true},
        {"automaticUpdateChecksRead", [](const auto& a) { return a.automaticUpdateChecksRead(); },
         false},
        {"preReleaseChannelRead", [](const auto& a) { return a.preReleaseChannelRead(); }, false},
        {"reclaimUnusedMediaAutomaticRead",
         [](const auto& a) { return a.reclaimUnusedMediaAutomaticRead(); }, false},
        {"hideSystemDockWrite(true)", [](const auto& a) { return a.hideSystemDockWrite(true); },
         false},
        {"launchAtLoginWrite(true)", [](const auto& a) { return a.launchAtLoginWrite(true); },
         true},
        {"launchAtLoginWrite(false)", [](const auto& a) { return a.launchAtLoginWrite(false); },
         false},
        {"previewHistoryVersion",
         [](const auto& a) { return a.ports.presetsOrNone().previewHistoryVersion("v1"); }, false},
        {"commitHistoryVersion",
         [](const auto& a) { return a.ports.presetsOrNone().commitHistoryVersion("v1"); }, false},
    };
}

// The answers are not uniformly false, so the expected value is kept with each entry and the name
// tells which one differed.
TEST(InertSettingsHostActionsTest, EveryBooleanAnswerIsTheInertOne) {
    const auto actions = SettingsHostActions::inert();
    for (const auto& read : booleanReads()) {
        EXPECT_EQ(read.read(actions), read.inert) << read.name;
    }
}

// Calls that take a list are given a non-empty one, such as {"a", "b"} for the compaction order,
// so an inert answer that merely echoed its argument would fail.
TEST(InertSettingsHostActionsTest, ListAndOptionalReadsAnswerNothing) {
    const auto actions = SettingsHostActions::inert();
    // The ports are unset in the inert actions; presetsOrNone still gives something that can be
    // called, so callers need no null check of their own.
    EXPECT_TRUE(actions.ports.presetsOrNone().historyEntries().empty());
    EXPECT_TRUE(actions.shareablePartsRead().empty());
    EXPECT_TRUE(actions.ports.settingsOrNone()->mediaLibraryRows().empty());
    EXPECT_TRUE(actions.ports.settingsOrNone()->deleteMediaAsset("asset").empty());
    EXPECT_TRUE(actions.declaredCommandsRead().empty());
    EXPECT_TRUE(actions.ports.settingsOrNone()->sectionOverviewRows().empty());
    EXPECT_TRUE(actions.ports.settingsOrNone()->arrangeSections({"primary", "widgets"}).empty());
    EXPECT_TRUE(actions.compactionRowsRead().empty());
    EXPECT_TRUE(actions.reorderCompaction({"a", "b"}).empty());
    EXPECT_TRUE(actions.focusExclusionRowsRead().empty());
    EXPECT_TRUE(actions.groupsRowsRead().empty());
    EXPECT_TRUE(actions.backgroundPickerOptionsRead().empty());
    EXPECT_TRUE(actions.badgeKindsRead().empty());
    EXPECT_TRUE(actions.itemMenuRowsRead().empty());
    EXPECT_TRUE(actions.ports.extensionsOrNone().installedExtensions().empty());
    EXPECT_EQ(actions.ports.presetsOrNone().activePresetName(), std::nullopt);
    EXPECT_EQ(actions.runningBuildRead(), std::nullopt);
    EXPECT_EQ(actions.ports.presetsOrNone().previewedHistoryVersionID(), std::nullopt);
    // A missing setting reads as nullopt, which is distinct from a setting stored as an empty
    // string.
    EXPECT_EQ(actions.ports.settingsOrNone()->settingText("app.vorlane.chrome", "show-labels"),
              std::nullopt);
    EXPECT_EQ(actions.groupSurfaceChoiceRead("group"), std::nullopt);
}

// Covers the answers that are neither a boolean nor empty, and the calls that report through a
// completion.
TEST(InertSettingsHostActionsTest, FixedValuesAndCompletionsBeforeReturn) {
    const auto actions = SettingsHostActions::inert();
    EXPECT_EQ(actions.historyRetentionCapRead(), 100);
    // The write answers with the cap it was asked for, here 7, although the read above gives the
    // fixed 100.
    EXPECT_EQ(actions.historyRetentionCapWrite(7), 7);
    EXPECT_EQ(actions.sharedFileOpeningSelectionRead(), SharedConfigOpeningSelection::everything);
    EXPECT_EQ(actions.importReviewDetailRead(), SharedConfigImportReviewDetail::parts);
    EXPECT_EQ(actions.ports.settingsOrNone()->backgroundCanvasKind().kind,
              BarMediaSummary::Kind::nothingChosen);
    EXPECT_EQ(actions.ports.settingsOrNone()->mediaSweepStatus(),
              AssetSweepStatus::nothingToReclaim());
    // The parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(actions.grantStateRead(), (GrantState{false, false}));
    std::optional<BarMediaSummary> chosen;
    // The completion has to run before the call returns: it stores into a local by reference, and
    // the next statement already looks at the result.
    actions.ports.settingsOrNone()->chooseBarMedia(
        [&chosen](BarMediaSummary summary) { chosen = summary; }, {});
    // Stops the test if the completion did not run, since reading through an empty optional on the
    // next line would be undefined.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->kind, BarMediaSummary::Kind::nothingChosen);
    std::optional<AssetSweepStatus> swept;
    actions.ports.settingsOrNone()->reclaimUnusedMedia(
        [&swept](AssetSweepStatus status) { swept = status; });
    // Comparing the optional with a plain value also fails when it is empty, so this one check
    // shows both that the completion ran and what it was given.
    EXPECT_EQ(swept, AssetSweepStatus::nothingToReclaim());
    // Actions that return nothing run without effect and without failing.
    actions.quit();
    actions.checkForUpdates();
    // A value-initialised kind is enough, as no result is compared; the test passes if the calls
    // return.
    actions.openPrivacyPane(GrantKind{});
    actions.ports.presetsOrNone().applyShippedPreset(0);
}

// Reading the same setting before and after the write shows that the value "true" is dropped, not
// kept in some shared store that would leak from one use to the next. Empty identifiers read as
// missing too.
TEST(InertSettingsHostActionsTest, ASettingReadsAsMissingEvenAfterItsWrite) {
    const auto actions = SettingsHostActions::inert();
    const auto values = SettingValues::over(actions);
    EXPECT_EQ(values.read("app.vorlane.chrome", "show-labels"), std::nullopt);
    values.write("app.vorlane.chrome", "show-labels", "true");
    EXPECT_EQ(values.read("app.vorlane.chrome", "show-labels"), std::nullopt);
    EXPECT_EQ(values.read("", ""), std::nullopt);
}

// A page's own reader and writer win over the port; a part left unset still reaches the port.
TEST(InertSettingsHostActionsTest, APagesOwnReaderAndWriterWinOverThePort) {
    std::vector<std::string> portWrites;
    // The text the port returns starts with "port" and repeats its arguments, so a result tells
    // both which side answered and whether the identifiers arrived unchanged.
    const auto port = std::make_shared<ScriptedWindowSettings>();
    port->text = [](const std::string& extensionID, const std::string& key) {
        return std::optional<std::string>("port " + extensionID + " " + key);
    };
    port->write = [&portWrites](const std::string& extensionID, const std::string& key,
                                const std::string& value) {
        portWrites.push_back("port " + extensionID + " " + key + " " + value);
    };
    auto actions = SettingsHostActions::inert();
    actions.ports.settings = port;
    std::vector<std::string> pageWrites;
    // Only the writer is set at first. The reader stays empty, which is what sends reads on to the
    // port.
    SettingValues page;
    page.write = [&pageWrites](const std::string& extensionID, const std::string& key,
                               const std::string& value) {
        pageWrites.push_back("page " + extensionID + " " + key + " " + value);
    };
    // The write ends as "page e k 1" and the port records nothing, while the read returns "port e
    // k". Each half is therefore chosen separately, not both together.
    const auto values = SettingValues::over(actions, page);
    values.write("e", "k", "1");
    EXPECT_EQ(pageWrites, std::vector<std::string>{"page e k 1"});
    EXPECT_TRUE(portWrites.empty());
    EXPECT_EQ(values.read("e", "k"), "port e k");
    page.read = [](const std::string&, const std::string&) {
        return std::optional<std::string>("page");
    };
    // The values are combined again here because the page gained its reader after the first call
    // to over.
    EXPECT_EQ(SettingValues::over(actions, page).read("e", "k"), "page");
    // Without a page the write reaches the port. The expected list has this entry alone, which
    // confirms again that the earlier write did not get there.
    SettingValues::over(actions).write("e", "k", "2");
    EXPECT_EQ(portWrites, std::vector<std::string>{"port e k 2"});
}

// A plausible destination, an unknown one and an empty one are all accepted, and the test passes
// by returning from them. An alert gives nullopt, so a caller must treat that as no button having
// been chosen.
TEST(InertSettingsHostTest, OpeningAnyDestinationDoesNothing) {
    InertSettingsGeneralHost host;
    host.showDestination("general");
    host.showDestination("no.such.destination");
    host.showDestination("");
    EXPECT_EQ(host.runAlert(platform::Alert{}), std::nullopt);
}

} // namespace
} // namespace vorlane
