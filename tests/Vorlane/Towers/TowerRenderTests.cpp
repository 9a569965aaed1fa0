// The tower's first paint and the pictures that follow: cached pictures at once and placeholders
// filled by deferred captures sized in pixels, icon mode as a list without captures, a render
// overtaken by a reopening, the order by age, the captures that must not reach a cell, and a
// window's cell wearing the icon the user chose for its item.
#include "tests/Vorlane/Towers/TowerCoordinatorTestSupport.h"

#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Resolution/ItemSource.h"
#include "Vorlane/Towers/TowerPictures.h"

#include <gtest/gtest.h>

namespace vorlane::tower_test {
namespace {

class TowerRenderTest : public TowerFixture {
protected:
    bool logged(const std::string& text) const {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const std::string& line) { return line.find(text) != line.npos; });
    }
    std::uint32_t redOfUpdate(std::size_t index) const {
        const auto& image = panel->updates.at(index).second;
        return std::uint32_t(platform::redOf(image.bitmap().pixel(0, 0)));
    }
    test_support::CapturedDebugLog log;
};

TEST_F(TowerRenderTest, TheFirstPaintUsesTheCacheAndPlaceholdersThatDeferredCapturesFill) {
    const SourceItem app = terminalWithWindows(3);
    cache->storeGood(CapturedFrame{20, 15, true},
                     std::make_shared<const platform::CapturedImage>(solidPicture(20, 15, 7, 7, 7)),
                     ItemIdentity{"window:org.term:1"});
    desktop->setCaptureDelay(ms(10));
    pointer = {120, 20};
    openFor(app);
    // Until the deferred captures come back, the panel shows what was at hand.
    ASSERT_EQ(panel->calls.back(), "grid");
    ASSERT_EQ(panel->presented.size(), 3u);
    const TowerChild& cached = panel->presented[0];
    EXPECT_FALSE(cached.deferredContent);
    EXPECT_EQ(cached.image.size(), (platform::Size{20, 15}));
    const TowerChild& placeholder = panel->presented[1];
    EXPECT_TRUE(placeholder.deferredContent);
    EXPECT_FALSE(placeholder.isIconFallback);
    // A screen of 1440 x 900 gives cells of 220 x 137.5 for captures of at most 220 x 150.
    EXPECT_EQ(placeholder.thumbnailSize, (platform::Size{220, 137.5}));
    EXPECT_EQ(placeholder.sourceSize, (platform::Size{800, 600}));
    EXPECT_EQ(placeholder.image.size(), (platform::Size{220, 138}));
    EXPECT_TRUE(panel->updates.empty());

    executor.advanceBy(ms(10));
    ASSERT_EQ(panel->updates.size(), 3u);
    EXPECT_EQ(panel->updates[1].first, "window:org.term:2");
    EXPECT_EQ(redOfUpdate(1), 80u);
    EXPECT_EQ(redOfUpdate(2), 120u);
    // Each capture covers its cell at the screen's backing scale, in pixels.
    ASSERT_EQ(realizer->targets.size(), 3u);
    EXPECT_EQ(realizer->targets[1], (platform::Size{440, 330}));
    EXPECT_TRUE(cache->lastGoodPixels(ItemIdentity{"window:org.term:3"}));
    EXPECT_TRUE(logged("tower first paint: 3 cells (generation 1)"));
}

// The images made of kept pictures are kept for the next openings: each opening shows the
// picture the cache holds now, never one made of an earlier capture of the same window.
TEST_F(TowerRenderTest, EveryOpeningShowsTheWindowsPictureTheCacheHoldsNow) {
    const SourceItem app = terminalWithWindows(1);
    const ItemIdentity window{"window:org.term:1"};
    const auto shownRed = [this] {
        return platform::redOf(panel->presented.at(0).image.bitmap().pixel(0, 0));
    };
    cache->storeGood(CapturedFrame{20, 15, true},
                     std::make_shared<const platform::CapturedImage>(solidPicture(20, 15, 7, 7, 7)),
                     window);
    pointer = {120, 20};
    openFor(app);
    EXPECT_EQ(shownRed(), 7);
    tower->dismissTower();
    executor.runUntilIdle();

    // The first opening captured the window (red 40) and kept that.
    openFor(app);
    EXPECT_EQ(shownRed(), 40);
    tower->dismissTower();
    executor.runUntilIdle();

    cache->storeGood(
        CapturedFrame{20, 15, true},
        std::make_shared<const platform::CapturedImage>(solidPicture(20, 15, 200, 0, 0)), window);
    openFor(app);
    EXPECT_EQ(shownRed(), 200);
}

TEST_F(TowerRenderTest, IconModeShowsAListOfIconsAndCapturesNothing) {
    iconSources->icons["org.term"] = tower_pictures::image(solidPicture(4, 4, 1, 2, 3));
    host->previewKey = "icon";
    const SourceItem app = terminalWithWindows(2);
    openFor(app);
    ASSERT_EQ(panel->calls.back(), "list");
    for (const auto& child : panel->presented) {
        EXPECT_TRUE(child.isIconFallback);
        EXPECT_FALSE(child.deferredContent);
        EXPECT_EQ(child.thumbnailSize, (platform::Size{44, 44}));
        EXPECT_EQ(child.image, iconSources->icons["org.term"]);
        EXPECT_FALSE(child.sourceSize);
    }
    EXPECT_EQ(realizer->realized, 0);
    EXPECT_TRUE(panel->updates.empty());
}

TEST_F(TowerRenderTest, ARenderOvertakenByAReopeningLeavesThePanelAlone) {
    const SourceItem app = terminalWithWindows(2);
    pointer = {120, 20};
    openFor(app);
    const auto calls = panel->calls;
    const auto children = tower->towerChildItems().size();

    tower->renderTowerChildren({windowItem("org.term", 9, "Late")},
                               {ResolvedSlot{"w9", "primary", 0}}, tower->towerOpenGeneration() - 1,
                               HoverTowerGeometry::defaults());
    EXPECT_TRUE(logged("stale tower render discarded: open changed before paint"));
    EXPECT_EQ(panel->calls, calls);
    EXPECT_EQ(tower->towerChildItems().size(), children);
}

// The window number is the desktop's name for a window (an X window id), which need not grow
// with age: ordering by it put younger windows first.
TEST_F(TowerRenderTest, TheOrderByAgeFollowsWhenTheDesktopFirstSawEachWindow) {
    settings->seed(SettingsBag{{{"tower-order", SettingsValue::text("age")}}}, builtin::hoverTower);
    const std::vector<SourceItem> windows{windowItem("org.term", 0x600010, "Oldest"),
                                          windowItem("org.term", 0x200020, "Newest"),
                                          windowItem("org.term", 0x400030, "Middle")};
    host->ages = {{"window:org.term:6291472", 1},
                  {"window:org.term:4194352", 2},
                  {"window:org.term:2097184", 3}};
    const SourceItem app = expandableItem("group:app:org.term", windows, {"app:org.term"});
    host->items[app.identity.token] = app;
    openFor(app);
    EXPECT_EQ(panel->renderedTokens(),
              (std::vector<std::string>{"window:org.term:6291472", "window:org.term:4194352",
                                        "window:org.term:2097184"}));
    EXPECT_TRUE(logged("tower sort: mode=age direction=ascending children=3"));
}

TEST_F(TowerRenderTest, ATransparentCaptureIsRejectedAndTheCellKeepsItsPicture) {
    const SourceItem app = terminalWithWindows(1);
    desktop->setPicture(1, solidPicture(80, 60, 0, 0, 0, 0));
    openFor(app);
    EXPECT_TRUE(logged("preview window:org.term:1: capture returned a placeholder 80x60 rejected"));
    EXPECT_FALSE(logged("stream fallback"));
    EXPECT_TRUE(panel->updates.empty());
    EXPECT_FALSE(cache->lastGoodPixels(ItemIdentity{"window:org.term:1"}));
}

TEST_F(TowerRenderTest, ACaptureThatFinishesAfterAReopeningIsNotShownButKept) {
    const SourceItem app = terminalWithWindows(2);
    desktop->setCaptureDelay(ms(50));
    pointer = {120, 20};
    tower->openTower(app.identity, {{100, 0}, {44, 44}},
                     [this] { return tower->resolveLiveItem(ItemIdentity{"group:app:org.term"}); });
    executor.advanceBy(ms(10));
    ASSERT_EQ(panel->presented.size(), 2u);
    desktop->setCaptureDelay(ms(200));
    tower->openTower(app.identity, {{100, 0}, {44, 44}},
                     [this] { return tower->resolveLiveItem(ItemIdentity{"group:app:org.term"}); });
    executor.advanceBy(ms(60));
    // The first opening's captures are back: kept, not shown.
    EXPECT_TRUE(panel->updates.empty());
    EXPECT_TRUE(cache->lastGoodPixels(ItemIdentity{"window:org.term:2"}));
    executor.advanceBy(ms(200));
    EXPECT_EQ(panel->updates.size(), 2u);
}

TEST_F(TowerRenderTest, WithoutARealizerOrWithoutTheGrantTheIconIsNeverPaintedOverACell) {
    struct Case {
        const char* name;
        std::string key;
        bool granted;
        const char* line;
    };
    for (const Case& c :
         {Case{"no realizer", "mystery", true, "no realizer for key mystery, falling back to icon"},
          Case{"no grant", "cached", false, "tower preflight: window pictures unavailable"}}) {
        SCOPED_TRACE(c.name);
        host->previewKey = c.key;
        grants->screenCapture = c.granted;
        panel->updates.clear();
        const SourceItem app = terminalWithWindows(1);
        openFor(app);
        ASSERT_EQ(panel->presented.size(), 1u);
        EXPECT_TRUE(panel->presented[0].deferredContent);
        EXPECT_TRUE(logged(c.line));
        EXPECT_TRUE(panel->updates.empty());
        tower->dismissTower();
    }
}

// The windows the bar lists, as a source does.
class ListedWindows final : public ItemSource {
public:
    explicit ListedWindows(std::vector<SourceItem> windows) : windows_(std::move(windows)) {}
    std::string id() const override { return "app.test.windows"; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        co_return windows_;
    }

private:
    std::vector<SourceItem> windows_;
};

// The icon the user chose for a window's item is that window's look in its tower cell too: the
// cell shows it in place of the window's picture, and the window is neither captured for the
// cell nor streamed, while the other window's cell shows its picture.
TEST_F(TowerRenderTest, AWindowWhoseItemWearsAChosenIconShowsThatIconInItsCell) {
    std::vector<SourceItem> windows;
    for (int i = 1; i <= 2; ++i) {
        const std::uint32_t number = desktop->addWindow(
            platform::SimulatedWindowDescription{.pid = 10, .title = "Term " + std::to_string(i)});
        desktop->setPicture(number, solidPicture(80, 60, std::uint8_t(40 * i), 0, 0));
        windows.push_back(windowItem("org.term", number, "Term " + std::to_string(i)));
    }
    const SourceItem app = expandableItem("group:app:org.term", windows, {"app:org.term"});
    host->items[app.identity.token] = app;
    const auto listed =
        resolution->sources().registerSource(std::make_shared<ListedWindows>(windows));
    (void)finish(resolution->resolve());
    const ItemIdentity chosenFor = windows[0].identity;
    const ImageRef chosen = ImageRef::systemSymbol("org.example.Chosen");
    const platform::Image chosenIcon = tower_pictures::image(solidPicture(4, 4, 0, 0, 250));
    host->images[chosen] = chosenIcon;
    RenderOverride look;
    look.image = chosen;
    renderOverrides->setRender(look, "app.test.windows", chosenFor, ContextKey{});

    pointer = {120, 20};
    openFor(app);
    ASSERT_EQ(panel->presented.size(), 2u);
    for (const TowerChild& child : panel->presented) {
        SCOPED_TRACE(child.identity.token);
        const auto* attributes = child.render.as<RenderSpec::Composed>();
        ASSERT_NE(attributes, nullptr);
        if (child.identity == chosenFor) {
            EXPECT_EQ(attributes->attributes.image, chosen);
            EXPECT_EQ(child.reshapedImage, chosenIcon);
            EXPECT_TRUE(tower->towerReshapedImageIdentities().contains(child.identity));
        } else {
            EXPECT_EQ(attributes->attributes.image, ImageRef::hostImage(child.identity.token));
            EXPECT_FALSE(child.reshapedImage);
            EXPECT_FALSE(tower->towerReshapedImageIdentities().contains(child.identity));
        }
    }
    // Only the other window was captured for its cell.
    EXPECT_EQ(realizer->realized, 1);
    ASSERT_EQ(panel->updates.size(), 1u);
    EXPECT_EQ(panel->updates[0].first, windows[1].identity.token);
    EXPECT_FALSE(cache->lastGoodPixels(chosenFor));
    listed->dispose();
}

TEST_F(TowerRenderTest, AChildDrawnAsAnIconFallsBackToThatIconBeforeItsApplications) {
    const platform::Image own = tower_pictures::image(solidPicture(3, 3, 9, 9, 9));
    const platform::Image application = tower_pictures::image(solidPicture(3, 3, 1, 1, 1));
    host->images[ImageRef::asset("badge")] = own;
    iconSources->icons["org.term"] = application;
    SourceItem child = windowItem("org.term", 4, "Four");
    EXPECT_EQ(tower->iconFallback(child), application);
    child.render = RenderSpec::icon(ImageRef::asset("badge"));
    EXPECT_EQ(tower->iconFallback(child), own);
    child.traits.clear();
    child.render = RenderSpec::icon(ImageRef::asset("unknown"));
    EXPECT_FALSE(tower->iconFallback(child).isNull());
}

} // namespace
} // namespace vorlane::tower_test
