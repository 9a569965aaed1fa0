// The Spaces source: Desktop items of empty Spaces around the current one in both layouts, the
// older stored layout values, the full-screen rule with its strip items, and the Space switch.
#include "Sources/Spaces/SpacesSource.h"

#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;

// Space 2 of three is current, and no Space has windows unless a test adds them. Tests change the
// fakes and poll again.
class SpacesSourceTest : public ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        spaces->spaces = {"1", "2", "3"};
        spaces->current = "2";
    }

    // Creates a new source for each poll, so nothing carries over from one poll to the next except
    // what the fakes hold. Passing false gives the source a null reader. The source is not
    // registered, so polling adds no subscription, and the items must stay usable after it is
    // gone.
    std::vector<SourceItem> poll(bool withSettings = true) {
        auto source = SpacesSource::create("app.vorlane.spacessource", spaces, windows,
                                           withSettings ? settings : nullptr);
        return finish(source->items({}));
    }
    // "section index title" of each Desktop item.
    static std::vector<std::string> placed(const std::vector<SourceItem>& items) {
        std::vector<std::string> out;
        for (const auto& item : items) {
            std::string where = item.placement.section;
            // Only an index placement adds a number. Space 3 gives "item.space.0003.3 spaces.after
            // 3", while an item placed at the end of its section gives just its ID and the
            // section.
            if (const auto* index = item.placement.placement.as<ItemPlacement::Index>()) {
                where += " " + std::to_string(index->position);
            }
            out.push_back(item.id + " " + where);
        }
        return out;
    }
    void store(const std::string& key, SettingsValue value) {
        // Replaces an earlier value of the same key; a plain insert would keep the old one, and
        // tests that store a key twice would read it.
        settings->values.insert_or_assign(key, std::move(value));
    }

    std::shared_ptr<FakeSpaceService> spaces = std::make_shared<FakeSpaceService>();
    std::shared_ptr<FakeWindowService> windows = std::make_shared<FakeWindowService>();
    std::shared_ptr<FakeSettingsReader> settings = std::make_shared<FakeSettingsReader>();
};

TEST_F(SpacesSourceTest, RelationalLayoutBracketsTheCurrentSpace) {
    const auto items = poll();
    // The current Space 2 gets no item but still takes its number: Space 3 keeps 0003 in its ID,
    // index 3 and the title "Desktop 3".
    EXPECT_EQ(placed(items), (std::vector<std::string>{"item.space.0001.1 spaces.before 1",
                                                       "item.space.0003.3 spaces.after 3"}));
    EXPECT_EQ(items[0].identity.token, "space:1");
    EXPECT_EQ(items[0].render,
              RenderSpec::icon(ImageRef::systemSymbol("square.grid.2x2"), "Desktop 1"));
    EXPECT_EQ(items[1].render,
              RenderSpec::icon(ImageRef::systemSymbol("square.grid.2x2"), "Desktop 3"));
    EXPECT_TRUE(items[0].traits.empty());
    // "activate" is the item's only capability.
    EXPECT_EQ(items[0].capabilities.keys(), (TextSet{"activate"}));
    EXPECT_TRUE(items[0].capabilities.hasHandler("activate"));
}

TEST_F(SpacesSourceTest, StoredLayoutValuesOldAndNew) {
    struct Case {
        std::optional<std::string> stored;
        std::vector<std::string> placed;
    };
    const std::vector<std::string> relational{"item.space.0001.1 spaces.before 1",
                                              "item.space.0003.3 spaces.after 3"};
    const std::vector<std::string> fixed{"item.space.0001.1 spaces.after 1",
                                         "item.space.0003.3 spaces.after 3"};
    // Old and new spellings map to the same two layouts. Anything else falls back to relational,
    // and the match is case-sensitive, so "Fixed" counts as unknown.
    const std::vector<Case> cases{{std::nullopt, relational}, {"relational", relational},
                                  {"true", relational},       {"fixed", fixed},
                                  {"false", fixed},           {"Fixed", relational},
                                  {"sideways", relational}};
    for (const auto& c : cases) {
        // Keeps a value from the previous case from leaking into this one. The case that stores
        // nothing depends on an empty map.
        settings->values.clear();
        if (c.stored) {
            store("spaceBracketAroundCurrent", SettingsValue::text(*c.stored));
        }
        // The message names the stored value, as all cases share this one line.
        EXPECT_EQ(placed(poll()), c.placed) << c.stored.value_or("(none)");
    }
    // The older setting stored a Boolean, which reads as its text.
    store("spaceBracketAroundCurrent", SettingsValue::boolean(false));
    EXPECT_EQ(placed(poll()), fixed);
    // The Boolean false is still stored, but without a reader the source cannot see it and uses
    // the relational default.
    EXPECT_EQ(placed(poll(false)), relational);

    EXPECT_EQ(SpacesSource::spacePreviewLayoutValue("true"), "relational");
    EXPECT_EQ(SpacesSource::spacePreviewLayoutValue("false"), "fixed");
    // Only the two older values are translated. "fixed" is already a new value and gives nullopt,
    // so a caller must handle the new values itself.
    EXPECT_EQ(SpacesSource::spacePreviewLayoutValue("fixed"), std::nullopt);
}

TEST_F(SpacesSourceTest, WithoutAKnownCurrentSpaceEverythingGoesAfter) {
    // A current Space that is not in the list brackets nothing, so Space 2 gets an item as well
    // and all three land in "spaces.after".
    spaces->current = "9";
    EXPECT_EQ(placed(poll()), (std::vector<std::string>{"item.space.0001.1 spaces.after 1",
                                                        "item.space.0002.2 spaces.after 2",
                                                        "item.space.0003.3 spaces.after 3"}));
    spaces->current.reset();
    EXPECT_EQ(poll().size(), 3u);
}

TEST_F(SpacesSourceTest, SpacesWithWindowsGetNoItemButKeepTheNumbering) {
    spaces->windowsBySpace = {{"1", {windowInfo("A", 1)}}};
    // Space 1 has a window and Space 2 is current, which leaves Space 3 alone, still with number 3
    // and not 1.
    EXPECT_EQ(placed(poll()), (std::vector<std::string>{"item.space.0003.3 spaces.after 3"}));
    // A window without an owner application is left out everywhere, so its Space still counts
    // as empty here, as it has no group there.
    spaces->windowsBySpace = {{"1", {WindowInfo{ItemIdentity{"window::5"}, "", "", false, false}}}};
    // Spaces 1 and 3 both get an item, since the ownerless window does not make Space 1 occupied.
    EXPECT_EQ(poll().size(), 2u);
}

TEST_F(SpacesSourceTest, TheFullScreenRuleAndStripItems) {
    spaces->spaces = {"1", "2", "3", "4"};
    // F has its own Space 4 and its home Space 3, and neither is current.
    spaces->fullscreen = {FullscreenWindow{windowInfo("F", 7, "Film"), "4", "3"}};

    // Off: the home Space of a full-screen window shows as its group, not as a Desktop item.
    EXPECT_EQ(placed(poll()), (std::vector<std::string>{"item.space.0001.1 spaces.before 1",
                                                        "item.space.0004.4 spaces.after 4"}));

    store("spaceShowFullscreenEverywhere", SettingsValue::boolean(true));
    const auto items = poll();
    // With the setting on, home Space 3 counts as empty again and gets its Desktop item, and the
    // window gets a strip item of its own after the Desktop items.
    EXPECT_EQ(idsOf(items),
              (std::vector<std::string>{"item.space.0001.1", "item.space.0003.3",
                                        "item.space.0004.4", "item.space-strip.window:F:7"}));
    const SourceItem& strip = items.back();
    EXPECT_EQ(strip.identity.token, "window:F:7");
    // The strip item has no index but stands at the end of the section that the Desktop items of
    // Spaces 3 and 4 use.
    EXPECT_EQ(strip.placement, (Placement{"spaces.after", ItemPlacement::end()}));
    // The image is named by the application's bundle ID and the title is the window's.
    EXPECT_EQ(strip.render, RenderSpec::icon(ImageRef::hostImage("F"), "Film"));
    EXPECT_EQ(strip.traits, (TextSet{"app:F", "signify:fullscreen"}));

    // On its home Space or its own Space there is no strip item, nor without a current Space.
    for (const std::optional<std::string>& current :
         {std::optional<std::string>("3"), std::optional<std::string>("4"),
          std::optional<std::string>()}) {
        spaces->current = current;
        const auto ids = idsOf(poll());
        // The loop covers home Space 3, own Space 4 and no current Space, with the setting still
        // on, so the current Space alone decides here.
        EXPECT_EQ(std::ranges::count(ids, "item.space-strip.window:F:7"), 0);
    }
    // A text "true" is not a stored Boolean.
    spaces->current = "2";
    store("spaceShowFullscreenEverywhere", SettingsValue::text("true"));
    // The fake reader answers a value only when its kind matches, so the text reads as unset and
    // the rule is off: Spaces 1 and 4 get items, and Space 3 and the strip do not.
    EXPECT_EQ(poll().size(), 2u);
}

TEST_F(SpacesSourceTest, ActivationSwitchesOnlyWhenNeededAndStripsRaise) {
    spaces->spaces = {"1", "2", "3", "4"};
    spaces->fullscreen = {FullscreenWindow{windowInfo("F", 7), "4", "3"}};
    store("spaceShowFullscreenEverywhere", SettingsValue::boolean(true));
    // The same items are used for every activation below, without a new poll, so the handlers must
    // read the current Space when they run.
    const auto items = poll();
    ASSERT_EQ(items.front().id, "item.space.0001.1");
    ASSERT_TRUE(finish(items.front().capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(spaces->switches, (std::vector<std::string>{"1"}));
    ASSERT_TRUE(finish(items.front().capabilities.invoke<NoResult>("activate")).has_value());
    // The first activation made Space 1 current in the fake, so the second finds its target
    // already current and requests no switch.
    EXPECT_EQ(spaces->switches.size(), 1u) << "already current";

    ASSERT_TRUE(finish(items.back().capabilities.invoke<NoResult>("activate")).has_value());
    // The strip switches to the window's own Space 4, not to its home Space 3, and then raises the
    // window.
    EXPECT_EQ(spaces->switches, (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(windows->raised, (std::vector<std::string>{"window:F:7"}));
}

TEST_F(SpacesSourceTest, PositionsOfFourOrMoreDigitsAreNotPadded) {
    spaces->spaces.clear();
    for (int n = 1; n <= 12345; ++n) {
        spaces->spaces.push_back("s" + std::to_string(n));
    }
    // With the first Space current, 12344 of the 12345 get an item, and items[i] belongs to
    // position i + 2: items[8] is Space 10 and items[998] is Space 1000.
    spaces->current = "s1";
    const auto items = poll();
    ASSERT_EQ(items.size(), 12344u);
    // Positions are padded to four digits, so IDs sort as text in the order of the Spaces up to
    // 9999. A longer position such as 12345 is written in full and not cut.
    EXPECT_EQ(items[8].id, "item.space.0010.s10");
    EXPECT_EQ(items[998].id, "item.space.1000.s1000");
    EXPECT_EQ(items.back().id, "item.space.12345.s12345");
}

TEST_F(SpacesSourceTest, RegisteringTwiceKeepsOneSubscription) {
    auto registry = std::make_shared<RecordingRegistry>();
    auto source = SpacesSource::create("spaces-source", spaces, windows, settings);
    source->registerIn(registry);
    // The second call must not add another handler, or each Space change would signal the source
    // twice.
    source->registerIn(registry);
    EXPECT_EQ(spaces->subscriptionCount(), 1u);
    spaces->changeSpace("3");
    EXPECT_EQ(registry->signals, (std::vector<std::string>{"spaces-source"}));
    registry.reset(); // it holds the source
    // With the registry gone this is the last reference to the source. Its end releases the
    // subscription token, which takes the handler out of the fake's table.
    source.reset();
    EXPECT_EQ(spaces->subscriptionCount(), 0u);
}

TEST(SpacesSourceStatics, KeysGesturesAndIdentity) {
    EXPECT_EQ(SpacesSource::identityToken("12"), "space:12");
    // Vector equality also fixes the order of the bindings. Both directions along the main axis
    // invoke "activate" and need no modifier.
    EXPECT_EQ(
        SpacesSource::gestureBindings(),
        (std::vector<GestureBinding>{{GestureDirection::mainEnd, ModifierSet{}, "activate"},
                                     {GestureDirection::mainStart, ModifierSet{}, "activate"}}));
    EXPECT_EQ(SpacesSource::spacePreviewLayoutKey, "spaceBracketAroundCurrent");
}

} // namespace
} // namespace vorlane
