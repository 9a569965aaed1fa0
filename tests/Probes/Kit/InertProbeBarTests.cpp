// The inert probe bar: the program's controller over services that report nothing, built and
// never started; its settings model and outline over actions that reach nothing; the pane
// renderer's height and the gate rules that decide which hidden rows it shows; the lists a page
// draws for the catalogue's lists only.
#include "Probes/Kit/InertProbeBar.h"

#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Extensions/Identity.h"
#include "Hosting/Extensions/ExtensionsManagerPage.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
            driving::loadExtensionsUnstarted(*bar);
            executor.runUntilIdle();
        }
        return bar;
    }
    static bool rendered(const inspection::LentSettingsPage& page, const std::string& key) {
        const std::string owner = std::string(Identity::extensionNamespace) + ".chrome";
        return page.rendersRow(owner, key);
    }
    // Whether the page the renderer lays out for the sections renders the row of each key.
    static std::vector<bool>
    renders(const std::vector<SettingsSection>& sections, const std::vector<std::string>& keys,
            const std::optional<std::map<std::string, std::string>>& gateValues = std::nullopt) {
        std::vector<bool> found;
        renderSettingsPaneForProbe("Gates", sections, gateValues,
                                   [&](const inspection::LentSettingsPage& page) {
                                       for (const auto& key : keys) {
                                           found.push_back(rendered(page, key));
                                       }
                                   });
        return found;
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
    driving::stopBar(*bar);
}

TEST_F(InertProbeBarTest, ThePaneIsAtLeast700HighAnd150PerRow) {
    const PanesGated gated(false);
    int calls = 0;
    renderSettingsPaneForProbe("Empty", {}, std::nullopt,
                               [&calls](const inspection::LentSettingsPage& page) {
                                   ++calls;
                                   EXPECT_EQ(page.paneView().height(), 700);
                                   EXPECT_EQ(page.paneView().width(), 700);
                               });
    std::vector<SettingsRow> rows;
    for (int index = 0; index < 10; ++index) {
        rows.push_back(toggle("key" + std::to_string(index)));
    }
    renderSettingsPaneForProbe("Ten", {sectionOf(rows)}, std::nullopt,
                               [&calls](const inspection::LentSettingsPage& page) {
                                   ++calls;
                                   EXPECT_EQ(page.paneView().height(), 1500);
                                   EXPECT_EQ(page.renderedTitle(), "Ten");
                                   EXPECT_TRUE(rendered(page, "key9"));
                               });
    EXPECT_EQ(calls, 2) << "each page is lent once";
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
        EXPECT_EQ(renders(sections, {"plain", "gated"}), (std::vector<bool>{true, false}));
    }
    {
        const PanesGated gated(true);
        EXPECT_EQ(renders(sections, {"gated"}), std::vector<bool>{true});
    }
    {
        const PanesGated gated(false);
        EXPECT_EQ(
            renders(sections, {"gated"}, std::map<std::string, std::string>{{"mode", "fancy"}}),
            std::vector<bool>{true});
    }
}

TEST_F(InertProbeBarTest, AListIsDrawnOnlyForAListTheCatalogueKnows) {
    SettingsList unknown;
    unknown.key = "no.such.list";
    unknown.label = "Unknown";
    EXPECT_EQ(inspection::drawnSettingsList(unknown, {}, false), std::nullopt);
    SettingsList known;
    known.key = std::string(ExtensionsManagerSettingsPage::listViewKey);
    known.label = "Extensions";
    EXPECT_TRUE(inspection::drawnSettingsList(known, {}, false).has_value());
}

} // namespace
} // namespace vorlane::probes
