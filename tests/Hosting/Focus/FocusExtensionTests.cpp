// The Focus mode extension: its readers, what it registers when loaded, and its page.
#include "Hosting/Extensions/BundledExtensionCandidates.h"
#include "Hosting/Focus/FocusExtension.h"
#include "Hosting/Focus/FocusMarks.h"

#include "tests/Sources/Support/BuiltInLoading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Stored = std::optional<std::string>;
using X = MaximizeFrame::XAlignment;
using Y = MaximizeFrame::YAlignment;

std::shared_ptr<FocusExtension> makeFocus(FocusAddModifier modifier) {
    return std::make_shared<FocusExtension>(
        "app.vorlane.focus", modifier, [] { return true; }, [] { return std::set<std::string>{}; },
        [] { return true; }, [] { return std::set<std::string>{}; });
}

TEST(FocusExtension, PercentReadersClampAndFallBackToTheWholeWidth) {
    const struct {
        Stored stored;
        double expected;
    } cases[] = {
        {"5", 0.1},   {"150", 1.0}, {"50", 0.5},   {"50.5", 0.505},     {" 50", 1.0},
        {"50 ", 1.0}, {"50%", 1.0}, {"", 1.0},     {std::nullopt, 1.0}, {"nan", 0.1},
        {"10", 0.1},  {"100", 1.0}, {"-inf", 0.1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(FocusExtension::widthFraction(c.stored), c.expected)
            << c.stored.value_or("(unset)");
        EXPECT_DOUBLE_EQ(FocusExtension::heightFraction(c.stored), c.expected)
            << c.stored.value_or("(unset)");
    }
}

TEST(FocusExtension, FlagReadersAcceptOnlyTheirExactWord) {
    const struct {
        Stored stored;
        bool on;    // isEnabled, isMaximizing and isDividing
        bool marks; // isMarkingConcealed
    } cases[] = {
        {"true", true, true},  {"false", false, false},     {"yes", false, true},
        {"TRUE", false, true}, {std::nullopt, false, true}, {"", false, true},
    };
    for (const auto& c : cases) {
        const auto name = c.stored.value_or("(unset)");
        EXPECT_EQ(FocusExtension::isEnabled(c.stored), c.on) << name;
        EXPECT_EQ(FocusExtension::isMaximizing(c.stored), c.on) << name;
        EXPECT_EQ(FocusExtension::isDividing(c.stored), c.on) << name;
        EXPECT_EQ(FocusExtension::isMarkingConcealed(c.stored), c.marks) << name;
    }
}

TEST(FocusExtension, EnumerationReadersMatchRawValuesExactly) {
    EXPECT_EQ(FocusExtension::unit(Stored("group")), FocusUnit::group);
    EXPECT_EQ(FocusExtension::unit(Stored("Group")), FocusUnit::app);
    EXPECT_EQ(FocusExtension::unit(std::nullopt), FocusUnit::app);
    EXPECT_EQ(FocusExtension::launchRule(Stored("hide")), FocusLaunchRule::hide);
    EXPECT_EQ(FocusExtension::launchRule(Stored("leave")), FocusLaunchRule::leave);
    EXPECT_EQ(FocusExtension::launchRule(Stored("Hide")), FocusLaunchRule::focus);
    EXPECT_EQ(FocusExtension::peekModifier(Stored("hover")), FocusPeekModifier::hover);
    EXPECT_EQ(FocusExtension::peekModifier(Stored("command")), FocusPeekModifier::command);
    EXPECT_EQ(FocusExtension::peekModifier(Stored("alt")), FocusPeekModifier::off);
    EXPECT_EQ(FocusExtension::addModifier(std::nullopt), FocusAddModifier::option);
    EXPECT_EQ(FocusExtension::addModifier(Stored("off")), FocusAddModifier::off);
    EXPECT_EQ(FocusExtension::addModifier(Stored("shift")), FocusAddModifier::shift);
    EXPECT_EQ(FocusExtension::addModifier(Stored("meta")), FocusAddModifier::option);
    EXPECT_EQ(FocusExtension::xAlignment(Stored("trailing")), X::trailing);
    EXPECT_EQ(FocusExtension::xAlignment(Stored("left")), X::center);
    EXPECT_EQ(FocusExtension::yAlignment(Stored("top")), Y::top);
    EXPECT_EQ(FocusExtension::yAlignment(std::nullopt), Y::center);
}

TEST(FocusExtension, ExclusionsAndTheNeverHideRowReaders) {
    EXPECT_EQ(FocusExtension::exclusions(Stored("[\"com.a\",\"\"]")),
              std::set<std::string>{"com.a"});
    EXPECT_TRUE(FocusExtension::exclusions(Stored("nope")).empty());
    EXPECT_EQ(FocusExtension::neverHideRowVisibility(Stored("false")),
              std::set<std::string>{"app.vorlane.focus.toggle-never-hide"});
    EXPECT_TRUE(FocusExtension::neverHideRowVisibility(Stored("0")).empty());
    EXPECT_TRUE(FocusExtension::neverHideRowVisibility(std::nullopt).empty());
}

TEST(FocusExtension, LoadsItsBindingRowMarkAndPage) {
    const struct {
        FocusAddModifier modifier;
        std::size_t bindings;
    } cases[] = {{FocusAddModifier::option, 1}, {FocusAddModifier::off, 0}};
    for (const auto& c : cases) {
        test_support::BuiltInHost host({});
        EXPECT_TRUE(host.load(makeFocus(c.modifier)).is<ActivationStatus::Active>());
        const auto bindings = host.registries->bindings().unionList();
        ASSERT_EQ(bindings.size(), c.bindings);
        if (c.bindings == 1) {
            EXPECT_EQ(bindings[0], (InputBinding{PointerButton::primary, ModifierSet::option,
                                                 "app.vorlane.focus.add-to-set", std::nullopt}));
        }
        const auto menus = host.f.host->menus().ordered();
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_NE(std::dynamic_pointer_cast<FocusPinMenu>(menus[0]), nullptr);
        EXPECT_EQ(host.decorationIDs(), std::vector<std::string>{"app.vorlane.focus.concealed"});
        EXPECT_EQ(host.settingsPageIDs(), std::vector<std::string>{"app.vorlane.focus.settings"});
    }
}

TEST(FocusExtension, TheCandidateCarriesTheSameManifest) {
    const auto candidate = BundledExtensionCandidates::focus(
        "app.vorlane.focus", FocusAddModifier::command, [] { return true; },
        [] { return std::set<std::string>{}; }, [] { return true; },
        [] { return std::set<std::string>{}; });
    const auto made = candidate.make();
    EXPECT_EQ(candidate.manifest, made->manifest());
    EXPECT_EQ(candidate.manifest.name, "Focus");
    EXPECT_EQ(candidate.manifest.summary, "The bundled Focus mode and its settings.");
    EXPECT_EQ(candidate.manifest.contributes,
              (std::vector<ContributionKind>{ContributionKind::settingsPane,
                                             ContributionKind::inputBinding, ContributionKind::menu,
                                             ContributionKind::itemDecoration}));
    EXPECT_TRUE(candidate.manifest.userMayDisable);
    EXPECT_EQ(candidate.manifest.version, (SemanticVersion{1, 0, 0}));
    EXPECT_FALSE(candidate.imageURL);
}

struct RowText {
    std::string label;
    std::string key;
    std::optional<std::string> visibleKey;

    bool operator==(const RowText&) const = default;
};

std::vector<RowText> rowTexts(const SettingsSection& section) {
    std::vector<RowText> texts;
    for (const auto& row : section.rows) {
        for (const auto& bound : row.boundControls()) {
            EXPECT_FALSE(bound.binding.extensionID) << bound.label;
        }
        RowText text{row.searchLabel(), row.rowKey(), std::nullopt};
        if (const auto& condition = row.visibility()) {
            // Which of the two conditions it is: only "enabled" on satisfies the one.
            text.visibleKey = condition->isSatisfied([](const std::string& key) {
                return std::optional<std::string>(key == "enabled" ? "true" : "false");
            })
                                  ? "enabled"
                                  : "maximize";
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

TEST(FocusExtension, ThePageHasThreeSectionsWithTheirRowsInOrder) {
    const auto page = FocusExtension::settingsPage("app.vorlane.focus");
    EXPECT_EQ(page.id, "app.vorlane.focus.settings");
    EXPECT_EQ(page.title, "Focus");
    EXPECT_TRUE(page.subpages.empty());
    ASSERT_EQ(page.sections.size(), 3u);
    EXPECT_EQ(page.sections[0].title, "Focus");
    EXPECT_EQ(page.sections[1].title, "Never hide");
    EXPECT_EQ(page.sections[2].title, "Maximize");
    const std::optional<std::string> on = "enabled";
    const std::optional<std::string> max = "maximize";
    EXPECT_EQ(
        rowTexts(page.sections[0]),
        (std::vector<RowText>{{"Focus mode", "enabled", std::nullopt},
                              {"Show \u201cNever hide in Focus mode\u201d", "showNeverHideRow", on},
                              {"Keep visible", "unit", on},
                              {"Add to the visible set", "addModifier", on},
                              {"Look at a hidden app", "peekModifier", on},
                              {"A newly opened app", "launchRule", on},
                              {"Mark the apps it hid", "markConcealed", on}}));
    EXPECT_EQ(rowTexts(page.sections[1]),
              (std::vector<RowText>{{"Apps", "focusExclusionList", on}}));
    EXPECT_EQ(rowTexts(page.sections[2]),
              (std::vector<RowText>{{"Maximize the focused window", "maximize", std::nullopt},
                                    {"Split the space between them", "divide", max},
                                    {"Width", "maximizedWidth", max},
                                    {"Height", "maximizedHeight", max},
                                    {"Horizontal alignment", "maximizedXAlign", max},
                                    {"Vertical alignment", "maximizedYAlign", max}}));
}

TEST(FocusExtension, ThePageTextsAreTheShippedOnes) {
    const auto page = FocusExtension::settingsPage("app.vorlane.focus");
    const auto& focus = page.sections[0].rows;
    const auto& picker = (*focus[4].control<SettingsPicker>());
    EXPECT_EQ(picker.options, (std::vector<PickerOption>{{"Off", "off"},
                                                         {"Point at its bar item", "hover"},
                                                         {"Hold Alt", "option"},
                                                         {"Hold Ctrl", "control"},
                                                         {"Hold Shift", "shift"},
                                                         {"Hold Super", "command"}}));
    EXPECT_EQ(picker.defaultValue, "off");
    EXPECT_EQ(picker.caption, "Brings a hidden app back to look at. Pointing reveals the one "
                              "under the pointer, and a held key reveals them all.");
    const auto& add = (*focus[3].control<SettingsPicker>());
    EXPECT_EQ(add.defaultValue, "option");
    EXPECT_EQ(add.options[4], (PickerOption{"Super-click", "command"}));
    const auto& launch = (*focus[5].control<SettingsPicker>());
    EXPECT_EQ(launch.options, (std::vector<PickerOption>{{"Takes the screen", "focus"},
                                                         {"Hides at once", "hide"},
                                                         {"Is left alone", "leave"}}));
    const auto& enabled = (*focus[0].control<SettingsToggle>());
    EXPECT_EQ(enabled.keywords,
              (std::vector<std::string>{"focus", "hide", "others", "conceal", "distraction"}));
    EXPECT_FALSE(enabled.defaultValue);
    EXPECT_TRUE((*focus[6].control<SettingsToggle>()).defaultValue);

    const auto& list = (*page.sections[1].rows[0].control<SettingsList>());
    EXPECT_EQ(list.caption, "Keeps an app on screen while Focus mode clears the rest. A quit app "
                            "keeps its choice, so relaunching it restores the exception.");
    EXPECT_FALSE(list.reorders);
    EXPECT_EQ(list.toggleLabel, "Never hide");
    EXPECT_EQ(list.toggleColumnTitle, "Never hide");
    EXPECT_FALSE(list.toggleHelp || list.rowMenuLabel || list.action);
    EXPECT_EQ(list.emptyState,
              (SettingsListEmptyState{"No apps are running.", "Open an app to list it here."}));
    EXPECT_TRUE(list.bindings.empty());

    const auto& width = (*page.sections[2].rows[2].control<SettingsContinuousSlider>());
    EXPECT_EQ(width.min, 10);
    EXPECT_EQ(width.max, 100);
    EXPECT_EQ(width.step, 1);
    EXPECT_EQ(width.defaultValue, 100);
    EXPECT_EQ(width.unit, "%");
    const auto& x = (*page.sections[2].rows[4].control<SettingsPicker>());
    EXPECT_EQ(x.options,
              (std::vector<PickerOption>{
                  {"Leading", "leading"}, {"Center", "center"}, {"Trailing", "trailing"}}));
    EXPECT_EQ((*page.sections[2].rows[1].control<SettingsToggle>()).caption,
              "Gives each app in the visible set an equal share of the space, side by side.");
}

} // namespace
} // namespace vorlane
