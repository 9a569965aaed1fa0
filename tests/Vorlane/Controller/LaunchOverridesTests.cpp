// The launch overrides: what a UI-test launch pins of the chrome, the grouping choice of every
// launch, and that the grouping choice is applied once, as a launch value, leaving the stored
// settings, the undo history and the saves alone.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Sources/Grouping/ByAppGroupingStrategy.h"
#include "Vorlane/Controller/LaunchOverrides.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <map>

namespace vorlane {
namespace {

using Variables = std::map<std::string, std::string>;

// The map is moved into the returned lambda, so lookups keep working after this call has returned
// and also for a temporary such as environmentOf({}). A missing name gives nullopt, while a name
// stored with "" gives an empty string, so a test can tell an unset variable from an empty one.
LaunchOverrides::Environment environmentOf(Variables variables) {
    return
        [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            if (found == variables.end()) {
                return std::nullopt;
            }
            return found->second;
        };
}

// One row of the table below. The initial fields are compared with initialChromeConfig, which has
// a value for the edge and sizing even when nothing is pinned. The override fields are compared
// with launchChromeOverride, where an empty optional means that the launch leaves that field
// alone.
struct ChromeCase {
    const char* name;
    Variables variables;
    DockEdge initialEdge;
    ChromeSizing initialSizing;
    std::optional<Orientation> overrideOrientation;
    std::optional<CrossSide> overrideCrossSide;
    std::optional<ChromeSizing> overrideSizing;
};

class LaunchChrome : public ::testing::TestWithParam<ChromeCase> {};

TEST_P(LaunchChrome, PinsTheEdgeAndSizingOnlyInAUITestLaunch) {
    const auto& param = GetParam();
    // Both functions read the same environment, so a row also shows that the chrome the bar begins
    // with and the override agree on whether this is a UI-test launch.
    const auto environment = environmentOf(param.variables);
    const ChromeConfig initial = LaunchOverrides::initialChromeConfig(environment);
    EXPECT_EQ((DockEdge{initial.orientation, initial.crossSide}), param.initialEdge);
    EXPECT_EQ(initial.sizing, param.initialSizing);

    const ChromeOverride override = LaunchOverrides::launchChromeOverride(environment);
    EXPECT_EQ(override.orientation, param.overrideOrientation);
    EXPECT_EQ(override.crossSide, param.overrideCrossSide);
    EXPECT_EQ(override.sizing, param.overrideSizing);
    // A default override with just the three checked fields copied in. The comparison then fails
    // if another field of the launch override differs from its default, without this test having
    // to name that field.
    ChromeOverride onlyThose;
    onlyThose.orientation = override.orientation;
    onlyThose.crossSide = override.crossSide;
    onlyThose.sizing = override.sizing;
    EXPECT_EQ(override, onlyThose) << "no other field is ever pinned";
}

// An edge is an orientation plus a cross side: start is the top of a horizontal bar and the left
// of a vertical one, end is the bottom or the right. Bottom is also the edge expected in the rows
// where no edge is taken from the variables.
constexpr DockEdge bottom{Orientation::horizontal, CrossSide::end};
constexpr DockEdge top{Orientation::horizontal, CrossSide::start};
constexpr DockEdge left{Orientation::vertical, CrossSide::start};
constexpr DockEdge right{Orientation::vertical, CrossSide::end};

// VORLANE_UITEST has to be exactly "1"; with "true" the edge is ignored. Values are matched
// exactly too, so "Left" and "hug" pin nothing. In topFullAxis the sizing equals the initial one
// and is still pinned, while the row "left", which names no sizing, leaves that optional empty.
// The row names become part of the test names, so they must be unique and made of characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Variables, LaunchChrome,
    ::testing::Values(ChromeCase{"noVariables", {}, bottom, ChromeSizing::fullAxis, {}, {}, {}},
                      ChromeCase{"edgeWithoutUITest",
                                 {{"VORLANE_EDGE", "left"}, {"VORLANE_SIZING", "content-hugging"}},
                                 bottom,
                                 ChromeSizing::fullAxis,
                                 {},
                                 {},
                                 {}},
                      ChromeCase{"uitestTrueIsNoUITest",
                                 {{"VORLANE_UITEST", "true"}, {"VORLANE_EDGE", "left"}},
                                 bottom,
                                 ChromeSizing::fullAxis,
                                 {},
                                 {},
                                 {}},
                      ChromeCase{"left",
                                 {{"VORLANE_UITEST", "1"}, {"VORLANE_EDGE", "left"}},
                                 left,
                                 ChromeSizing::fullAxis,
                                 Orientation::vertical,
                                 CrossSide::start,
                                 {}},
                      ChromeCase{"rightHugging",
                                 {{"VORLANE_UITEST", "1"},
                                  {"VORLANE_EDGE", "right"},
                                  {"VORLANE_SIZING", "content-hugging"}},
                                 right,
                                 ChromeSizing::contentHugging,
                                 Orientation::vertical,
                                 CrossSide::end,
                                 ChromeSizing::contentHugging},
                      ChromeCase{"topFullAxis",
                                 {{"VORLANE_UITEST", "1"},
                                  {"VORLANE_EDGE", "top"},
                                  {"VORLANE_SIZING", "full-axis"}},
                                 top,
                                 ChromeSizing::fullAxis,
                                 Orientation::horizontal,
                                 CrossSide::start,
                                 ChromeSizing::fullAxis},
                      ChromeCase{"capitalLeftIsUnknown",
                                 {{"VORLANE_UITEST", "1"}, {"VORLANE_EDGE", "Left"}},
                                 bottom,
                                 ChromeSizing::fullAxis,
                                 {},
                                 {},
                                 {}},
                      ChromeCase{"unknownSizing",
                                 {{"VORLANE_UITEST", "1"}, {"VORLANE_SIZING", "hug"}},
                                 bottom,
                                 ChromeSizing::fullAxis,
                                 {},
                                 {},
                                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchOverrides, TheInitialChromeKeepsTheShippedValuesBesideTheEdgeAndSizing) {
    const ChromeConfig initial = LaunchOverrides::initialChromeConfig(
        environmentOf({{"VORLANE_UITEST", "1"}, {"VORLANE_EDGE", "left"}}));
    // Starts from a default ChromeConfig and changes only what "left" stands for. The sizing stays
    // at its default because VORLANE_SIZING is not set.
    ChromeConfig expected;
    expected.orientation = Orientation::vertical;
    expected.crossSide = CrossSide::start;
    EXPECT_EQ(initial, expected);
    // These literals are needed beside the comparison above: a changed default would alter both
    // initial and expected, and the two would still be equal.
    EXPECT_EQ(initial.material, BarMaterial::solid(CodableColor{0.0, 0.0, 0.0, 1.0}));
    EXPECT_EQ(initial.itemSize, 36.0);
    EXPECT_EQ(initial.endPad, 10.0);
    EXPECT_EQ(initial.revealDebounce, 0.5);
    EXPECT_FALSE(initial.normalPresence);
}

// The result has three states: unset gives nullopt, "1" gives true, and the other values tried
// here give false. VORLANE_UITEST is not set in these environments, so the grouping choice does
// not depend on a UI-test launch as the edge does.
TEST(LaunchOverrides, OnlyOneForcesGroupingOnAndNothingLeavesTheChoiceAlone) {
    EXPECT_EQ(LaunchOverrides::launchGroupedChoice(environmentOf({})), std::nullopt);
    EXPECT_EQ(LaunchOverrides::launchGroupedChoice(environmentOf({{"VORLANE_GROUPED", "1"}})),
              std::optional<bool>(true));
    // The empty string is the edge case: the variable exists, so it counts as a choice of false
    // and not as no choice.
    for (const char* other : {"0", "true", "", "yes"}) {
        EXPECT_EQ(LaunchOverrides::launchGroupedChoice(environmentOf({{"VORLANE_GROUPED", other}})),
                  std::optional<bool>(false))
            << other;
    }
}

class LaunchOverridesOnTheBar : public test_support::ControllerHarness {
protected:
    // The click monitor is let go before the harness tears down the rest. Both pointers are
    // checked because a test can end with no input or without a monitor installed.
    void TearDown() override {
        if (input && input->clickMonitor) {
            input->clickMonitor->dispose();
        }
        ControllerHarness::TearDown();
    }
};

TEST_F(LaunchOverridesOnTheBar, AUITestLaunchPutsTheBarOnItsEdgeFromTheStart) {
    // The variables have to be in place before build(), since the edge is already expected on the
    // controller and the substrate before start() is called.
    environment = {{"VORLANE_UITEST", "1"}, {"VORLANE_EDGE", "left"}};
    build();
    EXPECT_EQ(controller->edge(), left);
    EXPECT_EQ(substrateEdge, left);
    // A vertical bar runs along the height, so a rectangle of 100 by 40 gives 40; a bar still
    // taken as horizontal would give 100.
    EXPECT_EQ(controller->mainAxisLength(platform::Rect{{0, 0}, {100, 40}}), 40.0);
    controller->start();
    // The pinned edge reaches the chrome feature inside its candidate request, so the last request
    // for that identifier is inspected. The two assertions stop the test before a null request or
    // an empty chrome is dereferenced.
    const auto* chromeRequest = candidates->last(builtin::chrome);
    ASSERT_NE(chromeRequest, nullptr);
    ASSERT_TRUE(chromeRequest->chrome);
    EXPECT_EQ(chromeRequest->chrome->orientation, Orientation::vertical);
    EXPECT_EQ(chromeRequest->chrome->crossSide, CrossSide::start);
    EXPECT_TRUE(settingsStore()->bag(builtin::chrome).values.empty())
        << "the launch edge is not written into the chrome's stored settings";
}

TEST_F(LaunchOverridesOnTheBar, WithoutAChoiceTheBarGroupsAsItsSettingsSay) {
    build();
    controller->start();
    // No variable is set and no bag is seeded, so this is the default grouping. The window and
    // grouping sources are alternatives: the check covers both the one that is live and the one
    // that must not be.
    EXPECT_TRUE(shape().groupedActive);
    EXPECT_TRUE(loader->hasLiveContributions(builtin::grouping));
    EXPECT_FALSE(loader->hasLiveContributions(builtin::windows));
}

TEST_F(LaunchOverridesOnTheBar, TheGroupingChoiceIsALaunchValueWithoutUndoOrSave) {
    // "0" is the opposite of the default shown in the test before, so the effect of the launch
    // value is visible in the shape and in which source is live.
    environment = {{"VORLANE_GROUPED", "0"}};
    build();
    controller->start();
    // Queued work is run to its end first; otherwise a write or save still waiting in the executor
    // would escape the checks below.
    executor.runUntilIdle();
    EXPECT_FALSE(shape().groupedActive);
    EXPECT_TRUE(loader->hasLiveContributions(builtin::windows));
    EXPECT_FALSE(loader->hasLiveContributions(builtin::grouping));
    EXPECT_TRUE(settingsCoordinator->writes.empty()) << "an undo step was recorded";
    EXPECT_TRUE(settingsStore()->bag(builtin::groupingSettings).values.empty());
    // Two checks are needed for the save: the count covers one that has been made,
    // persistScheduled() one that is still pending.
    EXPECT_EQ(preset->persists, 0);
    EXPECT_FALSE(preset->persistScheduled());

    // The shell hands the same choice over after start: it is not applied a second time.
    controller->builtInFeatures()->setGrouping(false);
    EXPECT_TRUE(traceOf({"settings.setGrouping"}).empty());
    // The user's own change goes through the settings.
    controller->builtInFeatures()->setGrouping(true);
    // Exactly one entry is expected after two calls: the false that matched the running state left
    // nothing, and only the change to true was recorded.
    EXPECT_EQ(traceOf({"settings.setGrouping"}),
              (std::vector<std::string>{"settings.setGrouping true"}));
}

TEST_F(LaunchOverridesOnTheBar, ForcedGroupingStandsOverAStoredNoGrouping) {
    environment = {{"VORLANE_GROUPED", "1"}};
    build();
    SettingsBag bag;
    bag.values.emplace("grouping-strategy", SettingsValue::text("none"));
    // Seeded after build(), when the settings store can be reached, and before start(), which
    // makes the grouping candidate that is inspected below. Seeding later would not test what a
    // launch does with a choice that is already stored.
    settingsStore()->seed(bag, builtin::groupingSettings);
    controller->start();
    EXPECT_TRUE(shape().groupedActive);
    const auto* source = candidates->last(builtin::grouping);
    ASSERT_NE(source, nullptr);
    EXPECT_NE(source->strategy, nullptr) << "the default strategy groups by application";
    // The bag still holds "none" although the bar is grouped: the launch value wins for this run
    // and does not replace what was stored.
    EXPECT_EQ(settingsStore()->bag(builtin::groupingSettings), bag);
}

// No launch variable is set here, so the stored choice is the one that decides which strategy the
// grouping candidate carries.
TEST_F(LaunchOverridesOnTheBar, AStoredStackChoiceGivesTheGroupingSourceThatStrategy) {
    build();
    SettingsBag bag;
    bag.values.emplace("grouping-strategy", SettingsValue::text(builtin::groupingAppStack));
    settingsStore()->seed(bag, builtin::groupingSettings);
    controller->start();
    const auto* source = candidates->last(builtin::grouping);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->strategy, nullptr);
    // The candidate holds its strategy by a base type, and the flavour is read from the concrete
    // class. The cast gives null for another strategy, and the assertion then stops the test
    // before flavour() is called.
    const auto* byApp = dynamic_cast<ByAppGroupingStrategy*>(source->strategy.get());
    ASSERT_NE(byApp, nullptr);
    EXPECT_EQ(byApp->flavour(), GroupFlavour::overlap);
}

} // namespace
} // namespace vorlane
