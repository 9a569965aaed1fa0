// The window source: the current Space's windows, then full-screen windows away from their home
// Space, with their icons, traits and the full-screen activation.
#include "Sources/Windows/WindowSource.h"

#include "Sources/Windows/HoverContentInset.h"
#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;

// Holds the three fake services behind the source. GoogleTest builds a new fixture object for each
// test, so what one test records in a fake does not reach the next.
class WindowSourceTest : public ExecutorFixture {
protected:
    // The source shares the fakes with the fixture, so a test can set their contents before
    // polling and read what they recorded afterwards.
    std::shared_ptr<WindowSource> makeSource() {
        return WindowSource::create("windows", windows, spaces, apps);
    }
    // Runs the asynchronous listing to its end and hands back the items, so the tests can be
    // written as plain sequential code.
    std::vector<SourceItem> poll(const std::shared_ptr<WindowSource>& source) {
        return finish(source->items({}));
    }

    std::shared_ptr<FakeWindowService> windows = std::make_shared<FakeWindowService>();
    std::shared_ptr<FakeSpaceService> spaces = std::make_shared<FakeSpaceService>();
    std::shared_ptr<FakeAppService> apps = std::make_shared<FakeAppService>();
};

TEST_F(WindowSourceTest, WithoutACurrentSpaceTheListedWindowsStillShowButNoFullScreenOnes) {
    windows->windows = {windowInfo("A", 1), windowInfo("B", 2)};
    spaces->fullscreen = {FullscreenWindow{windowInfo("C", 3), "9", "1"}};
    // With no current Space, no home Space can match it, so C is left out. The listed windows do
    // not depend on that match.
    spaces->current.reset();
    const auto items = poll(makeSource());
    EXPECT_EQ(tokensOf(items), (std::vector<std::string>{"window:A:1", "window:B:2"}));
    // C is missing here as well: no icon is asked for on behalf of a window that is not shown.
    EXPECT_EQ(apps->asked, (std::vector<std::string>{"A", "B"}));
}

TEST_F(WindowSourceTest, AWindowWhoseOwnerHasNoApplicationIdentifierIsLeftOut) {
    // The owner's identifier is empty. The same window is put in both lists below, so the regular
    // and the full-screen path must each drop it, and neither may ask for its icon.
    const WindowInfo ownerless{ItemIdentity{"window::7"}, "", "Untitled", false, false};
    windows->windows = {ownerless, windowInfo("A", 1)};
    spaces->fullscreen = {FullscreenWindow{ownerless, "9", "1"}};
    const auto items = poll(makeSource());
    EXPECT_EQ(tokensOf(items), (std::vector<std::string>{"window:A:1"}));
    EXPECT_EQ(apps->asked, (std::vector<std::string>{"A"}));
}

TEST_F(WindowSourceTest, WindowItemsCarryIconTitleTraitsAndVerbs) {
    apps->icons = {{"A", "icon-A"}};
    windows->windows = {windowInfo("A", 1, "Doc"), windowInfo("B", 2, "Other", true)};
    const auto items = poll(makeSource());
    // The checks below index the items, so a wrong count has to end the test here.
    ASSERT_EQ(items.size(), 2u);

    // The item's id is the window's token behind a fixed prefix, which is why "window" appears
    // twice.
    EXPECT_EQ(items[0].id, "item.window.window:A:1");
    EXPECT_EQ(items[0].placement, (Placement{"primary", ItemPlacement::end()}));
    EXPECT_EQ(items[0].render, RenderSpec::icon(ImageRef::hostImage("icon-A"), "Doc"));
    EXPECT_EQ(items[0].capabilities.keys(),
              (TextSet{"activate", "app.vorlane.window.close", "app.vorlane.window.minimize"}));
    // A regular window names the activate capability but brings no handler for it, unlike a
    // full-screen item, which brings its own.
    EXPECT_FALSE(items[0].capabilities.hasHandler("activate"));
    EXPECT_EQ(items[0].traits, (TextSet{"app:A"}));

    // No icon token: the window symbol with the title; a minimized window keeps its place.
    EXPECT_EQ(items[1].render, RenderSpec::icon(ImageRef::systemSymbol("macwindow"), "Other"));
    // The minimized state travels as a trait beside the owner's, and the item stays in the list.
    EXPECT_EQ(items[1].traits, (TextSet{"app:B", "signify:minimized"}));
    EXPECT_EQ(apps->asked, (std::vector<std::string>{"A", "B"}));
}

TEST_F(WindowSourceTest, FullScreenWindowsAwayFromTheirHomeSpaceFollowTheRegularOnes) {
    windows->windows = {windowInfo("A", 1)};
    // Three cases around the current Space "1". Only B passes both conditions: its home is the
    // current Space and its own Space is a different one.
    spaces->fullscreen = {
        FullscreenWindow{windowInfo("B", 2), "9", "1"}, // home is current, lives elsewhere
        FullscreenWindow{windowInfo("C", 3), "1", "1"}, // its own Space is current
        FullscreenWindow{windowInfo("D", 4), "8", "2"}, // home is another Space
    };
    const auto items = poll(makeSource());
    ASSERT_EQ(tokensOf(items), (std::vector<std::string>{"window:A:1", "window:B:2"}));
    EXPECT_EQ(items[1].traits, (TextSet{"app:B", "signify:fullscreen"}));
    // Activating a full-screen window may need a Space switch first, so the item carries its own
    // handler.
    EXPECT_TRUE(items[1].capabilities.hasHandler("activate"));
}

TEST_F(WindowSourceTest, ActivatingAFullScreenItemSwitchesToItsSpaceOnlyWhenNeeded) {
    spaces->fullscreen = {FullscreenWindow{windowInfo("B", 2), "9", "1"}};
    const auto items = poll(makeSource());
    ASSERT_EQ(items.size(), 1u);

    // The window lives in Space "9" while "1" is current, so this first activation records both a
    // switch and a raise.
    ASSERT_TRUE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(spaces->switches, (std::vector<std::string>{"9"}));
    EXPECT_EQ(windows->raised, (std::vector<std::string>{"window:B:2"}));

    // Its Space is current now: raised again, without a second switch.
    ASSERT_TRUE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(spaces->switches.size(), 1u);
    EXPECT_EQ(windows->raised.size(), 2u);
}

TEST_F(WindowSourceTest, RegisteringTwiceKeepsOneSubscriptionAndSignalsOnSpaceChange) {
    auto registry = std::make_shared<RecordingRegistry>();
    auto source = makeSource();
    // The second call must not add a subscription, or one Space change would signal the registry
    // twice.
    source->registerIn(registry);
    source->registerIn(registry);
    EXPECT_EQ(spaces->subscriptionCount(), 1u);
    spaces->changeSpace("2");
    // The signal names the source by the id it was created with.
    EXPECT_EQ(registry->signals, (std::vector<std::string>{"windows"}));

    // Drops the test's reference. The source must not keep the registry alive, and a later Space
    // change has to cope with its absence.
    registry.reset();
    spaces->changeSpace("3"); // the registry is gone: nothing to signal, nothing breaks
    // The subscription does not own the source: letting go of the last reference ends it, and the
    // count returns to zero.
    source.reset();
    EXPECT_EQ(spaces->subscriptionCount(), 0u);
}

TEST(WindowSourceStatics, BundleIdentifierFromTraitsAndBindings) {
    // The identifier is what follows "app:" in the matching trait, wherever that trait stands in
    // the set. Without such a trait the result is nullopt.
    EXPECT_EQ(WindowSource::bundleID({"signify:minimized", "app:org.example.A"}),
              std::optional<std::string>("org.example.A"));
    EXPECT_EQ(WindowSource::bundleID({"signify:minimized"}), std::nullopt);
    const auto bindings = WindowSource::inputBindings();
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[0].button, PointerButton::middle);
    EXPECT_EQ(bindings[1].modifiers, ModifierSet::option);
    EXPECT_EQ(bindings[1].invokes, "app.vorlane.window.close");
    // The Option binding that closes a window applies only to items that offer activate.
    EXPECT_EQ(bindings[1].appliesTo->capabilityKeys, (TextSet{"activate"}));
}

TEST(HoverContentInset, OnlyImageLeavesTakeTheInset) {
    // Being a static_assert, this also requires the function to be usable at compile time. The
    // fraction passes through unchanged for an image and becomes 0 for anything else.
    static_assert(HoverContentInset::appliedFraction(true, 0.1) == 0.1);
    EXPECT_EQ(HoverContentInset::appliedFraction(false, 0.1), 0.0);
}

} // namespace
} // namespace vorlane
