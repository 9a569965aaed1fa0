// End to end: the window source and the Spaces source, with decorations, loaded as built-in
// extensions into the resolution host over fake window, Space and application services, give the
// grouped bar list and the decorated looks.
#include "Sources/Composition/ExistenceOracle.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Sources/Composition/WindowSourceExtension.h"
#include "Sources/Decorations/FullscreenSignifierDecoration.h"
#include "Sources/Decorations/NotificationBadgeDecoration.h"
#include "Sources/Decorations/WindowCountBadgeDecoration.h"
#include "Sources/Spaces/SpacesSourceExtension.h"
#include "tests/Sources/Decorations/DecorationTestSupport.h"
#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Sources/Support/BuiltInLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace vorlane {
namespace {

using namespace test_support;

class WindowsAndSpacesBar : public ::testing::Test {
protected:
    WindowsAndSpacesBar() {
        host.f.host->applySections(SectionModel{
            {SectionSpec{"spaces.before"}, SectionSpec{"primary"}, SectionSpec{"spaces.after"}},
            "primary"});
        spaces->spaces = {"1", "2", "3", "4"};
        spaces->current = "2";
        windows->windows = {windowInfo("org.mail", 1, "Inbox"),
                            windowInfo("org.notes", 2, "Notes", true)};
        spaces->windowsBySpace = {
            {"1", {windowInfo("org.notes", 5, "Old"), windowInfo("org.mail", 6, "Sent")}},
            {"2", windows->windows}};
        // Full screen on Space 9 from the current desktop, and on Space 8 from Space 4.
        spaces->fullscreen = {FullscreenWindow{windowInfo("org.film", 7, "Film"), "9", "2"},
                              FullscreenWindow{windowInfo("org.game", 8, "Game"), "8", "4"}};
        apps->icons = {{"org.mail", "icon-mail"}};
        notifications->answer = {{"org.mail", 4}};
    }

    void loadAll() {
        for (const std::shared_ptr<Extension>& extension : extensions) {
            ASSERT_EQ(host.load(extension), ActivationStatus::active()) << extension->manifest().id;
        }
    }

    // Section and identifier of each slot, section by section in the bar's order and, within a
    // section, by the position hint of the item's placement (hints before "end"), as a layout
    // manager places them.
    std::vector<std::string> bar() {
        const auto slots = host.f.resolve();
        const auto items = host.f.host->resolvedItemsByID();
        const auto rank = [&](const std::string& id) {
            const auto* index = items.at(id).placement.placement.as<ItemPlacement::Index>();
            return index ? index->position : std::numeric_limits<std::int64_t>::max();
        };
        std::vector<std::string> placed;
        for (const auto& section : host.f.host->sectionModel().sections) {
            std::vector<std::string> ids;
            for (const auto& slot : slots) {
                if (slot.section == section.affinity) {
                    ids.push_back(slot.id);
                }
            }
            std::ranges::stable_sort(ids, {}, rank);
            for (const auto& id : ids) {
                placed.push_back(section.affinity + " " + id);
            }
        }
        return placed;
    }
    const RenderAttributes& look(const std::string& id) {
        return host.f.host->decoratedAttributesByID().at(id);
    }

    std::shared_ptr<FakeWindowService> windows = std::make_shared<FakeWindowService>();
    std::shared_ptr<FakeSpaceService> spaces = std::make_shared<FakeSpaceService>();
    std::shared_ptr<FakeAppService> apps = std::make_shared<FakeAppService>();
    std::shared_ptr<FakeNotificationBadges> notifications =
        std::make_shared<FakeNotificationBadges>();
    std::shared_ptr<UserGroupStore> store = std::make_shared<UserGroupStore>();
    BuiltInHost host{{{"windows", windows},
                      {"spaces", spaces},
                      {"apps", apps},
                      {"existence-oracle",
                       std::make_shared<ExistenceOracle>(spaces, 3, std::chrono::seconds(1),
                                                         [] { return platform::WallInstant{}; })},
                      {"user-group-store", store},
                      {"notification-badges", notifications}}};
    std::vector<std::shared_ptr<Extension>> extensions{
        std::make_shared<WindowSourceExtension>("app.vorlane.windows", "app.vorlane.windowsource"),
        std::make_shared<SpacesSourceExtension>("app.vorlane.spaces", "app.vorlane.spacessource"),
        std::make_shared<NotificationBadgeExtension>("app.vorlane.notifications"),
        std::make_shared<FullscreenSignifierExtension>("app.vorlane.fullscreen",
                                                       [] { return TextSet{}; }),
        std::make_shared<WindowCountBadgeExtension>("app.vorlane.windowcount",
                                                    BadgeVisibilityDeclaration::ownRow())};
};

TEST_F(WindowsAndSpacesBar, WindowsSpaceGroupsAndDesktopsStandInTheirSections) {
    loadAll();
    EXPECT_EQ(bar(), (std::vector<std::string>{
                         "spaces.before item.group.space:1",
                         "primary item.window.window:org.mail:1",
                         "primary item.window.window:org.notes:2",
                         "primary item.window.window:org.film:7",
                         "spaces.after item.space.0003.3",
                         "spaces.after item.group.space:4",
                     }));

    const auto items = host.f.host->resolvedItemsByID();
    const SourceItem& group = items.at("item.group.space:1");
    EXPECT_TRUE(group.traits.contains("group-flavour:overlap"));
    EXPECT_EQ(items.at("item.group.space:4").identity.token, "group:space:4");

    // The decorations, each where its rule says.
    EXPECT_EQ(look("item.window.window:org.mail:1").badges.size(), 1u);
    EXPECT_EQ(look("item.window.window:org.mail:1").badges[0].value(),
              CodableBadge::Value::text("4", CodableColor{1.0, 0.231, 0.188, 1.0}));
    EXPECT_EQ(look("item.window.window:org.mail:1").opacity, 1.0);
    EXPECT_EQ(look("item.window.window:org.notes:2").opacity, 0.72);
    EXPECT_EQ(look("item.window.window:org.film:7").opacity, 0.72);
    EXPECT_TRUE(look("item.window.window:org.notes:2").badges.empty());
    EXPECT_EQ(look("item.group.space:1").background, (CodableColor{1.0, 1.0, 1.0, 0.06}));
    // Space 1's group stands for two windows, Space 4's for one.
    ASSERT_EQ(look("item.group.space:1").badges.size(), 1u);
    EXPECT_EQ(look("item.group.space:1").badges[0].kind(), "windowcount");
    EXPECT_EQ(look("item.group.space:1").badges[0].value(),
              CodableBadge::Value::text("2", CodableColor{0.0, 0.478, 1.0, 1.0}));
    EXPECT_TRUE(look("item.group.space:4").badges.empty());
    // Its only member is full screen, so the group is marked as such.
    EXPECT_EQ(look("item.group.space:4").opacity, 0.72);
    EXPECT_EQ(look("item.group.space:1").opacity, 1.0);
    EXPECT_EQ(look("item.space.0003.3").background, std::nullopt);
    EXPECT_EQ(look("item.window.window:org.mail:1").background, std::nullopt);
}

TEST_F(WindowsAndSpacesBar, TheUsersGroupsLayOverTheWindows) {
    loadAll();
    (void)bar();
    store->save(
        UserGroupRecord{UserGroupStore::identityToken("U1"),
                        "Pair",
                        {ItemIdentity{"window:org.notes:2"}, ItemIdentity{"window:org.film:7"}},
                        GroupFlavour::overlap,
                        SettingsBag::empty()});
    host.f.close();
    EXPECT_EQ(bar(), (std::vector<std::string>{
                         "spaces.before item.group.space:1",
                         "primary item.window.window:org.mail:1",
                         "primary item.group.group:usergroup:U1",
                         "spaces.after item.space.0003.3",
                         "spaces.after item.group.space:4",
                     }));
    // No application of its own: no notification count; no window-count trait: no count badge.
    EXPECT_TRUE(look("item.group.group:usergroup:U1").badges.empty());
    EXPECT_EQ(look("item.window.window:org.mail:1").badges.size(), 1u);
}

TEST_F(WindowsAndSpacesBar, ASpaceChangeRepollsEveryChain) {
    loadAll();
    (void)bar();
    // On Space 1 now: its windows are the main items, and Space 2's a group after it.
    spaces->current = "1";
    windows->windows = spaces->windowsBySpace["1"];
    spaces->changeSpace("1");
    host.f.close();
    EXPECT_EQ(bar(), (std::vector<std::string>{
                         "primary item.window.window:org.notes:5",
                         "primary item.window.window:org.mail:6",
                         "spaces.after item.group.space:2",
                         "spaces.after item.space.0003.3",
                         "spaces.after item.group.space:4",
                     }));
}

TEST_F(WindowsAndSpacesBar, WithoutACurrentSpaceTheWindowsStillShowOnce) {
    loadAll();
    spaces->current.reset();
    // Space 2's windows are the main items, once; its full-screen window, which the window source
    // places only relative to a known current Space, stays in Space 2's group.
    EXPECT_EQ(bar(), (std::vector<std::string>{
                         "primary item.window.window:org.mail:1",
                         "primary item.window.window:org.notes:2",
                         "spaces.after item.group.space:1",
                         "spaces.after item.group.space:2",
                         "spaces.after item.space.0003.3",
                         "spaces.after item.group.space:4",
                     }));
}

} // namespace
} // namespace vorlane
