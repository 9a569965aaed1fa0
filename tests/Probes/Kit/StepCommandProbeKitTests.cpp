// The step command probe's helpers: the teardown's order and the stores it restores, the step
// header's step-back readings, and the grouping member it seeds.
#include "Probes/Kit/StepCommandProbeKit.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/OverrideStore.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/ProbeStores.h"
#include "Probes/Support/SettingsStepHeaderReadings.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

// Every store points into a launch root, as after a probe launch's isolation.
class StepCommandTeardownTest : public ::testing::Test {
protected:
    void SetUp() override {
        SupportDirectory::setTestOverrideURL(launchRoot.path());
        for (const auto& row : programStoreRows()) {
            row.setOverride(launchRoot.path() / row.entryName);
        }
    }
    void TearDown() override {
        while (probeScratchRoot()) {
            clearProbeStoreOverrides();
        }
        for (const auto& row : programStoreRows()) {
            row.setOverride(std::nullopt);
        }
        SupportDirectory::setTestOverrideURL(std::nullopt);
    }

    vorlane::test_support::ScratchFolder launchRoot;
};

TEST_F(StepCommandTeardownTest, HidesTheWindowThenStopsTheBarThenRestoresTheStores) {
    const fs::path scratch = isolateProbeStores(false);
    // The probe keeps its retained versions in its scratch folder too.
    HistoryStore::setTestOverrideDirectoryURL(scratch / "History");
    std::vector<std::string> steps;
    tearDownStepCommandProbe([&] { steps.push_back("window"); },
                             [&] {
                                 // The bar stops while its stores still point at the scratch
                                 // folder, so a last save lands there.
                                 steps.push_back("bar");
                                 EXPECT_EQ(BarStateStore::url(), scratch / "state.json");
                             });
    EXPECT_EQ(steps, (std::vector<std::string>{"window", "bar"}));
    EXPECT_EQ(HistoryStore::testOverrideDirectoryURL(), launchRoot.path() / "History");
    EXPECT_EQ(BarStateStore::url(), launchRoot.path() / "state.json");
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_EQ(probeScratchRoot(), std::nullopt);
}

TEST_F(StepCommandTeardownTest, WithoutAWindowItStillStopsTheBarAndRestoresTheStores) {
    const fs::path scratch = isolateProbeStores(false);
    int stops = 0;
    tearDownStepCommandProbe(std::function<void()>(), [&] { ++stops; });
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(BarStateStore::url(), launchRoot.path() / "state.json");
    EXPECT_FALSE(fs::exists(scratch));
}

class StepHeaderReadingsTest : public vorlane::test_support::GuiTestSuite {};

SettingsStepActions showing(SettingsStepPresentation presentation,
                            HistoryStepPresentation history) {
    auto actions = SettingsStepActions::inert();
    actions.presentationRead = [presentation] { return presentation; };
    actions.historyStatusRead = [history] { return history; };
    return actions;
}

TEST_F(StepHeaderReadingsTest, TheStepBackTargetNamesWhatAStepBackReaches) {
    SettingsStepPresentation named;
    named.canStepBack = true;
    named.stepBackName = "Dock size";
    HistoryStepPresentation versions;
    versions.canStepBack = true;
    const struct {
        SettingsStepPresentation presentation;
        HistoryStepPresentation history;
        std::string target;
    } cases[] = {
        {{}, {}, "Nothing to undo \u00B7 No shortcut assigned"},
        {named, {}, "Undoes Dock size \u00B7 No shortcut assigned"},
        {named, versions, "Undoes Dock size \u00B7 No shortcut assigned"},
        {{}, versions, "the previous retained version"},
    };
    for (const auto& c : cases) {
        SettingsStepHeaderControls header(showing(c.presentation, c.history));
        EXPECT_EQ(stepBackTargetText(header), c.target);
        EXPECT_EQ(stepBackSpokenName(header),
                  c.presentation.canStepBack || !c.history.canStepBack
                      ? c.presentation.stepBackAccessibilityLabel()
                      : SettingsStepHeaderControls::previousVersionLabel);
    }
}

TEST_F(StepHeaderReadingsTest, AStepBackButtonWithoutALabelHasAnEmptySpokenName) {
    SettingsStepHeaderControls header(SettingsStepActions::inert());
    auto* button = header.view().findChild<QToolButton*>(QStringLiteral("settings.step.back"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(stepBackSpokenName(header).empty());
    button->setAccessibleName(QString());
    EXPECT_EQ(stepBackSpokenName(header), "");
}

TEST_F(StepHeaderReadingsTest, OrderingTheWindowOutHidesItWithoutClosingIt) {
    auto registry = std::make_shared<DeclaredSettingsPaneRegistry>();
    const auto pages = vorlane::test_support::generalHostPageOnly([] {
        return std::vector<OwnedSettingsSection>{
            {"app.vorlane.host",
             SettingsSection{"Startup", {settings_test::toggle("Launch", "launch")}}}};
    });
    auto model = std::make_shared<const SettingsHostModel>(registry, std::vector<std::string>{},
                                                           std::vector<std::string>{}, pages,
                                                           SettingsHostModel::SettingValue{});
    vorlane::test_support::MemorySettings settings;
    auto controller = SettingsSidebarController::make(
        model, SettingsPageAccess{settings.reader(), settings.writer()});
    controller->window().show();
    ASSERT_TRUE(controller->window().isVisible());
    SettingsStepHeaderReadings::orderOut(*controller);
    EXPECT_FALSE(controller->window().isVisible());
    EXPECT_EQ(controller->currentEntryID(), "host.general") << "the window keeps what it shows";
}

TEST_F(StepHeaderReadingsTest, TheStepForwardTargetNamesWhatAStepForwardReaches) {
    SettingsStepPresentation named;
    named.canStepForward = true;
    named.stepForwardName = "Dock size";
    HistoryStepPresentation versions;
    versions.canStepForward = true;
    const struct {
        SettingsStepPresentation presentation;
        HistoryStepPresentation history;
        std::string target;
    } cases[] = {
        {{}, {}, "Nothing to redo \u00B7 No shortcut assigned"},
        {named, {}, "Redoes Dock size \u00B7 No shortcut assigned"},
        {named, versions, "Redoes Dock size \u00B7 No shortcut assigned"},
        {{}, versions, "the next retained version"},
    };
    for (const auto& c : cases) {
        SettingsStepHeaderControls header(showing(c.presentation, c.history));
        EXPECT_EQ(SettingsStepHeaderReadings::stepForwardTarget(header), c.target);
    }
}

TEST_F(StepHeaderReadingsTest, TheStepBackButtonIsReadyWhenEitherHistoryCanStepBack) {
    SettingsStepPresentation settingsBack;
    settingsBack.canStepBack = true;
    HistoryStepPresentation versionsBack;
    versionsBack.canStepBack = true;
    const struct {
        SettingsStepPresentation presentation;
        HistoryStepPresentation history;
        bool enabled;
    } cases[] = {
        {{}, {}, false},
        {settingsBack, {}, true},
        {{}, versionsBack, true},
    };
    for (const auto& c : cases) {
        SettingsStepHeaderControls header(showing(c.presentation, c.history));
        EXPECT_EQ(SettingsStepHeaderReadings::stepBackEnabled(header), c.enabled);
    }
}

TEST_F(StepHeaderReadingsTest, TheHeaderImageIsAPngOfTheRowsFittingSize) {
    SettingsStepHeaderControls header(SettingsStepActions::inert());
    const auto png = SettingsStepHeaderReadings::headerImagePNG(header);
    ASSERT_TRUE(png.has_value());
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_GE(png->size(), 24u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png->begin()));
    // The header chunk's width and height, big-endian, are the row's fitting size.
    const auto word = [&](std::size_t at) {
        return (std::uint32_t((*png)[at]) << 24) | (std::uint32_t((*png)[at + 1]) << 16) |
               (std::uint32_t((*png)[at + 2]) << 8) | std::uint32_t((*png)[at + 3]);
    };
    const QSize fitting = header.view().sizeHint().expandedTo(header.view().minimumSizeHint());
    const qreal scale = header.view().devicePixelRatioF();
    EXPECT_EQ(word(16), std::uint32_t(fitting.width() * scale));
    EXPECT_EQ(word(20), std::uint32_t(fitting.height() * scale));
}

TEST(SeedGroupingMemberTest, PinsTheIdentityAndMakesItTheGroupingSourcesOneAddedMember) {
    OverrideStore overrides;
    MembershipStore membership;
    const ContextKey everywhere = ContextKey::everywhere();
    const ItemIdentity first{"group:usergroup:1"};
    const ItemIdentity second{"group:usergroup:2"};

    seedGroupingMember(first.token, overrides, membership);
    EXPECT_EQ(overrides.placement(builtin::grouping, first, everywhere), ItemPlacement::pinned(0));
    auto members = membership.current(builtin::grouping, everywhere);
    EXPECT_EQ(members.added, std::vector<ItemIdentity>{first});
    EXPECT_TRUE(members.removed.empty());
    // Nothing lands under another scope or source.
    EXPECT_EQ(overrides.placement(builtin::grouping, first, ContextKey{"screen-1", std::nullopt}),
              std::nullopt);
    EXPECT_EQ(overrides.placement(builtin::groupingSource, first, everywhere), std::nullopt);

    seedGroupingMember(second.token, overrides, membership);
    members = membership.current(builtin::grouping, everywhere);
    EXPECT_EQ(members.added, std::vector<ItemIdentity>{second});
    EXPECT_TRUE(members.removed.empty());
    EXPECT_EQ(overrides.placement(builtin::grouping, first, everywhere), ItemPlacement::pinned(0));
    EXPECT_EQ(overrides.placement(builtin::grouping, second, everywhere), ItemPlacement::pinned(0));
}

} // namespace
} // namespace vorlane::probes
