// The inert settings host actions: every closure's inert answer, the dependencies that take
// over their closures (falling back once absent), the bar controller held weakly, and the probe
// kit's own actions being the same record.
#include "Probes/Kit/InertSettingsHost.h"

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"
#include "Hosting/SharedConfiguration/SharedConfigNoticePreference.h"
#include "Hosting/SharedConfiguration/SharedConfigOpeningSelection.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Shell/PreReleaseChannelPreference.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using platform::Rect;

struct BooleanRead {
    const char* name;
    std::function<bool(const SettingsHostActions&)> read;
    bool inert;
};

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
        {"previewHistoryEntry", [](const auto& a) { return a.previewHistoryEntry("v1"); }, false},
        {"commitHistoryPreview", [](const auto& a) { return a.commitHistoryPreview("v1"); }, false},
    };
}

TEST(InertSettingsHostActionsTest, EveryBooleanAnswerIsTheInertOne) {
    for (const auto& actions : {inertSettingsHostActions(), probeHostActions({})}) {
        for (const auto& read : booleanReads()) {
            EXPECT_EQ(read.read(actions), read.inert) << read.name;
        }
    }
}

TEST(InertSettingsHostActionsTest, ListAndOptionalReadsAnswerNothing) {
    const auto actions = inertSettingsHostActions();
    EXPECT_TRUE(actions.historyEntriesRead().empty());
    EXPECT_TRUE(actions.shareablePartsRead().empty());
    EXPECT_TRUE(actions.libraryRowsRead().empty());
    EXPECT_TRUE(actions.deleteAsset("asset").empty());
    EXPECT_TRUE(actions.declaredCommandsRead().empty());
    EXPECT_TRUE(actions.sectionOverviewRead().empty());
    EXPECT_TRUE(actions.arrangeSections({"primary", "widgets"}).empty());
    EXPECT_TRUE(actions.compactionRowsRead().empty());
    EXPECT_TRUE(actions.reorderCompaction({"a", "b"}).empty());
    EXPECT_TRUE(actions.focusExclusionRowsRead().empty());
    EXPECT_TRUE(actions.groupsRowsRead().empty());
    EXPECT_TRUE(actions.backgroundPickerOptionsRead().empty());
    EXPECT_TRUE(actions.badgeKindsRead().empty());
    EXPECT_TRUE(actions.itemMenuRowsRead().empty());
    EXPECT_TRUE(actions.installedExtensionsRead().empty());
    EXPECT_EQ(actions.presetRead(), std::nullopt);
    EXPECT_EQ(actions.runningBuildRead(), std::nullopt);
    EXPECT_EQ(actions.currentHistoryPreviewID(), std::nullopt);
    EXPECT_EQ(actions.configRead("app.vorlane.chrome", "show-labels"), std::nullopt);
    EXPECT_EQ(actions.groupSurfaceChoiceRead("group"), std::nullopt);
}

TEST(InertSettingsHostActionsTest, FixedValuesAndCompletionsBeforeReturn) {
    const auto actions = inertSettingsHostActions();
    EXPECT_EQ(actions.historyRetentionCapRead(), 100);
    EXPECT_EQ(actions.historyRetentionCapWrite(7), 7);
    EXPECT_EQ(actions.sharedFileOpeningSelectionRead(), SharedConfigOpeningSelection::everything);
    EXPECT_EQ(actions.importReviewDetailRead(), SharedConfigImportReviewDetail::parts);
    EXPECT_EQ(actions.barMediaSummaryRead().kind, BarMediaSummary::Kind::nothingChosen);
    EXPECT_EQ(actions.assetSweepStatusRead(), AssetSweepStatus::nothingToReclaim());
    EXPECT_EQ(actions.grantStateRead(), (GrantState{false, false}));
    std::optional<BarMediaSummary> chosen;
    actions.chooseBarMedia([&chosen](BarMediaSummary summary) { chosen = summary; }, {});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->kind, BarMediaSummary::Kind::nothingChosen);
    std::optional<AssetSweepStatus> swept;
    actions.reclaimUnusedMedia([&swept](AssetSweepStatus status) { swept = status; });
    EXPECT_EQ(swept, AssetSweepStatus::nothingToReclaim());
    // Actions that return nothing run without effect and without failing.
    actions.quit();
    actions.checkForUpdates();
    actions.openPrivacyPane(GrantKind{});
    actions.applyPreset("preset");
}

TEST(InertSettingsHostActionsTest, ThePreferencesTakeOverTheirReadsAndWrites) {
    const auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    InertHostActionDependencies dependencies;
    dependencies.sharedFileNotice = std::make_shared<SharedConfigNoticePreference>(defaults);
    dependencies.openingSelection =
        std::make_shared<SharedConfigOpeningSelectionPreference>(defaults);
    dependencies.importReviewDetail =
        std::make_shared<SharedConfigImportReviewDetailPreference>(defaults);
    const auto channel = std::make_shared<shell::PreReleaseChannelPreference>(defaults);
    dependencies.preReleaseChannel =
        PreReleaseChannelAccess{[channel] { return channel->isEnabled(); },
                                [channel](bool on) { channel->setEnabled(on); }};
    const auto actions = inertSettingsHostActions(dependencies);

    actions.explainSharedFileWrite(false);
    EXPECT_FALSE(actions.explainSharedFileRead());
    EXPECT_FALSE(dependencies.sharedFileNotice->isEnabled());
    actions.sharedFileOpeningSelectionWrite(SharedConfigOpeningSelection::lastChoice);
    EXPECT_EQ(actions.sharedFileOpeningSelectionRead(), SharedConfigOpeningSelection::lastChoice);
    actions.importReviewDetailWrite(SharedConfigImportReviewDetail::partsAndValues);
    EXPECT_EQ(actions.importReviewDetailRead(), SharedConfigImportReviewDetail::partsAndValues);
    actions.preReleaseChannelWrite(true);
    EXPECT_TRUE(actions.preReleaseChannelRead());
    EXPECT_TRUE(channel->isEnabled());
}

TEST(InertSettingsHostActionsTest, TheReadersAndListsTakeOverTheirClosures) {
    SettingsListRow row;
    row.id = "asset.1";
    InertHostActionDependencies dependencies;
    dependencies.libraryRows = [row] { return std::vector<SettingsListRow>{row}; };
    std::vector<std::string> deleted;
    dependencies.assetDeleter = [&deleted](const std::string& id) {
        deleted.push_back(id);
        return std::vector<SettingsListRow>{};
    };
    dependencies.sweepStatus = [] { return AssetSweepStatus::reclaimable(3, 4096); };
    dependencies.declaredCommands =
        std::vector<DeclaredCommand>{{"app.vorlane.bar.settings", "Open Settings", "return"}};
    BadgeKindDescriptor kind;
    kind.kind = "probe.badge";
    dependencies.badgeKinds = std::vector<BadgeKindDescriptor>{kind};
    const auto actions = inertSettingsHostActions(std::move(dependencies));

    ASSERT_EQ(actions.libraryRowsRead().size(), 1u);
    EXPECT_EQ(actions.libraryRowsRead()[0].id, "asset.1");
    EXPECT_TRUE(actions.deleteAsset("asset.1").empty());
    EXPECT_EQ(deleted, std::vector<std::string>{"asset.1"});
    EXPECT_EQ(actions.assetSweepStatusRead(), AssetSweepStatus::reclaimable(3, 4096));
    ASSERT_EQ(actions.declaredCommandsRead().size(), 1u);
    EXPECT_EQ(actions.declaredCommandsRead()[0].label, "Open Settings");
    ASSERT_EQ(actions.badgeKindsRead().size(), 1u);
    EXPECT_EQ(actions.badgeKindsRead()[0].kind, "probe.badge");
}

TEST(InertSettingsHostTest, OpeningAnyDestinationDoesNothing) {
    InertSettingsHost host;
    host.showDestination("general");
    host.showDestination("no.such.destination");
    host.showDestination("");
    EXPECT_EQ(host.runAlert(platform::Alert{}), std::nullopt);
}

class InertSettingsHostBarTest : public test_support::ProbeKitSuite {};

TEST_F(InertSettingsHostBarTest, ConfigReadsTheBarsStoreUntilTheBarIsGone) {
    auto bar = initForInertProbeServices(
        base(), ScreenMetrics{Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 875}}},
        std::make_shared<InertProbeWindowService>(), std::make_shared<InertProbeSpaceService>(),
        std::make_shared<InertProbeAppService>(), [] {}, [] {});
    ASSERT_NE(bar, nullptr);
    const auto& store = bar->settingsStore();
    ASSERT_NE(store, nullptr);
    SettingsBag bag;
    bag.values.emplace("show-labels", SettingsValue::text("false"));
    store->seed(bag, "app.vorlane.chrome");

    InertHostActionDependencies dependencies;
    dependencies.controller = bar;
    const auto actions = inertSettingsHostActions(std::move(dependencies));
    EXPECT_EQ(actions.configRead("app.vorlane.chrome", "show-labels"), "false");
    EXPECT_EQ(actions.configRead("app.vorlane.chrome", "no-such-key"), std::nullopt);
    EXPECT_EQ(actions.configRead("app.vorlane.other", "show-labels"), std::nullopt);

    const std::weak_ptr<BarController> weak = bar;
    bar->stop();
    bar.reset();
    executor.runUntilIdle();
    ASSERT_TRUE(weak.expired()) << "the actions must not keep the bar alive";
    EXPECT_EQ(actions.configRead("app.vorlane.chrome", "show-labels"), std::nullopt);
    actions.configWrite("app.vorlane.chrome", "show-labels", "true");
    EXPECT_EQ(actions.configRead("app.vorlane.chrome", "show-labels"), std::nullopt);
}

} // namespace
} // namespace vorlane::probes
