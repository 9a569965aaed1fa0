// The inert probe bar: the program's controller over services that report nothing, built and
// never started; its settings model and outline over actions that reach nothing; the pane
// renderer's height and the gate rules that decide which hidden rows it shows; the list views it
// makes for the catalogue's lists only.
#include "Probes/Kit/InertProbeBar.h"

#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Extensions/Identity.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsListCatalog.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlane::probes {
namespace {

using platform::Rect;

SettingsRow toggle(const std::string& key, std::optional<SettingsCondition> when = std::nullopt) {
    SettingsToggle control;
    control.label = "Toggle " + key;
    control.binding = SettingsBinding{key, std::nullopt};
    control.visibleWhen = std::move(when);
    return SettingsRow::toggle(std::move(control));
}

SettingsSection sectionOf(std::vector<SettingsRow> rows) {
    return SettingsSection{"Section", std::move(rows)};
}

// Sets (or clears) VORLANE_PROBE_PANES_GATED for one test.
class PanesGated {
public:
    explicit PanesGated(bool set) {
        if (const char* value = std::getenv(name)) {
            saved_ = value;
        }
        if (set) {
            ::setenv(name, "", 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~PanesGated() {
        if (saved_) {
            ::setenv(name, saved_->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    static constexpr const char* name = "VORLANE_PROBE_PANES_GATED";
    std::optional<std::string> saved_;
};

class InertProbeBarTest : public test_support::ProbeKitSuite {
protected:
    std::shared_ptr<BarController> inertBar() {
        auto bar = initForInertProbeServices(
            base(), ScreenMetrics{Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 875}}},
            std::make_shared<InertProbeWindowService>(), std::make_shared<InertProbeSpaceService>(),
            std::make_shared<InertProbeAppService>(), [] {}, [] {});
        EXPECT_NE(bar, nullptr);
        if (bar) {
            bar->loadBuiltInExtensions();
            bar->loadShortcutsExtension();
            executor.runUntilIdle();
        }
        return bar;
    }
    bool rendered(const DetailViewController& pane, const std::string& key) const {
        const std::string owner = std::string(Identity::extensionNamespace) + ".chrome";
        return pane.controlsByRowLabel().contains(OwnedSettingsKey{owner, key});
    }
};

TEST_F(InertProbeBarTest, TheInertBarIsBuiltButNeverStartedAndItsOutlineFollowsTheModel) {
    const auto bar = inertBar();
    ASSERT_NE(bar, nullptr);
    // Never started: no render pass placed an item view.
    EXPECT_FALSE(barItemsFarEnd(*bar));

    const auto model = makeProbeSettingsModel(*bar);
    const auto destinations = model->destinations();
    const auto outline = outlineSettingsDestinations(*bar);
    ASSERT_FALSE(outline.empty());
    ASSERT_EQ(outline.size(), destinations.size());
    for (std::size_t index = 0; index < outline.size(); ++index) {
        EXPECT_EQ(outline[index].title, destinations[index].title);
        ASSERT_EQ(outline[index].sections.size(), destinations[index].sections.size());
        for (std::size_t section = 0; section < outline[index].sections.size(); ++section) {
            EXPECT_EQ(outline[index].sections[section],
                      destinations[index].sections[section].section);
        }
    }
    bar->stop();
}

TEST_F(InertProbeBarTest, ConfigReadAnswersNothingEvenAfterConfigWrite) {
    const auto actions = probeHostActions({});
    EXPECT_EQ(actions.configRead("app.vorlane.chrome", "show-labels"), std::nullopt);
    actions.configWrite("app.vorlane.chrome", "show-labels", "true");
    EXPECT_EQ(actions.configRead("app.vorlane.chrome", "show-labels"), std::nullopt);
    EXPECT_EQ(actions.configRead("", ""), std::nullopt);
}

TEST_F(InertProbeBarTest, TheActionsAnswerTheirFixedValues) {
    const auto actions = probeHostActions({});
    EXPECT_EQ(actions.historyRetentionCapRead(), 100);
    EXPECT_EQ(actions.historyRetentionCapWrite(7), 7);
    EXPECT_TRUE(actions.launchAtLoginWrite(true));
    EXPECT_FALSE(actions.launchAtLoginWrite(false));
    EXPECT_FALSE(actions.hideSystemDockWrite(true));
    EXPECT_FALSE(actions.previewHistoryEntry("any"));
    EXPECT_TRUE(actions.keyboardAccessRead());
    EXPECT_EQ(actions.sharedFileOpeningSelectionRead(), SharedConfigOpeningSelection::everything);
    EXPECT_EQ(actions.importReviewDetailRead(), SharedConfigImportReviewDetail::parts);
    EXPECT_EQ(actions.grantStateRead(), (GrantState{false, false}));
    std::optional<BarMediaSummary> chosen;
    actions.chooseBarMedia([&chosen](BarMediaSummary summary) { chosen = summary; }, {});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->kind, BarMediaSummary::Kind::nothingChosen);
    std::optional<AssetSweepStatus> swept;
    actions.reclaimUnusedMedia([&swept](AssetSweepStatus status) { swept = status; });
    ASSERT_TRUE(swept);
    EXPECT_EQ(swept->kind, AssetSweepStatus::Kind::nothingToReclaim);
    EXPECT_TRUE(actions.installedExtensionsRead().empty());
    BadgeKindDescriptor kind;
    kind.kind = "probe.badge";
    EXPECT_EQ(probeHostActions({kind}).badgeKindsRead().size(), 1u);
}

TEST_F(InertProbeBarTest, ThePaneIsAtLeast700HighAnd150PerRow) {
    const PanesGated gated(false);
    const auto empty = renderSettingsPaneForProbe("Empty", {});
    EXPECT_EQ(empty->paneView().height(), 700);
    EXPECT_EQ(empty->paneView().width(), 700);
    std::vector<SettingsRow> rows;
    for (int index = 0; index < 10; ++index) {
        rows.push_back(toggle("key" + std::to_string(index)));
    }
    const auto ten = renderSettingsPaneForProbe("Ten", {sectionOf(rows)});
    EXPECT_EQ(ten->paneView().height(), 1500);
    EXPECT_EQ(ten->renderedTitle(), "Ten");
    EXPECT_TRUE(rendered(*ten, "key9"));
}

struct GateCase {
    const char* name;
    bool panesGated;
    std::optional<std::map<std::string, std::string>> given;
    bool conditioned;
    // The answers for "mode" and "other".
    std::optional<std::string> mode;
    std::optional<std::string> other;
};

class ProbeGateRules : public ::testing::TestWithParam<GateCase> {};

TEST_P(ProbeGateRules, DecideWhatAGatedRowReads) {
    const auto& gate = GetParam();
    std::vector<SettingsSection> sections{sectionOf(
        {toggle("plain"), gate.conditioned ? toggle("gated", SettingsCondition("mode", {"fancy"}))
                                           : toggle("gated")})};
    const auto context = probeGateContext(sections, gate.given, gate.panesGated);
    EXPECT_EQ(probeGateValue(context, "mode"), gate.mode);
    EXPECT_EQ(probeGateValue(context, "other"), gate.other);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeGateRules,
    ::testing::Values(
        GateCase{"NeitherSwitchNorValues", false, std::nullopt, true, std::nullopt, std::nullopt},
        GateCase{"SwitchWithoutConditions", true, std::nullopt, false, "true", "true"},
        GateCase{"SwitchOpensTheConditions", true, std::nullopt, true, "fancy", "true"},
        GateCase{"GivenValuesWithoutTheSwitch", false,
                 std::map<std::string, std::string>{{"mode", "plain"}}, true, "plain", "true"},
        GateCase{"GivenEmptyValues", false, std::map<std::string, std::string>{}, true, "true",
                 "true"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InertProbeBarTest, ALaterRowsOpeningValueWins) {
    const auto values = rowOpeningValues(
        {sectionOf({toggle("first", SettingsCondition("mode", {"one"}))}),
         sectionOf({toggle("second", SettingsCondition("mode", {"two"})),
                    toggle("third", SettingsCondition("size", {"large", "small"}))})});
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"mode", "two"}, {"size", "large"}}));
}

TEST_F(InertProbeBarTest, RowsBehindAConditionRenderOnlyWhenGatedRowsShow) {
    const std::vector<SettingsSection> sections{
        sectionOf({toggle("plain"), toggle("gated", SettingsCondition("mode", {"fancy"}))})};
    {
        const PanesGated gated(false);
        const auto pane = renderSettingsPaneForProbe("Gates", sections);
        EXPECT_TRUE(rendered(*pane, "plain"));
        EXPECT_FALSE(rendered(*pane, "gated"));
    }
    {
        const PanesGated gated(true);
        const auto pane = renderSettingsPaneForProbe("Gates", sections);
        EXPECT_TRUE(rendered(*pane, "gated"));
    }
    {
        const PanesGated gated(false);
        const auto pane = renderSettingsPaneForProbe(
            "Gates", sections, std::map<std::string, std::string>{{"mode", "fancy"}});
        EXPECT_TRUE(rendered(*pane, "gated"));
    }
}

TEST_F(InertProbeBarTest, AListViewIsMadeOnlyForAListTheCatalogueKnows) {
    const auto actions = probeHostActions({});
    SettingsList unknown;
    unknown.key = "no.such.list";
    unknown.label = "Unknown";
    EXPECT_EQ(makeProbeListView(unknown, actions), nullptr);
    SettingsList known;
    known.key = std::string(SettingsListCatalog::installedExtensionListKey);
    known.label = "Extensions";
    auto* list = makeProbeListView(known, actions);
    ASSERT_NE(list, nullptr);
    // The caller owns the view, and the list with it.
    delete &list->view();
}

} // namespace
} // namespace vorlane::probes
