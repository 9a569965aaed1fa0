// The Spaces source extension: its lookups and their errors, what it registers and contributes,
// and its settings page.
#include "Sources/Spaces/SpacesSourceExtension.h"

#include "Sources/Grouping/GroupsProducer.h"
#include "Sources/Spaces/SpacesSource.h"
#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Sources/Support/BuiltInLoading.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;

constexpr const char* extensionID = "app.vorlane.spaces";
// The extension registers a second source too, whose ID is this one with ".by-space" appended.
constexpr const char* sourceID = "app.vorlane.spacessource";

// Keeps typed pointers to the fakes, so a test can still change and inspect them after the host
// has taken the table.
struct SpaceServices {
    std::shared_ptr<FakeSpaceService> spaces = std::make_shared<FakeSpaceService>();
    std::shared_ptr<FakeWindowService> windows = std::make_shared<FakeWindowService>();
    std::shared_ptr<FakeSettingsReader> settings = std::make_shared<FakeSettingsReader>();

    // Without settings the table has just the two services that activation requires.
    ServiceTable::Services table(bool withSettings = true) const {
        ServiceTable::Services services{{"spaces", spaces}, {"windows", windows}};
        if (withSettings) {
            services.emplace("settings", settings);
        }
        return services;
    }
};

// Gives the key of the service that activation failed on, or nullopt when it succeeded. It calls
// activate directly instead of going through the loader, so that the typed error reaches the catch
// below.
std::optional<std::string> activationError(ServiceTable::Services table) {
    BuiltInHost host(std::move(table));
    SpacesSourceExtension extension(extensionID, sourceID);
    auto context = LoadedContext::create(extension.manifest(), host.registries,
                                         std::make_shared<Rollback>(extension.manifest()));
    try {
        extension.activate(context);
    } catch (const SpacesSourceActivationError& error) {
        // A failed activation must leave nothing behind, so the service lookups have to come
        // before the first contribution.
        EXPECT_TRUE(host.decorationIDs().empty());
        EXPECT_TRUE(host.registries->bindings().unionList().empty());
        EXPECT_TRUE(host.registries->gestureBindings().unionList().empty());
        return error.serviceKey();
    }
    return std::nullopt;
}

TEST(SpacesSourceExtension, Manifest) {
    const SpacesSourceExtension extension(extensionID, sourceID);
    const auto& manifest = extension.manifest();
    EXPECT_EQ(manifest.name, "Desktops");
    EXPECT_EQ(manifest.summary, "The bundled desktops switcher source.");
    EXPECT_EQ(manifest.contributes,
              (std::vector<ContributionKind>{
                  ContributionKind::itemSource, ContributionKind::inputBinding,
                  ContributionKind::gestureBinding, ContributionKind::itemDecoration,
                  ContributionKind::settingsPane}));
    EXPECT_EQ(manifest.strings.en, (std::map<std::string, std::string>{{"title", "Desktops"}}));
    EXPECT_TRUE(manifest.userMayDisable);
}

TEST(SpacesSourceExtension, SpacesIsLookedUpBeforeWindows) {
    SpaceServices services;
    // Both services are missing here, and the error names "spaces", which shows the order of the
    // lookups.
    EXPECT_EQ(activationError({}), "spaces");
    EXPECT_EQ(activationError({{"windows", services.windows}}), "spaces");
    // Both keys are present, but the window fake is no SpaceService: a service of the wrong type
    // fails under its key just as an absent one does.
    EXPECT_EQ(activationError({{"spaces", services.windows}, {"windows", services.windows}}),
              "spaces");
    EXPECT_EQ(activationError({{"spaces", services.spaces}}), "windows");
    EXPECT_EQ(activationError({{"spaces", services.spaces}, {"windows", services.spaces}}),
              "windows");
    // In the last two cases the Space service was found before the window lookup failed. Zero
    // handlers shows that activation did not subscribe in between.
    EXPECT_EQ(services.spaces->subscriptionCount(), 0u);
    // Settings are optional: with the other two services present, activation goes through without
    // them.
    EXPECT_EQ(activationError(services.table(false)), std::nullopt);
}

TEST(SpacesSourceExtension, RegistersBothSourcesBindingsBandAndPage) {
    SpaceServices services;
    BuiltInHost host(services.table());
    auto extension = std::make_shared<SpacesSourceExtension>(extensionID, sourceID);
    // This test goes through the loader, so that deactivate can later undo what activation
    // registered.
    ASSERT_EQ(host.load(extension), ActivationStatus::active());
    host.f.resolve();
    // One resolve polls each of the two sources exactly once.
    EXPECT_EQ(host.f.host->pollCount(sourceID), 1);
    EXPECT_EQ(host.f.host->pollCount(std::string(sourceID) + ".by-space"), 1);
    // The input bindings come from the groups producer and the gesture bindings from the Spaces
    // source, and neither list holds anything more.
    EXPECT_EQ(host.registries->bindings().unionList(), GroupsProducer::inputBindings());
    EXPECT_EQ(host.registries->gestureBindings().unionList(), SpacesSource::gestureBindings());
    EXPECT_EQ(host.decorationIDs(), (std::vector<std::string>{"app.vorlane.spaces.band"}));
    // The source's subscription and the upstream's.
    EXPECT_EQ(services.spaces->subscriptionCount(), 2u);

    services.spaces->changeSpace("2");
    // One Space change runs both handlers, and each signals its own source, so the two are
    // refreshed together.
    EXPECT_EQ(host.f.host->pendingSignals(),
              (std::set<std::string>{sourceID, std::string(sourceID) + ".by-space"}));

    const auto pane = host.registries->settingsPanes().pane(extensionID);
    ASSERT_TRUE(pane.has_value());
    // Compared by value with a newly built page, so settingsPage() has to give an equal result on
    // each call.
    EXPECT_EQ(pane->page, extension->settingsPage());

    ASSERT_TRUE(host.loader->deactivate(extensionID));
    // Deactivation must release both subscriptions; one that stayed would keep signalling on every
    // Space change.
    EXPECT_EQ(services.spaces->subscriptionCount(), 0u);
    EXPECT_TRUE(host.decorationIDs().empty());
}

TEST(SpacesSourceExtension, TheSettingsPageRowsAndDefaults) {
    const SpacesSourceExtension extension(extensionID, sourceID);
    const SettingsPage page = extension.settingsPage();
    EXPECT_EQ(page.id, "app.vorlane.spaces.settings");
    EXPECT_EQ(page.title, "Desktops");
    EXPECT_TRUE(page.subpages.empty());
    ASSERT_EQ(page.sections.size(), 2u);
    EXPECT_EQ(page.sections[0].title, "Desktop previews");
    EXPECT_EQ(page.sections[1].title, "Interaction");

    std::vector<std::string> labels;
    std::vector<SettingsDeclaredDefault> defaults;
    for (const auto& section : page.sections) {
        for (const auto& row : section.rows) {
            // Labels and defaults are collected in one walk, section by section, so entry n of
            // both lists belongs to the same row. A reordered row therefore fails both comparisons
            // below.
            labels.push_back(row.searchLabel());
            defaults.push_back(*row.declaredDefault());
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Desktop preview layout",
                                                "Show full screen apps on every bar",
                                                "Switch desktops on scroll"}));
    // Defaults are declared as text, for the toggles too: "false" and "true" rather than Booleans.
    EXPECT_EQ(defaults,
              (std::vector<SettingsDeclaredDefault>{{"spaceBracketAroundCurrent", "relational"},
                                                    {"spaceShowFullscreenEverywhere", "false"},
                                                    {"switchSpacesOnScroll", "true"}}));

    const auto* picker = page.sections[0].rows[0].control<SettingsPicker>();
    ASSERT_NE(picker, nullptr);
    // Each option pairs the label shown with the value stored. "relational" is also the declared
    // default above, so the picker has an option for it.
    EXPECT_EQ(picker->options,
              (std::vector<PickerOption>{{"Relational", "relational"}, {"Fixed", "fixed"}}));
    EXPECT_EQ(picker->caption,
              "Arranges the desktop previews around the current one, or in a fixed order.");
    EXPECT_EQ(picker->binding, (SettingsBinding{"spaceBracketAroundCurrent", std::nullopt}));
    const auto* everywhere = page.sections[0].rows[1].control<SettingsToggle>();
    ASSERT_NE(everywhere, nullptr);
    EXPECT_EQ(everywhere->caption,
              "Shows a full screen app on every desktop's bar, not only its own.");
    // Only the number of search keywords is fixed here, so rewording one passes while adding or
    // removing one fails.
    EXPECT_EQ(everywhere->keywords.size(), 8u);
    const auto* scroll = page.sections[1].rows[0].control<SettingsToggle>();
    ASSERT_NE(scroll, nullptr);
    // Only the start of the caption is compared; the rest can change without touching this test.
    EXPECT_TRUE(scroll->caption->starts_with("A scroll over the bar's empty background"));
    // The toggle has no visibility condition, so no other setting hides it.
    EXPECT_EQ(scroll->visibleWhen, std::nullopt);
}

} // namespace
} // namespace vorlane
