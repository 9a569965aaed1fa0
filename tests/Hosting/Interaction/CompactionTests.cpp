// The compaction strategies, their registry (shadowing, rows, disposal on and off the main
// thread), the rows of the "Crowding" list, the tightest-gap reading, and the "Crowding"
// extension loaded through the extension loader.
#include "Hosting/Interaction/CompactionExtension.h"

#include "Engine/Model/HostServiceKeys.h"
#include "tests/Sources/Support/BuiltInLoading.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace vorlane {
namespace {

using test_support::BuiltInHost;
using StrategyRow = CompactionStrategyRegistry::StrategyRow;

class NamedStrategy final : public CompactionStrategy {
public:
    NamedStrategy(std::string id, std::string name) : id_(std::move(id)), name_(std::move(name)) {}
    std::string id() const override { return id_; }
    std::string displayName() const override { return name_; }

private:
    std::string id_;
    std::string name_;
};

TEST(CompactionStrategies, TheBuiltInsInTheirRegistrationOrder) {
    const auto strategies = builtInCompactionStrategies();
    ASSERT_EQ(strategies.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"app.vorlane.compaction.overlap", "Tighten spacing first"},
        {"app.vorlane.compaction.shrink-icons", "Shrink icons"},
        {"app.vorlane.compaction.remove-labels", "Hide labels"},
        {"app.vorlane.compaction.hard-item-cap", "Limit item count"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(strategies[i]->id(), expected[i].first);
        EXPECT_EQ(strategies[i]->displayName(), expected[i].second);
    }
    // Overlapping neighbours leave no badge corner free; the others keep every corner.
    EXPECT_EQ(strategies[0]->survivingBadgeCorners(), BadgeCornerSurvival::noneSurviving());
    for (std::size_t i = 1; i < strategies.size(); ++i) {
        EXPECT_EQ(strategies[i]->survivingBadgeCorners(), BadgeCornerSurvival::all());
    }
}

TEST(CompactionStrategyRegistry, ALaterRegistrationShadowsAnEarlierOneUntilDisposed) {
    auto registry = std::make_shared<CompactionStrategyRegistry>();
    const auto first = std::make_shared<NamedStrategy>("x", "First");
    const auto other = std::make_shared<NamedStrategy>("y", "Other");
    const auto second = std::make_shared<NamedStrategy>("x", "Second");
    (void)registry->registerStrategy(first);
    (void)registry->registerStrategy(other);
    const auto token = registry->registerStrategy(second);

    EXPECT_EQ(registry->strategy("x"), second);
    // One row for "x", at the first one's place, with the second one's name.
    EXPECT_EQ(registry->registeredRows(),
              (std::vector<StrategyRow>{{"x", "Second"}, {"y", "Other"}}));

    token->dispose();
    EXPECT_EQ(registry->strategy("x"), first);
    EXPECT_EQ(registry->registeredRows(),
              (std::vector<StrategyRow>{{"x", "First"}, {"y", "Other"}}));
    // A second disposal does nothing.
    token->dispose();
    EXPECT_EQ(registry->strategy("x"), first);
    EXPECT_EQ(registry->strategy("z"), nullptr);
    EXPECT_THROW((void)registry->registerStrategy(nullptr), std::invalid_argument);
}

TEST(CompactionStrategyRegistry, ATokenOutlivingItsRegistryDoesNothing) {
    auto registry = std::make_shared<CompactionStrategyRegistry>();
    const auto token = registry->registerStrategy(std::make_shared<NamedStrategy>("x", "X"));
    registry.reset();
    token->dispose();
}

class CompactionDisposal : public test_support::ExecutorFixture {};

TEST_F(CompactionDisposal, ADisposalOffTheMainThreadHopsToIt) {
    auto registry = std::make_shared<CompactionStrategyRegistry>();
    const auto token = registry->registerStrategy(std::make_shared<NamedStrategy>("x", "X"));
    std::thread([&] { token->dispose(); }).join();
    // Nothing was removed from the other thread.
    EXPECT_NE(registry->strategy("x"), nullptr);
    executor.runUntilIdle();
    EXPECT_EQ(registry->strategy("x"), nullptr);
}

TEST(CompactionSettingsRows, FollowThePipelineAndNameUnknownStepsByTheirIdentifier) {
    auto registry = std::make_shared<CompactionStrategyRegistry>();
    (void)registry->registerStrategy(std::make_shared<NamedStrategy>("a", "Old A"));
    (void)registry->registerStrategy(std::make_shared<NamedStrategy>("b", "B"));
    (void)registry->registerStrategy(std::make_shared<NamedStrategy>("a", "New A"));
    const CompactionPipeline pipeline{{{"b", false}, {"gone", true}, {"a", true}}};
    EXPECT_EQ(CompactionSettingsRows::rows(pipeline, *registry),
              (std::vector<CompactionStrategyRow>{
                  {"b", "B", false}, {"gone", "gone", true}, {"a", "New A", true}}));
    // A registered strategy absent from the pipeline gets no row.
    EXPECT_EQ(CompactionSettingsRows::rows(CompactionPipeline{{{"a", false}}}, *registry),
              (std::vector<CompactionStrategyRow>{{"a", "New A", false}}));
}

TEST(CompactionExtension, ReadsTheTightestGapStrictlyAndClampsIt) {
    struct Case {
        std::optional<std::string> stored;
        double expected;
    };
    const Case cases[] = {
        {std::nullopt, -3.375}, {"-1.5", -1.5},   {" -1.5", -3.375}, {"-1.5 ", -3.375},
        {"", -3.375},           {"20", 16.0},     {"-9", -3.5},      {"nan", -3.375},
        {"inf", -3.375},        {"1.5x", -3.375}, {"+2", 2.0},       {"0", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompactionExtension::gapMinimum(c.stored), c.expected)
            << (c.stored ? *c.stored : "(none)");
    }
}

TEST(CompactionExtension, TheManifestDeclaresAServiceAndAPage) {
    const CompactionExtension extension("app.vorlane.compaction",
                                        std::make_shared<CompactionStrategyRegistry>());
    const auto& manifest = extension.manifest();
    EXPECT_EQ(manifest.id, "app.vorlane.compaction");
    EXPECT_EQ(manifest.name, "Crowding");
    EXPECT_EQ(manifest.summary,
              "Provides the compaction-strategy registry that degrades bar items under pressure.");
    EXPECT_EQ(manifest.contributes,
              (std::vector<ContributionKind>{ContributionKind::hostService,
                                             ContributionKind::settingsPane}));
    EXPECT_EQ(manifest.minimumHostVersion, (SemanticVersion{1, 0, 0}));
    EXPECT_EQ(manifest.version, (SemanticVersion{1, 0, 0}));
    EXPECT_TRUE(manifest.userMayDisable);
    EXPECT_EQ(manifest.strings.en, (std::map<std::string, std::string>{{"title", "Crowding"}}));
    EXPECT_TRUE(manifest.strings.locales.empty());
    EXPECT_TRUE(manifest.icons.empty());
}

TEST(CompactionExtension, LoadsAndPublishesItsRegistryAndPage) {
    BuiltInHost host({});
    auto registry = std::make_shared<CompactionStrategyRegistry>();
    auto extension = std::make_shared<CompactionExtension>("app.vorlane.compaction", registry);
    ASSERT_EQ(host.load(extension), ActivationStatus::active());

    const auto published = hostServiceAs<CompactionStrategyRegistry>(
        host.registries->services().service(std::string(HostServiceKeys::compaction)));
    EXPECT_EQ(published, registry);

    const auto pane = host.registries->settingsPanes().pane("app.vorlane.compaction");
    ASSERT_TRUE(pane.has_value());
    const SettingsPage& page = pane->page;
    EXPECT_EQ(page.id, "app.vorlane.compaction.page");
    EXPECT_EQ(page.title, "Crowding");
    EXPECT_TRUE(page.subpages.empty());
    ASSERT_EQ(page.sections.size(), 2u);
    EXPECT_EQ(page.sections[0].title, "Steps");
    ASSERT_EQ(page.sections[0].rows.size(), 1u);
    const auto* list = page.sections[0].rows[0].control<SettingsList>();
    ASSERT_NE(list, nullptr);
    SettingsList expectedList;
    expectedList.key = "compactionStrategyList";
    expectedList.label = "Crowding steps";
    expectedList.keywords = {"compaction", "overflow", "condense", "shrink",
                             "order",      "reorder",  "toggle",   "pressure"};
    expectedList.caption = "Drag to set the order the bar uses when items run out of room. A "
                           "strategy that does not run is skipped.";
    expectedList.reorders = true;
    expectedList.toggleColumnTitle = "Runs";
    expectedList.bindings = {SettingsBinding{"compactionPipeline", std::nullopt}};
    EXPECT_EQ(*list, expectedList);

    EXPECT_EQ(page.sections[1].title, "Limits");
    ASSERT_EQ(page.sections[1].rows.size(), 1u);
    const auto* slider = page.sections[1].rows[0].control<SettingsContinuousSlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(*slider, (SettingsContinuousSlider{
                           "Tightest gap",
                           {"gap", "spacing", "overlap", "minimum", "floor", "tight", "pressure"},
                           -3.5,
                           3.0,
                           0.125,
                           -3.375,
                           "×",
                           "How far the gap tightens before the icons start to shrink.",
                           std::nullopt,
                           SettingsBinding{"gap-minimum", std::nullopt}}));
}

TEST(CompactionExtension, ASecondActivationFindsTheServiceKeyTakenAndContributesNoPage) {
    BuiltInHost host({});
    ASSERT_EQ(host.load(std::make_shared<CompactionExtension>(
                  "app.vorlane.compaction", std::make_shared<CompactionStrategyRegistry>())),
              ActivationStatus::active());
    EXPECT_EQ(host.load(std::make_shared<CompactionExtension>(
                  "app.vorlane.compaction-second", std::make_shared<CompactionStrategyRegistry>())),
              ActivationStatus::crashedOnActivate());
    EXPECT_EQ(host.settingsPageIDs(), std::vector<std::string>{"app.vorlane.compaction.page"});
}

TEST(CompactionExtension, DeactivatingWithdrawsTheServiceAndThePage) {
    BuiltInHost host({});
    ASSERT_EQ(host.load(std::make_shared<CompactionExtension>(
                  "app.vorlane.compaction", std::make_shared<CompactionStrategyRegistry>())),
              ActivationStatus::active());
    EXPECT_TRUE(host.loader->deactivate("app.vorlane.compaction"));
    EXPECT_EQ(host.registries->services().service("compaction"), nullptr);
    EXPECT_TRUE(host.settingsPageIDs().empty());
}

} // namespace
} // namespace vorlane
