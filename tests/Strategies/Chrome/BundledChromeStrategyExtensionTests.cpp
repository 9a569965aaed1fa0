// The built-in chrome strategy and its extension: the record it hands out, its one surface
// binding, its manifest, what its activation registers (and nothing more), through a recording
// context and through the extension loader; and the key lists it owns.
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include "tests/Strategies/Support/RecordingContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Chrome = BundledChromeStrategyExtension;

ChromeConfig unusualChrome() {
    ChromeConfig config;
    config.orientation = Orientation::vertical;
    config.crossSide = CrossSide::start;
    config.itemSize = 52;
    config.gapModifier = -1.5;
    config.panelRoundedCorners = PanelCornerSet::endInner;
    config.normalPresence = BarPresenceMode::autoHide;
    return config;
}

TEST(BundledChromeStrategy, HandsOutExactlyTheChromeItWasMadeWith) {
    BundledChromeStrategy strategy(unusualChrome());
    EXPECT_EQ(strategy.chrome(), unusualChrome());
    // Asked a second time on purpose: handing the record out must not use it up or change it.
    EXPECT_EQ(strategy.chrome(), unusualChrome());
    // Guards the test itself. If the defaults ever became equal to the unusual record, the two
    // checks above would prove nothing.
    EXPECT_NE(strategy.chrome(), ChromeConfig{});
}

TEST(BundledChromeStrategy, ASecondaryClickWithoutModifiersShowsTheBarMenu) {
    // The empty ModifierSet is part of the expected binding, so the menu belongs to the plain
    // secondary click.
    const std::vector<BarSurfaceBinding> expected{BarSurfaceBinding{
        PointerButton::secondary, ModifierSet{}, "app.vorlane.chrome.bundled.showBarMenu"}};
    EXPECT_EQ(BundledChromeStrategy::barSurfaceBindings(), expected);
}

TEST(BundledChromeStrategyExtension, DeclaresItsManifest) {
    // The second argument decides whether the manifest declares the chrome strategy. With true it
    // lists three kinds of contribution; with false, as further down, the other two remain.
    const Chrome extension("app.vorlane.chrome", true);
    const ExtensionManifest& manifest = extension.manifest();
    EXPECT_EQ(manifest.id, "app.vorlane.chrome");
    EXPECT_EQ(manifest.name, "Bar");
    EXPECT_EQ(manifest.summary,
              "The bar's bundled look, its background's bindings, and its settings pane.");
    // A vector comparison, so the order of the declared kinds is fixed too.
    EXPECT_EQ(manifest.contributes,
              (std::vector<ContributionKind>{ContributionKind::chromeStrategy,
                                             ContributionKind::barSurfaceBinding,
                                             ContributionKind::settingsPane}));
    EXPECT_EQ(manifest.minimumHostVersion, (SemanticVersion{1, 0, 0}));
    EXPECT_EQ(manifest.version, (SemanticVersion{1, 0, 0}));
    EXPECT_TRUE(manifest.userMayDisable);
    EXPECT_EQ(manifest.strings.en, (LocalizableStrings::Table{{"title", "Bar"}}));
    EXPECT_TRUE(manifest.strings.locales.empty());
    EXPECT_TRUE(manifest.icons.empty());
    // Without a configuration of its own the strategy wears the chrome's defaults.
    EXPECT_EQ(extension.strategy()->chrome(), ChromeConfig{});

    // Only the declaration changes with the flag. What activation tries to register stays the
    // same, as a later test shows.
    const Chrome withoutChrome("x.chrome", false);
    EXPECT_EQ(withoutChrome.manifest().contributes,
              (std::vector<ContributionKind>{ContributionKind::barSurfaceBinding,
                                             ContributionKind::settingsPane}));
}

TEST(BundledChromeStrategyExtension, ActivationRegistersTheStrategyTheBindingAndThePageInOrder) {
    const auto extension = makeBundledChromeStrategyExtension(unusualChrome());
    auto context = std::make_shared<test_support::RecordingContext>();
    extension->activate(context);

    // The journal holds the registrations in call order. An extra registration or a swapped pair
    // would fail here, even if the lists checked below were still right.
    EXPECT_EQ(context->journal,
              (std::vector<std::string>{"chrome", "barSurfaceBindings", "settingsPane"}));
    ASSERT_EQ(context->chromeStrategies.size(), 1u);
    // Compares the pointers: the context receives the very strategy the extension holds, not a
    // second one with equal contents.
    EXPECT_EQ(context->chromeStrategies[0], extension->strategy());
    EXPECT_EQ(context->chromeStrategies[0]->chrome(), unusualChrome());
    // The outer vector has one entry for one registration call, and that entry is the whole list
    // of surface bindings.
    EXPECT_EQ(context->surfaceBindings, std::vector<std::vector<BarSurfaceBinding>>{
                                            BundledChromeStrategy::barSurfaceBindings()});
    ASSERT_EQ(context->pages.size(), 1u);
    EXPECT_EQ(context->pages[0].id, "app.vorlane.chrome.settings");
    EXPECT_EQ(context->pages[0].title, "Bar");
    // The page brings no sections of its own; its content comes from the subpages.
    EXPECT_TRUE(context->pages[0].sections.empty());
    EXPECT_EQ(context->pages[0].subpages, Chrome::settingsSubpages());
}

TEST(BundledChromeStrategyExtension, AnExtensionWithoutChromeStillAsksToRegisterIt) {
    // Activation does not consult the manifest: the chrome is still offered although it is not
    // declared. This recording context accepts it, while the real loader turns the same mismatch
    // into a failed activation.
    Chrome extension("x.chrome", false);
    auto context = std::make_shared<test_support::RecordingContext>();
    extension.activate(context);
    EXPECT_EQ(context->journal,
              (std::vector<std::string>{"chrome", "barSurfaceBindings", "settingsPane"}));
}

TEST(BundledChromeStrategyExtension, LoadsThroughTheLoaderAndTheHostWearsItsChrome) {
    test_support::BuiltInHost host({});
    const auto extension = makeBundledChromeStrategyExtension(unusualChrome());
    EXPECT_EQ(extension->manifest().id, "app.vorlane.chrome");
    // Has to hold before going on, since the checks below dereference the active chrome strategy.
    ASSERT_EQ(host.load(extension), ActivationStatus::active());

    // Starts from an empty inventory and sets just the three expected contributions. Comparing the
    // whole record therefore also shows that nothing else was registered.
    test_support::HostInventory expected;
    expected.chromeActive = true;
    expected.surfaceBindings = 1;
    expected.pageIDs = {"app.vorlane.chrome.settings"};
    EXPECT_EQ(test_support::inventory(host), expected);
    EXPECT_EQ(host.registries->chrome().active()->chrome(), unusualChrome());
    // The union over the loaded extensions equals this extension's own list, because it is the
    // only one loaded into the host here.
    EXPECT_EQ(host.registries->barSurfaceBindings().unionList(),
              BundledChromeStrategy::barSurfaceBindings());

    // Unloading withdraws all three.
    EXPECT_TRUE(host.loader->deactivate("app.vorlane.chrome"));
    EXPECT_EQ(test_support::inventory(host), test_support::HostInventory{});
}

TEST(BundledChromeStrategyExtension, AnUndeclaredChromeIsRefusedAndTheActivationRolledBack) {
    test_support::BuiltInHost host({});
    // The id is the usual one and only the declaration is missing, so the refusal comes from the
    // undeclared contribution.
    const auto extension = std::make_shared<Chrome>("app.vorlane.chrome", false);
    EXPECT_EQ(host.load(extension), ActivationStatus::crashedOnActivate());
    // An empty inventory means a failed activation leaves no partial state: neither the surface
    // binding nor the settings page stays behind.
    EXPECT_EQ(test_support::inventory(host), test_support::HostInventory{});
}

TEST(ChromeKeys, BagOnlyKeysAreThoseNoChromeFieldCarries) {
    const auto& keys = Chrome::bagOnlyConfigKeys();
    // Pins the number of bag-only keys. Adding or removing one means changing this count, and also
    // deciding whether a chrome field carries the key.
    EXPECT_EQ(keys.size(), 29u);
    // Samples of keys that a field of the chrome record carries. They must stay out of the set, or
    // one setting would travel both in the record and in the bag.
    for (const auto* carried :
         {"respect-deliberate-drag", "edge", "icon-size", "sizing", "normal-presence",
          "reveal-debounce", "corner-start-outer", "show-labels"}) {
        EXPECT_FALSE(keys.contains(carried)) << carried;
    }
    for (const auto* bagOnly :
         {"multiplicity-style", "section-boundary-thickness", "hover-rise", "fullscreen-placement",
          "fullscreen-auto-hide-linger", "badge-size", "auto-hide-reveal-reach"}) {
        EXPECT_TRUE(keys.contains(bagOnly)) << bagOnly;
    }
    // No key the write-back writes is bag-only.
    for (const auto& field : Chrome::geometryWriteFields()) {
        EXPECT_FALSE(keys.contains(field.key)) << field.key;
    }
}

// A shared file carries each plain number and flag under the setting the record's lists name,
// and the strategy reads and writes it under its own table's key: the two must be the same key.
TEST(ChromeKeys, TheRecordsListsNameEachPlainSettingByTheStrategysKey) {
    // Finds the line of a record list that points at the given member and returns the key of its
    // setting. The parameters are generic because numbers and flags use different
    // pointer-to-member types. The return type is spelled out because the braces at the end give
    // the compiler nothing to deduce from.
    const auto carriedKey = [](const auto& fields, const auto member) -> std::string {
        for (const auto& field : fields) {
            if (field.member == member) {
                // A match also has to belong to the chrome; the same key under another owner would
                // be a different setting.
                EXPECT_EQ(field.setting.owner, ChromeSettingOwner::chrome) << field.name;
                return std::string(field.setting.key);
            }
        }
        // No line points at the member. The caller compares this result with the setting's key and
        // reports the mismatch.
        return {};
    };
    for (const auto& setting : Chrome::numberSettings) {
        EXPECT_EQ(carriedKey(chromeNumberFields, setting.field), setting.key);
    }
    for (const auto& setting : Chrome::flagSettings) {
        // The shadow flag has a reading of its own and no line in the record's lists.
        if (setting.field == &ChromeConfig::panelCastsShadow) {
            continue;
        }
        EXPECT_EQ(carriedKey(chromeFlagFields, setting.field), setting.key);
    }
    // Every chrome-owned line names a key the strategy writes back, or one of the bar's own
    // controls.
    std::set<std::string> written{std::string(Chrome::autoHideConfigKey),
                                  std::string(Chrome::showInFullscreenConfigKey)};
    for (const auto& field : Chrome::geometryWriteFields()) {
        written.insert(field.key);
    }
    // Lines with another owner are skipped, since the chrome's write-back is not responsible for
    // them.
    const auto expectWritten = [&](const auto& fields) {
        for (const auto& field : fields) {
            if (field.setting.owner == ChromeSettingOwner::chrome) {
                EXPECT_TRUE(written.contains(std::string(field.setting.key))) << field.name;
            }
        }
    };
    expectWritten(chromeNumberFields);
    expectWritten(chromeFlagFields);
}

TEST(ChromeKeys, TheExportFilterKeepsBagOnlyKeysAndPerKindBadgeSettings) {
    const ChromeBagExportFilter& filter = Chrome::bagExportFilter();
    // The prefixes end in a dot, which separates the setting from the badge kind that follows it.
    EXPECT_EQ(filter.perKindBadgePrefixes,
              (std::vector<std::string>{"badge-look.", "badge-color.", "badge-corner.",
                                        "badge-visible."}));
    // The bag mixes keys to keep with keys to drop. Two survive: hover-effect, a bag-only key, and
    // the badge-look key followed by a kind. The keys icon-size, edge and respect-deliberate-drag
    // go because the chrome record carries them.
    SettingsBag bag;
    bag.values["icon-size"] = SettingsValue::text("40");
    bag.values["hover-effect"] = SettingsValue::text("rise");
    bag.values["badge-look.app.vorlane.windowcount"] = SettingsValue::text("dot");
    bag.values["respect-deliberate-drag"] = SettingsValue::boolean(false);
    bag.values["edge"] = SettingsValue::text("top");
    // The prefix has to stand at the start of the key, so this one is dropped.
    bag.values["my-badge-look.kind"] = SettingsValue::text("dot");
    // Without the dot and a kind this is not a per-kind setting, so it is dropped as well.
    bag.values["badge-look"] = SettingsValue::text("dot");

    SettingsBag expected;
    expected.values["hover-effect"] = SettingsValue::text("rise");
    expected.values["badge-look.app.vorlane.windowcount"] = SettingsValue::text("dot");
    EXPECT_EQ(filter.project(bag), expected);
    // The filter answers for single keys by the same rules it uses to project a bag.
    EXPECT_FALSE(filter.carries("respect-deliberate-drag"));
    EXPECT_FALSE(filter.carries("edge"));
    EXPECT_FALSE(filter.carries("x.badge-corner.kind"));
    EXPECT_TRUE(filter.carries("badge-visible.kind"));
}

TEST(ChromeKeys, EachSingleCornerHasItsKey) {
    EXPECT_EQ(Chrome::cornerConfigKey(PanelCornerSet::endInner), "corner-end-inner");
    EXPECT_EQ(Chrome::cornerConfigKey(PanelCornerSet::startOuter), "corner-start-outer");
    EXPECT_EQ(Chrome::cornerConfigKey(PanelCornerSet::endOuter), "corner-end-outer");
    EXPECT_EQ(Chrome::cornerConfigKey(PanelCornerSet::startInner), "corner-start-inner");
    // A key belongs to exactly one corner. The empty set, a pair and the full set have none and
    // give an empty text.
    EXPECT_EQ(Chrome::cornerConfigKey(PanelCornerSet{}), "");
    EXPECT_EQ(Chrome::cornerConfigKey(PanelCornerSet::startOuter | PanelCornerSet::endOuter), "");
    EXPECT_EQ(Chrome::cornerConfigKey(PanelCornerSet::all), "");
}

TEST(ChromeKeys, TheTwoAutoHideProfilesNameTheirSpacesKeys) {
    // The texts fill the profile's fields by position, so their order here must follow the order
    // of the struct's members.
    EXPECT_EQ(Chrome::normalAutoHideProfileKeys(),
              (AutoHideProfileKeys{"auto-hide-reach", "auto-hide-band", "auto-hide-linger",
                                   "auto-hide-slide", "auto-hide-reveal-threshold"}));
    // Reads this field by its name, which ties the threshold key to revealDistance independently
    // of the positional comparison below.
    EXPECT_EQ(Chrome::fullscreenAutoHideProfileKeys().revealDistance,
              "fullscreen-auto-hide-reveal-threshold");
    // The full-screen keys are the normal ones behind "fullscreen-", so the two profiles can be
    // stored side by side in one bag.
    EXPECT_EQ(Chrome::fullscreenAutoHideProfileKeys(),
              (AutoHideProfileKeys{"fullscreen-auto-hide-reach", "fullscreen-auto-hide-band",
                                   "fullscreen-auto-hide-linger", "fullscreen-auto-hide-slide",
                                   "fullscreen-auto-hide-reveal-threshold"}));
}

} // namespace
} // namespace vorlane
