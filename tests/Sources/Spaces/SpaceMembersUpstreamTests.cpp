// The Space members upstream: members of every Space but the current one, placed where their
// Space's Desktop item would stand, full-screen windows at their home Space, and the
// subscription it makes only with a registry and a producer.
#include "Sources/Spaces/SpaceMembersUpstream.h"

#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;

// Every members() call builds a new upstream over the same two fakes, so a test changes the fakes
// or passes other settings and simply asks again.
class SpaceMembersTest : public ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        // The current Space sits in the middle, which leaves one Space on each side of it. Its own
        // window C:9 must be missing from the members.
        spaces->spaces = {"1", "2", "3"};
        spaces->current = "2";
        spaces->windowsBySpace = {{"1", {windowInfo("A", 1, "One")}},
                                  {"2", {windowInfo("C", 9)}},
                                  {"3", {windowInfo("B", 2, "Two"), windowInfo("A", 3)}}};
    }
    std::vector<SourceItem> members(std::shared_ptr<SettingsReader> reader = nullptr) {
        // With no registry and no producer this upstream takes no subscription. It is destroyed on
        // return while its items live on, so the items' "activate" handlers have to work without
        // it.
        SpaceMembersUpstream upstream(spaces, windows, std::move(reader), {}, std::nullopt);
        return finish(upstream.currentItems());
    }

    std::shared_ptr<FakeSpaceService> spaces = std::make_shared<FakeSpaceService>();
    std::shared_ptr<FakeWindowService> windows = std::make_shared<FakeWindowService>();
};

TEST_F(SpaceMembersTest, WindowsOfOtherSpacesArePlacedAsTheirSpace) {
    const auto items = members();
    // Members follow the order of the Spaces, and within a Space the order its window list has:
    // B:2 stays ahead of A:3.
    ASSERT_EQ(idsOf(items), (std::vector<std::string>{"item.space-member.1.window:A:1",
                                                      "item.space-member.3.window:B:2",
                                                      "item.space-member.3.window:A:3"}));
    EXPECT_EQ(items[0].placement, (Placement{"spaces.before", ItemPlacement::index(1)}));
    // Space 3 keeps index 3 although it is the only one in its section, because the current Space
    // is counted as well. Both of its windows share that placement.
    EXPECT_EQ(items[1].placement, (Placement{"spaces.after", ItemPlacement::index(3)}));
    EXPECT_EQ(items[2].placement, items[1].placement);
    EXPECT_EQ(items[0].traits, (TextSet{"space:1", "app:A"}));
    EXPECT_EQ(items[0].render, RenderSpec::icon(ImageRef::systemSymbol("macwindow"), "One"));
    EXPECT_EQ(items[0].identity.token, "window:A:1");

    auto fixed = std::make_shared<FakeSettingsReader>();
    fixed->values = {{"spaceBracketAroundCurrent", SettingsValue::text("fixed")}};
    // The fixed layout moves Space 1 into "spaces.after" and keeps its index 1, so the index alone
    // puts it ahead of Space 3.
    EXPECT_EQ(members(fixed)[0].placement, (Placement{"spaces.after", ItemPlacement::index(1)}));
}

TEST_F(SpaceMembersTest, FullScreenWindowsJoinTheirHomeUnlessShownEverywhere) {
    // The second field is the window's own full-screen Space and the third its home Space. F has
    // home 3 and joins the members; G has home 2, the current Space, and is left out. That makes
    // three plain members plus F, four in all.
    spaces->fullscreen = {FullscreenWindow{windowInfo("F", 7, "Film"), "8", "3"},
                          FullscreenWindow{windowInfo("G", 5), "9", "2"}};
    const auto items = members();
    ASSERT_EQ(items.size(), 4u);
    const SourceItem& film = items.back();
    EXPECT_EQ(film.id, "item.space-fullscreen-member.3.window:F:7");
    EXPECT_EQ(film.traits, (TextSet{"space:3", "app:F", "signify:fullscreen"}));
    EXPECT_EQ(film.placement, (Placement{"spaces.after", ItemPlacement::index(3)}));

    // Its "activate" goes to the window's own full-screen Space, then raises it.
    ASSERT_TRUE(finish(film.capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(spaces->switches, (std::vector<std::string>{"8"}));
    EXPECT_EQ(windows->raised, (std::vector<std::string>{"window:F:7"}));

    // The activation above left the fake's current at "8". Without this line Space 2 would count
    // as another Space and its window C:9 would become a member.
    spaces->current = "2";
    auto everywhere = std::make_shared<FakeSettingsReader>();
    everywhere->values = {{"spaceShowFullscreenEverywhere", SettingsValue::boolean(true)}};
    // With the setting on, F is no member either, and the three plain windows remain.
    EXPECT_EQ(members(everywhere).size(), 3u);
}

TEST_F(SpaceMembersTest, AMemberOfTheCurrentSpaceRaisesWithoutASwitch) {
    const auto items = members();
    // Changed after the items were made with Space 2 current: the handler must compare its Space
    // with the current one when it is invoked, not when the item was built.
    spaces->current = "1";
    ASSERT_TRUE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_TRUE(spaces->switches.empty());
    EXPECT_EQ(windows->raised, (std::vector<std::string>{"window:A:1"}));
    // Space 1 is current by now, so the item of Space 3 does need a switch.
    ASSERT_TRUE(finish(items[1].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(spaces->switches, (std::vector<std::string>{"3"}));
}

TEST_F(SpaceMembersTest, WithoutACurrentSpaceTheWindowsOnTheBarAreNoMembers) {
    spaces->current.reset();
    // With no current Space, the service's current windows decide what is left out. C:9 and B:2
    // are listed here, so they drop out of Spaces 2 and 3, and A:1 and A:3 remain.
    windows->windows = {windowInfo("C", 9), windowInfo("B", 2, "Two")};
    EXPECT_EQ(idsOf(members()), (std::vector<std::string>{"item.space-member.1.window:A:1",
                                                          "item.space-member.3.window:A:3"}));
    // Every placement is after: the bracket needs a current Space.
    EXPECT_EQ(members()[0].placement, (Placement{"spaces.after", ItemPlacement::index(1)}));
}

TEST_F(SpaceMembersTest, OwnerlessWindowsAreLeftOut) {
    // The empty second field, the bundle ID, makes the window ownerless. It is added both as a
    // window of Space 1 and as a full-screen window with home 3, and the count stays at the three
    // members from SetUp.
    const WindowInfo ownerless{ItemIdentity{"window::4"}, "", "", false, false};
    spaces->windowsBySpace["1"].push_back(ownerless);
    spaces->fullscreen = {FullscreenWindow{ownerless, "8", "3"}};
    EXPECT_EQ(members().size(), 3u);
}

TEST_F(SpaceMembersTest, SubscribesOnlyWithARegistryAndAProducer) {
    auto registry = std::make_shared<RecordingRegistry>();
    {
        SpaceMembersUpstream withoutProducer(spaces, windows, nullptr, registry, std::nullopt);
        SpaceMembersUpstream withoutRegistry(spaces, windows, nullptr, {}, "p");
        // Checked while both upstreams are alive, so the zero means that neither subscribed, not
        // that a subscription has already ended.
        EXPECT_EQ(spaces->subscriptionCount(), 0u);
    }
    {
        SpaceMembersUpstream upstream(spaces, windows, nullptr, registry, "spaces.by-space");
        EXPECT_EQ(spaces->subscriptionCount(), 1u);
        // The fake runs its handlers inside this call, so the signal, which carries the producer's
        // ID, is there on the next line.
        spaces->changeSpace("3");
        EXPECT_EQ(registry->signals, (std::vector<std::string>{"spaces.by-space"}));
    }
    // The upstream's end releases its token, and that erases the handler from the fake's table.
    EXPECT_EQ(spaces->subscriptionCount(), 0u);
}

TEST(SpaceMembersStatics, SpaceFromTraits) {
    EXPECT_EQ(SpaceMembersUpstream::spaceID({"app:x", "space:7"}), std::optional<std::string>("7"));
    EXPECT_EQ(SpaceMembersUpstream::spaceID({"app:x"}), std::nullopt);
}

} // namespace
} // namespace vorlane
