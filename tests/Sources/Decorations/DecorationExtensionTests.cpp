// The decoration extensions loaded by the extension loader: what each contributes, what a failed
// activation leaves behind (nothing), the order badges are appended in, and the unresponsive
// mark's re-application on a change report.
#include "Engine/Rendering/BadgeKindSettings.h"
#include "Sources/Decorations/BrowserProfileBadgeDecoration.h"
#include "Sources/Decorations/DecorationActivationError.h"
#include "Sources/Decorations/FullscreenSignifierDecoration.h"
#include "Sources/Decorations/LaunchingMarkDecoration.h"
#include "Sources/Decorations/NotificationBadgeDecoration.h"
#include "Sources/Decorations/UnresponsiveMarkDecoration.h"
#include "Sources/Decorations/WindowCountBadgeDecoration.h"
#include "tests/Sources/Decorations/DecorationTestSupport.h"
#include "tests/Sources/Support/BuiltInLoading.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;

struct DecorationServices {
    std::shared_ptr<FakeNotificationBadges> notifications =
        std::make_shared<FakeNotificationBadges>();
    std::shared_ptr<FakeLaunching> launching = std::make_shared<FakeLaunching>();
    std::shared_ptr<FakeUnresponsiveness> unresponsiveness =
        std::make_shared<FakeUnresponsiveness>();
    std::shared_ptr<FakeBrowserProfiles> browserProfiles = std::make_shared<FakeBrowserProfiles>();

    ServiceTable::Services table() const {
        return {{"notification-badges", notifications},
                {"launching", launching},
                {"unresponsiveness", unresponsiveness},
                {"browser-profiles", browserProfiles}};
    }
};

// The four extensions that need a service, with the key each looks up.
struct ServiceCase {
    std::string key;
    std::function<std::shared_ptr<Extension>()> make;
    std::string kind;
};

std::vector<ServiceCase> serviceCases() {
    return {
        {"notification-badges",
         [] { return std::make_shared<NotificationBadgeExtension>("app.vorlane.notifications"); },
         "notifications"},
        {"launching",
         [] { return std::make_shared<LaunchingMarkExtension>("app.vorlane.launchingmark"); },
         "launching"},
        {"unresponsiveness",
         [] { return std::make_shared<UnresponsiveMarkExtension>("app.vorlane.unresponsivemark"); },
         "unresponsive"},
        {"browser-profiles",
         [] {
             return std::make_shared<BrowserProfileBadgeExtension>("app.vorlane.browserprofile");
         },
         "browser-profile"},
    };
}

TEST(DecorationExtensions, ManifestsFollowTheCommonShape) {
    const NotificationBadgeExtension notifications("app.vorlane.notifications");
    const auto& manifest = notifications.manifest();
    EXPECT_EQ(manifest.name, "Notifications");
    EXPECT_EQ(manifest.summary, "Badges an app icon with its live notification count.");
    EXPECT_EQ(manifest.contributes,
              (std::vector<ContributionKind>{ContributionKind::itemDecoration,
                                             ContributionKind::badgeKind,
                                             ContributionKind::settingsPane}));
    EXPECT_EQ(manifest.minimumHostVersion, (SemanticVersion{1, 0, 0}));
    EXPECT_TRUE(manifest.userMayDisable);
    EXPECT_EQ(manifest.strings.en,
              (std::map<std::string, std::string>{{"title", "Notifications"}}));
    EXPECT_TRUE(manifest.strings.locales.empty());

    const FullscreenSignifierExtension marks("app.vorlane.fullscreen", [] { return TextSet{}; });
    EXPECT_EQ(marks.manifest().name, "Window State Marks");
    EXPECT_EQ(marks.manifest().contributes,
              (std::vector<ContributionKind>{ContributionKind::itemDecoration,
                                             ContributionKind::settingsPane}));
    EXPECT_EQ(WindowCountBadgeExtension("w", BadgeVisibilityDeclaration::ownRow()).manifest().name,
              "Window Count");
    EXPECT_EQ(LaunchingMarkExtension("l").manifest().summary,
              "Marks an app icon while the application is starting.");
    EXPECT_EQ(UnresponsiveMarkExtension("u").manifest().name, "App Not Responding");
    EXPECT_EQ(BrowserProfileBadgeExtension("b").manifest().summary,
              "Badges a browser window with the profile it belongs to.");
}

TEST(DecorationExtensions, EachContributesItsDecorationKindAndPage) {
    for (const auto& c : serviceCases()) {
        DecorationServices services;
        BuiltInHost host(services.table());
        auto extension = c.make();
        ASSERT_EQ(host.load(extension), ActivationStatus::active()) << c.key;
        const std::string id = extension->manifest().id;
        EXPECT_EQ(host.decorationIDs(), (std::vector<std::string>{id + ".decoration"}));
        EXPECT_EQ(host.badgeKinds(), (std::vector<std::string>{c.kind}));
        const auto descriptor = host.registries->badgeKinds().ordered().front();
        EXPECT_EQ(descriptor.extensionID, id);
        EXPECT_EQ(descriptor.visibility, BadgeVisibilityDeclaration::ownRow());

        const auto pane = host.registries->settingsPanes().pane(id);
        ASSERT_TRUE(pane.has_value()) << c.key;
        // Exactly the kind's producer sections: no sentence of the extension's before them.
        EXPECT_EQ(pane->page, (SettingsPage{id + ".settings",
                                            extension->manifest().name,
                                            BadgeKindSettings::producerSections({descriptor}),
                                            {}}));
    }
}

TEST(DecorationExtensions, AMissingOrMistypedServiceFailsAndLeavesNothingBehind) {
    for (const auto& c : serviceCases()) {
        for (const bool mistyped : {false, true}) {
            DecorationServices services;
            auto table = services.table();
            table.erase(c.key);
            if (mistyped) {
                // Another decoration's service under the key.
                table[c.key] = c.key == "launching"
                                   ? std::shared_ptr<HostService>(services.notifications)
                                   : services.launching;
            }
            BuiltInHost host(table);
            auto extension = c.make();
            EXPECT_EQ(host.load(extension), ActivationStatus::crashedOnActivate()) << c.key;
            EXPECT_TRUE(host.decorationIDs().empty()) << c.key;
            EXPECT_TRUE(host.badgeKinds().empty()) << c.key;
            EXPECT_TRUE(host.settingsPageIDs().empty()) << c.key;
        }
    }
}

TEST(DecorationExtensions, TheActivationErrorIsTheExtensionsOwn) {
    BuiltInHost host({});
    NotificationBadgeExtension extension("app.vorlane.notifications");
    auto context = LoadedContext::create(extension.manifest(), host.registries,
                                         std::make_shared<Rollback>(extension.manifest()));
    EXPECT_THROW(extension.activate(context), NotificationBadgeActivationError);
    UnresponsiveMarkExtension unresponsive("app.vorlane.unresponsivemark");
    EXPECT_THROW(unresponsive.activate(context), UnresponsiveMarkActivationError);
    EXPECT_EQ(unresponsive.context(), nullptr);
}

TEST(DecorationExtensions, AKindAlreadyDeclaredEndsTheActivationAndWithdrawsTheDecoration) {
    DecorationServices services;
    BuiltInHost host(services.table());
    ASSERT_EQ(host.load(std::make_shared<NotificationBadgeExtension>("app.vorlane.notifications")),
              ActivationStatus::active());
    // A second producer of the same kind under another identifier.
    EXPECT_EQ(host.load(std::make_shared<NotificationBadgeExtension>("app.vorlane.other")),
              ActivationStatus::crashedOnActivate());
    EXPECT_EQ(host.decorationIDs(),
              (std::vector<std::string>{"app.vorlane.notifications.decoration"}));
    EXPECT_EQ(host.settingsPageIDs(),
              (std::vector<std::string>{"app.vorlane.notifications.settings"}));
}

TEST(DecorationExtensions, BadgesOfSeveralDecorationsAppendInRegistrationOrder) {
    DecorationServices services;
    services.notifications->answer = {{"org.mail", 3}};
    services.launching->answer = {"org.mail"};
    services.unresponsiveness->answer = {"org.mail"};
    BuiltInHost host(services.table());
    ASSERT_EQ(
        host.load(std::make_shared<UnresponsiveMarkExtension>("app.vorlane.unresponsivemark")),
        ActivationStatus::active());
    ASSERT_EQ(host.load(std::make_shared<NotificationBadgeExtension>("app.vorlane.notifications")),
              ActivationStatus::active());
    ASSERT_EQ(host.load(std::make_shared<LaunchingMarkExtension>("app.vorlane.launchingmark")),
              ActivationStatus::active());
    (void)host.f.add("windows", false,
                     {sourceItem("item.window.window:org.mail:1", "window:org.mail:1", "primary",
                                 ItemPlacement::end(), {"app:org.mail"})});
    host.f.resolve();
    const auto& look = host.f.host->decoratedAttributesByID().at("item.window.window:org.mail:1");
    std::vector<std::string> kinds;
    for (const auto& badge : look.badges) {
        kinds.push_back(badge.kind());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"unresponsive", "notifications", "launching"}));
}

TEST(DecorationExtensions, AnUnresponsiveChangeReportAsksForTheMarkAgainUntilDeactivation) {
    DecorationServices services;
    BuiltInHost host(services.table());
    auto extension = std::make_shared<UnresponsiveMarkExtension>("app.vorlane.unresponsivemark");
    ASSERT_EQ(host.load(extension), ActivationStatus::active());
    (void)host.f.add("windows", false,
                     {sourceItem("item.w", "window:org.stuck:1", "primary", ItemPlacement::end(),
                                 {"app:org.stuck"})});
    host.f.resolve();
    EXPECT_TRUE(host.f.host->decoratedAttributesByID().at("item.w").badges.empty());

    services.unresponsiveness->report({"org.stuck"});
    EXPECT_EQ(host.f.host->pendingDecorationRefresh(),
              (std::set<std::string>{"app.vorlane.unresponsivemark.decoration"}));
    host.f.close();
    ASSERT_EQ(host.f.host->decoratedAttributesByID().at("item.w").badges.size(), 1u);

    services.unresponsiveness->report({});
    host.f.close();
    EXPECT_TRUE(host.f.host->decoratedAttributesByID().at("item.w").badges.empty());

    ASSERT_TRUE(host.loader->deactivate("app.vorlane.unresponsivemark"));
    EXPECT_EQ(extension->context(), nullptr);
    services.unresponsiveness->report({"org.stuck"});
    EXPECT_TRUE(host.f.host->pendingDecorationRefresh().empty());
}

// A count service that tells of its changes gets the badge applied again at each one, as a
// source's signal is; one that does not (the fake of the other tests) is read at the passes.
TEST(DecorationExtensions, AToldCountChangeAsksForTheBadgeAgainUntilDeactivation) {
    const auto counts = std::make_shared<FakeTellingNotificationBadges>();
    BuiltInHost host({{"notification-badges", counts}});
    auto extension = std::make_shared<NotificationBadgeExtension>("app.vorlane.notifications");
    ASSERT_EQ(host.load(extension), ActivationStatus::active());
    (void)host.f.add("windows", false,
                     {sourceItem("item.w", "window:org.mail:1", "primary", ItemPlacement::end(),
                                 {"app:org.mail"})});
    host.f.resolve();
    EXPECT_TRUE(host.f.host->decoratedAttributesByID().at("item.w").badges.empty());
    EXPECT_FALSE(counts->observers->empty());

    counts->report({{"org.mail", 5}});
    EXPECT_EQ(host.f.host->pendingDecorationRefresh(),
              (std::set<std::string>{"app.vorlane.notifications.decoration"}));
    host.f.close();
    const auto badges = host.f.host->decoratedAttributesByID().at("item.w").badges;
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0].value(),
              CodableBadge::Value::text("5", CodableColor{1.0, 0.231, 0.188, 1.0}));

    counts->report({});
    EXPECT_FALSE(host.f.host->pendingDecorationRefresh().empty());
    host.f.close();
    EXPECT_TRUE(host.f.host->decoratedAttributesByID().at("item.w").badges.empty());

    ASSERT_TRUE(host.loader->deactivate("app.vorlane.notifications"));
    EXPECT_TRUE(counts->observers->empty()) << "the observation goes with the decoration";
    counts->report({{"org.mail", 2}});
    EXPECT_TRUE(host.f.host->pendingDecorationRefresh().empty());
}

TEST(DecorationExtensions, WindowCountCarriesTheGivenVisibility) {
    BuiltInHost host({});
    const auto claim = BadgeVisibilityDeclaration::claimedBy(
        "app.vorlane.chrome", SettingsCondition("multiplicity-style", {"count"}));
    ASSERT_EQ(
        host.load(std::make_shared<WindowCountBadgeExtension>("app.vorlane.windowcount", claim)),
        ActivationStatus::active());
    const auto kinds = host.registries->badgeKinds().ordered();
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0], (BadgeKindDescriptor{
                            "windowcount", "app.vorlane.windowcount", "Window count",
                            BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot}),
                            CodableColor{0.0, 0.478, 1.0, 1.0}, claim,
                            BadgeCorner{BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::start}}));
    const auto decorations = host.f.host->decorations().ordered();
    ASSERT_EQ(decorations.size(), 1u);
    const auto* decoration = dynamic_cast<WindowCountBadgeDecoration*>(decorations[0].get());
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->badgeCorner(),
              (BadgeCorner{BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::start}));
}

TEST(DecorationExtensions, WindowStateMarksPageAndStoredValueReadings) {
    int calls = 0;
    TextSet hidden{"signify:minimized"};
    BuiltInHost host({});
    auto extension = std::make_shared<FullscreenSignifierExtension>("app.vorlane.fullscreen", [&] {
        ++calls;
        return hidden;
    });
    ASSERT_EQ(host.load(extension), ActivationStatus::active());
    EXPECT_EQ(host.decorationIDs(),
              (std::vector<std::string>{"app.vorlane.fullscreen.decoration"}));
    EXPECT_TRUE(host.badgeKinds().empty());

    const auto pane = host.registries->settingsPanes().pane("app.vorlane.fullscreen");
    ASSERT_TRUE(pane.has_value());
    const SettingsPage& page = pane->page;
    EXPECT_EQ(page.id, "app.vorlane.fullscreen.settings");
    EXPECT_EQ(page.title, "Window State Marks");
    ASSERT_EQ(page.sections.size(), 2u);
    EXPECT_EQ(page.sections[0].title, "Appearance");
    EXPECT_EQ(page.sections[1].title, "Placement");
    const auto* style = page.sections[0].rows.at(0).control<SettingsPicker>();
    const auto* placement = page.sections[1].rows.at(0).control<SettingsPicker>();
    ASSERT_NE(style, nullptr);
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(style->label, "Set aside");
    EXPECT_EQ(style->options, (std::vector<PickerOption>{{"None", "none"}, {"Dim", "dim"}}));
    EXPECT_EQ(style->defaultValue, "dim");
    EXPECT_EQ(style->binding, (SettingsBinding{"minimized-mark-style", std::nullopt}));
    EXPECT_EQ(style->caption, "Marks a window you have put out of the way.");
    EXPECT_EQ(style->keywords.size(), 11u);
    EXPECT_EQ(placement->label, "Set aside window");
    EXPECT_EQ(placement->options, (std::vector<PickerOption>{
                                      {"Keeps its own place", "keeps-place"},
                                      {"Folds into the application", "folds-into-application"}}));
    EXPECT_EQ(placement->defaultValue, "keeps-place");
    EXPECT_EQ(placement->binding, (SettingsBinding{"minimized-window-placement", std::nullopt}));

    // The closure is asked at every decoration, so a changed style shows at the next pass.
    (void)host.f.add("windows", false,
                     {sourceItem("item.w", "window:a:1", "primary", ItemPlacement::end(),
                                 {"app:a", "signify:minimized"})});
    host.f.resolve();
    EXPECT_EQ(host.f.host->decoratedAttributesByID().at("item.w").opacity, 1.0);
    hidden.clear();
    host.f.resolve();
    EXPECT_EQ(host.f.host->decoratedAttributesByID().at("item.w").opacity, 0.72);
    EXPECT_GE(calls, 2);

    using Ext = FullscreenSignifierExtension;
    EXPECT_EQ(Ext::minimizedMarkStyle("none"), MinimizedMarkStyle::hidden);
    for (const std::optional<std::string>& stored :
         {std::optional<std::string>(), std::optional<std::string>("dim"),
          std::optional<std::string>("Dim"), std::optional<std::string>("None")}) {
        EXPECT_EQ(Ext::minimizedMarkStyle(stored), MinimizedMarkStyle::dim);
        EXPECT_EQ(Ext::minimizedWindowPlacement(stored), MinimizedWindowPlacement::keepsPlace);
    }
    EXPECT_EQ(Ext::minimizedWindowPlacement("folds-into-application"),
              MinimizedWindowPlacement::foldsIntoApplication);
    EXPECT_EQ(Ext::minimizedWindowPlacement("keeps-place"), MinimizedWindowPlacement::keepsPlace);
}

} // namespace
} // namespace vorlane
