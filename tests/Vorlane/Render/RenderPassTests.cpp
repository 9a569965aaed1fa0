// The render pass: reuse by identity behind the dirty gate, the signified fingerprint, the
// construction key and measure context, pruning, overlays and the clean pass.
#include "Vorlane/Render/RenderPass.h"

#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Model/ContextKey.h"

#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/ItemViewPlacement.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::iconItem;

SourceItem symbolItem(std::string id, std::string token, TextSet traits = {}) {
    return iconItem(std::move(id), std::move(token), ImageRef::systemSymbol("macwindow"), "Title",
                    std::move(traits));
}

class RenderPassTest : public test_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        source->setItems({symbolItem("a", "window:a:1"), symbolItem("b", "window:b:1"),
                          symbolItem("c", "window:c:1")});
        ASSERT_TRUE(refresh());
        first = coordinator->itemViews();
        ASSERT_EQ(first.size(), 3u);
    }

    bool sameViews() const { return coordinator->itemViews() == first; }
    bool allNew() const {
        const auto& now = coordinator->itemViews();
        for (std::size_t i = 0; i < now.size() && i < first.size(); ++i) {
            if (now[i] == first[i]) {
                return false;
            }
        }
        return now.size() == first.size();
    }

    std::vector<std::shared_ptr<BoxItemView>> first;
};

TEST_F(RenderPassTest, ASecondPassWithNothingChangedTouchesNoViewAndRunsNoTail) {
    const auto chromeCalls = chrome->appliedDurations.size();
    const auto measured = measure->count();
    const auto focusClears = focus->clears;
    ASSERT_TRUE(refresh());
    EXPECT_TRUE(sameViews());
    EXPECT_EQ(chrome->appliedDurations.size(), chromeCalls);
    EXPECT_EQ(focus->clears, focusClears);
    // Nothing was measured again.
    EXPECT_EQ(measure->count(), measured);
    // And the gate still answers clean for the same signature.
    auto gate = coordinator->viewSet().dirtyGate();
    ASSERT_TRUE(gate.lastSignature);
    EXPECT_FALSE(gate.isDirty(*gate.lastSignature));
}

TEST_F(RenderPassTest, ACleanPassDuringADragStillSettlesChromesAndPlaces) {
    drag->renderState = true;
    chrome->answersNewFrame = true;
    const auto chromeCalls = chrome->appliedDurations.size();
    // Nothing placed before the pass: placing without a layout forgets the frames.
    ItemViewPlacement::placeItemViews(*coordinator, std::nullopt,
                                      *coordinator->viewSet().contentContainer(), 0);
    ASSERT_TRUE(coordinator->placement().basePlacedFrames().empty());
    ASSERT_TRUE(refresh());
    EXPECT_TRUE(sameViews());
    EXPECT_EQ(chrome->appliedDurations.size(), chromeCalls + 1);
    EXPECT_EQ(chrome->appliedDurations.back(), 0.18);
    EXPECT_EQ(coordinator->placement().basePlacedFrames().size(), 3u);
    EXPECT_EQ(drag->overlapHovers, 1);
}

TEST_F(RenderPassTest, AStateTraitAloneMakesThePassDirtyAndReusesTheViews) {
    // Kept in place, so the item does not move to the end of its section.
    setChromeSetting("fullscreen-placement", "inPlace");
    ASSERT_TRUE(refresh());
    source->setItems({symbolItem("a", "window:a:1", TextSet{"signify:minimized"}),
                      symbolItem("b", "window:b:1"), symbolItem("c", "window:c:1")});
    const auto chromeCalls = chrome->appliedDurations.size();
    ASSERT_TRUE(refresh());
    EXPECT_TRUE(sameViews());
    EXPECT_EQ(chrome->appliedDurations.size(), chromeCalls + 1);
    EXPECT_EQ(coordinator->viewSet().signifiedFingerprint(),
              std::vector<std::string>{"a:minimized"});
}

TEST_F(RenderPassTest, TheFingerprintListsStateKeysSortedPerItemAndItemsSorted) {
    const std::vector<SourceItem> items{
        symbolItem("z", "window:z:1", TextSet{"signify:minimized", "signify:fullscreen"}),
        symbolItem("b", "window:b:1"), symbolItem("a", "window:a:1", TextSet{"signify:hidden"})};
    EXPECT_EQ(RenderPass::signifiedFingerprint(items),
              (std::vector<std::string>{"a:hidden", "z:fullscreen,minimized"}));
}

TEST_F(RenderPassTest, ChangingWhatViewsAreBuiltWithReplacesEveryView) {
    int round = 0;
    const auto cases = std::vector<std::function<void()>>{
        [&] { setChromeSetting("badge-size", "large"); },
        [&] { setChromeSetting("hover-effect", "wash-only"); },
        [&] { chromeStrategy->config.itemCornerRoundness = 0.8; },
        [&] { chromeStrategy->config.itemSize = 48; },
        // The grouping changes the items too; the flag alone decides that no view is reused.
        [&] {
            barHost->grouped = true;
            source->setItems({symbolItem("a", "window:a:1"), symbolItem("b", "window:b:1"),
                              iconItem("c", "window:c:1", ImageRef::systemSymbol("app.dashed"))});
        },
    };
    for (const auto& change : cases) {
        change();
        ASSERT_TRUE(refresh());
        EXPECT_TRUE(allNew()) << "change " << round;
        for (const auto& old : first) {
            EXPECT_EQ(old->superview(), nullptr) << "change " << round;
        }
        first = coordinator->itemViews();
        ++round;
    }
}

TEST_F(RenderPassTest, TheOrientationEmptiesTheExtentTrackersButABadgeColourDoesNot) {
    ASSERT_FALSE(coordinator->viewSet().extentTrackers().empty());
    auto bag = settings->bag("app.test.badges");
    bag.values["badge-color.count"] = SettingsValue::text("1.0,0.0,0.0,1.0");
    settings->seed(bag, "app.test.badges");
    ASSERT_TRUE(refresh());
    EXPECT_TRUE(sameViews());
    const auto trackers = coordinator->viewSet().extentTrackers().size();
    EXPECT_EQ(trackers, 3u);
    const auto contextBefore = coordinator->viewSet().measureContext();
    barHost->dockEdge = {Orientation::vertical, CrossSide::end};
    ASSERT_TRUE(refresh());
    ASSERT_TRUE(coordinator->viewSet().measureContext());
    EXPECT_EQ(coordinator->viewSet().measureContext()->axis, Axis::column);
    EXPECT_NE(coordinator->viewSet().measureContext(), contextBefore);
    // Measured afresh along the new axis: every tracker was dropped, then refilled.
    for (const auto& [identity, tracker] : coordinator->viewSet().extentTrackers()) {
        EXPECT_EQ(tracker.lastBox->direction, Axis::column) << identity.token;
    }
}

TEST_F(RenderPassTest, AnItemThatDrawsNothingLeavesTheBarAndTheSourceItems) {
    SourceItem blank = iconItem("b", "window:b:1", ImageRef::file("deadbeef"));
    source->setItems({symbolItem("a", "window:a:1"), blank, symbolItem("c", "window:c:1")});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(viewTokens(), (std::vector<std::string>{"window:a:1", "window:c:1"}));
    EXPECT_EQ(first[1]->superview(), nullptr);
    ASSERT_EQ(coordinator->itemViewSourceItems().size(), 2u);
    EXPECT_EQ(coordinator->itemViewSourceItems()[1].id, "c");
    EXPECT_EQ(coordinator->itemViews()[0], first[0]);
    // Pruned from every identity-keyed cache.
    EXPECT_FALSE(coordinator->viewSet().extentTrackers().contains(ItemIdentity{"window:b:1"}));
}

TEST_F(RenderPassTest, AfterADirtyPassTheDragOverlayIsOnTopAndTheFocusStartsOver) {
    const auto clears = focus->clears;
    source->setItems({symbolItem("a", "window:a:1"), symbolItem("d", "window:d:1")});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(substrate->container->subviews().back(), dragDestination);
    EXPECT_EQ(dragDestination->frame(), substrate->container->bounds());
    EXPECT_EQ(dragDestination->autoresizingMask(),
              unsigned(platform::kViewWidthSizable | platform::kViewHeightSizable));
    EXPECT_EQ(focus->clears, clears + 1);
    // Reused views keep theirs, the new one is made, and the stale ones left.
    EXPECT_EQ(coordinator->itemViews()[0], first[0]);
    EXPECT_EQ(first[1]->superview(), nullptr);
    EXPECT_EQ(first[2]->superview(), nullptr);
}

TEST_F(RenderPassTest, TheAutoHideTrackerGoesOnTopOfTheContentViewOnlyWhileAutoHiding) {
    source->setItems({symbolItem("a", "window:a:1")});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(chrome->tracker->superview(), nullptr);
    chrome->autoHide = true;
    source->setItems({symbolItem("a", "window:a:1"), symbolItem("e", "window:e:1")});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(substrate->content->subviews().back(), chrome->tracker);
}

TEST_F(RenderPassTest, WithoutAnItemContainerThePassTouchesNothing) {
    substrate->hasContainer = false;
    source->setItems({symbolItem("a", "window:a:1", TextSet{"signify:minimized"})});
    const auto gate = coordinator->viewSet().dirtyGate().lastSignature;
    ASSERT_TRUE(refresh());
    EXPECT_TRUE(coordinator->viewSet().signifiedFingerprint().empty());
    EXPECT_EQ(coordinator->viewSet().dirtyGate().lastSignature, gate);
    EXPECT_TRUE(sameViews());
}

TEST_F(RenderPassTest, ViewsAreCentredAcrossTheBarInOneLineWithTheirGaps) {
    const auto& views = coordinator->itemViews();
    // Each item is a 36-point slot; the bar is 44 thick (36 and two cross pads of 4).
    const double gap = 36 * 2.0 / 9.0;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const platform::Rect frame = views[i]->frame();
        EXPECT_EQ(frame.size, (platform::Size{36, 36}));
        EXPECT_EQ(frame.origin.y, 4);
        if (i > 0) {
            EXPECT_NEAR(frame.minX() - views[i - 1]->frame().maxX(), gap, 1e-9);
        }
        EXPECT_FALSE(views[i]->isHidden());
    }
    // Centred along the 1440-point screen.
    const double run = 3 * 36 + 2 * gap;
    EXPECT_NEAR(views[0]->frame().minX(), (1440 - run) / 2, 1e-9);
}

TEST_F(RenderPassTest, AnOverflowingBarIsCondensedToTheAvailableLength) {
    std::vector<SourceItem> many;
    for (int i = 0; i < 60; ++i) {
        many.push_back(symbolItem("i" + std::to_string(i), "window:i:" + std::to_string(i)));
    }
    source->setItems(many);
    ASSERT_TRUE(refresh());
    const auto& layout = *coordinator->settled().layout();
    const double available = 1440 - 2 * 10;
    const double natural = 60 * 36 + 59 * 8;
    const double scale = available / natural;
    EXPECT_NEAR(layout.placementMains[0], 36 * scale, 1e-9);
    EXPECT_NEAR(layout.walkGap, 8 * scale, 1e-9);
    EXPECT_NEAR(layout.contentExtent, available + 20, 1e-6);
    EXPECT_NEAR(*coordinator->sizingOutcome().settledIconSide(), 36 * scale, 1e-9);
    // The views draw their images at the condensed side.
    const auto& box = coordinator->itemViews()[0]->resolvedBox()->box;
    const auto* image = box.children[0].content.as<Leaf>()->as<Leaf::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->size);
    EXPECT_NEAR(*image->size, 36 * scale, 1e-9);
}

SourceItem labelItem(std::string id, std::string token, const std::string& text) {
    SourceItem item = symbolItem(std::move(id), std::move(token));
    FlexBox box;
    box.direction = Axis::row;
    box.children.push_back(FlexChild{0, FlexContent::leaf(Leaf::label(text))});
    item.render = RenderSpec::box(std::move(box));
    return item;
}

// One item's label changes a pass, back and forth and to a box it showed before: each pass sizes
// and places that item at the label it shows now and its neighbours beside it, never at a size
// kept from an earlier pass.
TEST_F(RenderPassTest, EachPassPlacesTheChangedItemAtItsCurrentSizeAndItsNeighboursBesideIt) {
    const double gap = 36 * 2.0 / 9.0;
    for (const std::string text : {"abc", "abcdefgh", "a", "abc", "abcdefgh"}) {
        SCOPED_TRACE(text);
        source->setItems({labelItem("a", "window:a:1", "ab"), labelItem("b", "window:b:1", text),
                          labelItem("c", "window:c:1", "cd")});
        ASSERT_TRUE(refresh());
        const auto& views = coordinator->itemViews();
        ASSERT_EQ(views.size(), 3u);
        // Ten points a character, 14 high.
        EXPECT_EQ(views[0]->frame().size, (platform::Size{20, 14}));
        EXPECT_EQ(views[1]->frame().size, (platform::Size{10.0 * double(text.size()), 14}));
        EXPECT_EQ(views[2]->frame().size, (platform::Size{20, 14}));
        EXPECT_NEAR(views[1]->frame().minX() - views[0]->frame().maxX(), gap, 1e-9);
        EXPECT_NEAR(views[2]->frame().minX() - views[1]->frame().maxX(), gap, 1e-9);
        const auto& placed = coordinator->placement().basePlacedFrames();
        EXPECT_EQ(placed.at(ItemIdentity{"window:b:1"}), views[1]->frame());
        EXPECT_EQ(coordinator->placement().shownFrames(), placed);
    }
}

// A glide between passes moves where a view shows; the next dirty pass, which places every view
// where the last one did, shows each at its placed frame again.
TEST_F(RenderPassTest, ADirtyPassAfterAGlideShowsEveryViewAtItsPlacedFrame) {
    const auto placed = coordinator->placement().basePlacedFrames();
    ASSERT_EQ(placed.size(), 3u);
    const ItemIdentity b{"window:b:1"};
    platform::Rect moved = placed.at(b);
    moved.origin.x += 50;
    coordinator->glideTopLevelItems({{b, moved}}, 0);
    ASSERT_NE(coordinator->placement().shownFrames(), placed);

    // Another look of the same size: the pass is dirty and nothing moves.
    auto items = coordinator->itemViewSourceItems();
    items[0].render = RenderSpec::icon(ImageRef::systemSymbol("folder"), "Title");
    source->setItems(items);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(coordinator->placement().basePlacedFrames(), placed);
    EXPECT_EQ(coordinator->placement().shownFrames(), placed);
    EXPECT_EQ(coordinator->itemViews()[1]->frame(), placed.at(b));
}

// After each of these a crowded bar's dirty pass leaves every view drawing its own item's symbol
// at the side the bar settles at: a view that was condensed before is not taken as current when
// another step gave it a box since, when its item's look changed, or when the side moved.
TEST_F(RenderPassTest, ACrowdedBarsViewsDrawTheirItemsCurrentLookAtTheSettledSide) {
    struct Case {
        const char* name;
        std::function<void(std::vector<SourceItem>&)> change;
    };
    const auto restingBox = [this](const std::string& token) {
        const auto& items = coordinator->itemViewSourceItems();
        const auto item = std::find_if(items.begin(), items.end(), [&](const SourceItem& each) {
            return each.identity.token == token;
        });
        EXPECT_NE(item, items.end());
        return ItemViewBuilder::lowerItem(*coordinator, *item, false, std::nullopt,
                                          BadgeCornerSurvival::all());
    };
    const Case cases[] = {
        {"a view given its resting box by another step",
         [&](std::vector<SourceItem>& items) {
             for (const auto& view : coordinator->itemViews()) {
                 if (view->identity().token == "window:i:7") {
                     const auto box = restingBox("window:i:7");
                     ASSERT_TRUE(box);
                     view->applyResolvedBox(*box);
                 }
             }
             // Another item's look changes, so the pass is dirty.
             items[0].render = RenderSpec::icon(ImageRef::systemSymbol("folder"), "Title");
         }},
        {"the item's look changed",
         [](std::vector<SourceItem>& items) {
             items[7].render = RenderSpec::icon(ImageRef::systemSymbol("folder"), "Title");
         }},
        {"one item more settles the bar smaller",
         [](std::vector<SourceItem>& items) { items.push_back(symbolItem("i60", "window:i:60")); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<SourceItem> items;
        for (int i = 0; i < 60; ++i) {
            items.push_back(symbolItem("i" + std::to_string(i), "window:i:" + std::to_string(i)));
        }
        source->setItems(items);
        ASSERT_TRUE(refresh());
        const auto before = coordinator->sizingOutcome().settledIconSide();
        ASSERT_TRUE(before);
        ASSERT_LT(*before, 36);

        each.change(items);
        source->setItems(items);
        ASSERT_TRUE(refresh());

        const auto side = coordinator->sizingOutcome().settledIconSide();
        ASSERT_TRUE(side);
        ASSERT_LT(*side, 36);
        std::map<std::string, ImageRef> drawn;
        for (const auto& item : items) {
            drawn.emplace(item.identity.token, item.render.as<RenderSpec::Icon>()->image);
        }
        ASSERT_EQ(coordinator->itemViews().size(), items.size());
        for (const auto& view : coordinator->itemViews()) {
            SCOPED_TRACE(view->identity().token);
            ASSERT_TRUE(view->resolvedBox());
            const auto& box = view->resolvedBox()->box;
            ASSERT_FALSE(box.children.empty());
            const auto* leaf = box.children[0].content.as<Leaf>();
            const auto* image = leaf ? leaf->as<Leaf::Image>() : nullptr;
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->image, drawn.at(view->identity().token));
            ASSERT_TRUE(image->size);
            EXPECT_NEAR(*image->size, *side, 1e-9);
        }
    }
}

// A crowded bar whose views every pass found drawn at the settled side: one of them given its
// resting box by another step in between is drawn at the side again by the next dirty pass, not
// taken as still condensed.
TEST_F(RenderPassTest, AViewGivenItsRestingBoxAfterPassesFoundItCondensedIsCondensedAgain) {
    std::vector<SourceItem> items;
    for (int i = 0; i < 60; ++i) {
        items.push_back(symbolItem("i" + std::to_string(i), "window:i:" + std::to_string(i)));
    }
    source->setItems(items);
    ASSERT_TRUE(refresh());
    // Two more dirty passes, each with another look for the first item: every view shows the
    // settled side already.
    for (const char* symbol : {"folder", "macwindow"}) {
        items[0].render = RenderSpec::icon(ImageRef::systemSymbol(symbol), "Title");
        source->setItems(items);
        ASSERT_TRUE(refresh());
    }
    const auto side = coordinator->sizingOutcome().settledIconSide();
    ASSERT_TRUE(side);
    ASSERT_LT(*side, 36);
    const auto view = coordinator->itemViews()[7];
    ASSERT_EQ(view->identity().token, "window:i:7");
    const auto resting =
        ItemViewBuilder::lowerItem(*coordinator, coordinator->itemViewSourceItems()[7], false,
                                   std::nullopt, BadgeCornerSurvival::all());
    ASSERT_TRUE(resting);
    view->applyResolvedBox(*resting);

    items[1].render = RenderSpec::icon(ImageRef::systemSymbol("folder"), "Title");
    source->setItems(items);
    ASSERT_TRUE(refresh());
    ASSERT_EQ(coordinator->sizingOutcome().settledIconSide(), side);
    const auto* leaf = view->resolvedBox()->box.children[0].content.as<Leaf>();
    const auto* image = leaf ? leaf->as<Leaf::Image>() : nullptr;
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->size);
    EXPECT_NEAR(*image->size, *side, 1e-9);
}

// Gives every item the image it holds while `image` is set, as a decoration that changes its
// look without the item changing.
class ImageDecoration final : public ItemDecoration {
public:
    std::string id() const override { return "ext.image"; }
    ItemFilter filter() const override { return ItemFilter{}; }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        RenderAttributes result = attributes;
        if (image) {
            result.image = *image;
        }
        return result;
    }
    std::optional<ImageRef> image;
};

class KeptLoweringTest : public RenderPassTest {
protected:
    void SetUp() override {
        RenderPassTest::SetUp();
        tokens.push_back(host->decorations().registerDecoration(decoration));
        tokens.push_back(badgeKinds().registerKind(kind("count")));
        RenderAttributes attributes;
        attributes.image = ImageRef::systemSymbol("macwindow");
        attributes.label = "Title";
        for (const char* each : {"count", "mail"}) {
            attributes.badges.emplace_back(BadgeCorner{}, false, each,
                                           CodableBadge::Value::text("3"), BadgeLookDeclaration{});
        }
        SourceItem badged = symbolItem("a", "window:a:1");
        badged.render = RenderSpec::composed(attributes);
        source->setItems({badged, symbolItem("b", "window:b:1"), symbolItem("c", "window:c:1")});
        ASSERT_TRUE(refresh());
    }

    BadgeKindUnionRegistry& badgeKinds() { return *coordinator->dependencies().badgeKinds; }

    static BadgeKindDescriptor kind(const std::string& name) {
        BadgeKindDescriptor descriptor;
        descriptor.kind = name;
        descriptor.extensionID = "app.test";
        descriptor.label = name;
        descriptor.defaultTint = CodableColor{1, 0, 0, 1};
        return descriptor;
    }

    void setBadgeSetting(const std::string& key, std::string value) {
        auto bag = settings->bag("app.test");
        bag.values[key] = SettingsValue::text(std::move(value));
        settings->seed(bag, "app.test");
    }

    const ResolvedBox& shown(const std::string& token) const {
        for (const auto& view : coordinator->itemViews()) {
            if (view->identity().token == token) {
                return *view->resolvedBox();
            }
        }
        ADD_FAILURE() << "no view of " << token;
        static const ResolvedBox none;
        return none;
    }

    std::shared_ptr<ImageDecoration> decoration = std::make_shared<ImageDecoration>();
};

TEST_F(KeptLoweringTest, APassWhereOneItemChangedLowersThatItemAlone) {
    EXPECT_EQ(coordinator->viewSet().loweredItems().loweredAfresh(), 3u);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(coordinator->viewSet().loweredItems().loweredAfresh(), 0u);
    source->setItems({coordinator->itemViewSourceItems()[0],
                      iconItem("b", "window:b:1", ImageRef::systemSymbol("folder"), "Title"),
                      symbolItem("c", "window:c:1")});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(coordinator->viewSet().loweredItems().loweredAfresh(), 1u);
    const auto* image = shown("window:b:1").box.children[0].content.as<Leaf>()->as<Leaf::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image, ImageRef::systemSymbol("folder"));
}

// The items trade places and a new one comes first, so no item stands where it stood: each is
// still drawn with its own look from the box kept for it, on the view it had.
TEST_F(KeptLoweringTest, ItemsThatChangePlacesKeepTheirBoxesAndTheirViews) {
    const auto viewOf = [this](const std::string& token) {
        for (const auto& view : coordinator->itemViews()) {
            if (view->identity().token == token) {
                return view;
            }
        }
        return std::shared_ptr<BoxItemView>();
    };
    const auto before =
        std::map<std::string, std::shared_ptr<BoxItemView>>{{"window:a:1", viewOf("window:a:1")},
                                                            {"window:b:1", viewOf("window:b:1")},
                                                            {"window:c:1", viewOf("window:c:1")}};
    const SourceItem a = coordinator->itemViewSourceItems()[0];
    const SourceItem b = iconItem("b", "window:b:1", ImageRef::systemSymbol("folder"), "Title");
    const SourceItem c = coordinator->itemViewSourceItems()[2];
    source->setItems({a, b, c});
    ASSERT_TRUE(refresh());
    ASSERT_EQ(coordinator->viewSet().loweredItems().loweredAfresh(), 1u);
    const auto imageOf = [this](const std::string& token) {
        const auto* leaf = shown(token).box.children[0].content.as<Leaf>();
        const auto* image = leaf ? leaf->as<Leaf::Image>() : nullptr;
        return image ? std::optional(image->image) : std::nullopt;
    };
    struct Case {
        const char* name;
        std::vector<SourceItem> items;
        std::size_t loweredAfresh;
    };
    const std::vector<Case> cases{
        {"they trade places", {c, b, a}, 0},
        {"a new item comes first",
         {iconItem("d", "window:d:1", ImageRef::systemSymbol("folder")), b, a, c},
         1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        source->setItems(each.items);
        ASSERT_TRUE(refresh());
        EXPECT_EQ(coordinator->viewSet().loweredItems().loweredAfresh(), each.loweredAfresh);
        EXPECT_EQ(imageOf("window:a:1"), ImageRef::systemSymbol("macwindow"));
        EXPECT_EQ(imageOf("window:b:1"), ImageRef::systemSymbol("folder"));
        EXPECT_EQ(imageOf("window:c:1"), ImageRef::systemSymbol("macwindow"));
        EXPECT_EQ(shown("window:a:1").decoration.badges.size(), 2u);
        EXPECT_TRUE(shown("window:c:1").decoration.badges.empty());
        for (const auto& [token, view] : before) {
            EXPECT_EQ(viewOf(token), view) << token;
        }
    }
    std::vector<std::string> order;
    for (const auto& item : coordinator->itemViewSourceItems()) {
        order.push_back(item.identity.token);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"window:d:1", "window:b:1", "window:a:1", "window:c:1"}));
}

// An item that takes a member strip's trait is laid out with its members from then on, which the
// stages answer from their own state: it is lowered on every pass, never kept.
TEST_F(KeptLoweringTest, AnItemThatBecomesAMemberStripIsLoweredOnEveryPass) {
    const SourceItem a = coordinator->itemViewSourceItems()[0];
    const SourceItem c = coordinator->itemViewSourceItems()[2];
    source->setItems({a, symbolItem("b", "window:b:1", TextSet{"group-flavour:memberStrip"}), c});
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(refresh());
        EXPECT_EQ(coordinator->viewSet().loweredItems().loweredAfresh(), 1u);
    }
    // And kept again once it is a plain item.
    source->setItems({a, symbolItem("b", "window:b:1"), c});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(coordinator->viewSet().loweredItems().loweredAfresh(), 1u);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(coordinator->viewSet().loweredItems().loweredAfresh(), 0u);
}

// The user's look for an item is kept per source: an unchanged item that another source now
// gives takes the look the user gave it there.
TEST_F(KeptLoweringTest, AnItemThatMovesToAnotherSourceTakesTheLookTheUserGaveItThere) {
    using Source = decltype(source)::element_type;
    const auto other = std::make_shared<Source>("app.test.other", false);
    tokens.push_back(host->sources().registerSource(other));
    RenderOverride look;
    look.image = ImageRef::systemSymbol("folder");
    renderOverrides->setRender(look, "app.test.other", ItemIdentity{"window:a:1"}, ContextKey{});
    ASSERT_TRUE(refresh());
    const auto imageOfA = [this] {
        const auto* leaf = shown("window:a:1").box.children[0].content.as<Leaf>();
        const auto* image = leaf ? leaf->as<Leaf::Image>() : nullptr;
        return image ? std::optional(image->image) : std::nullopt;
    };
    ASSERT_EQ(imageOfA(), ImageRef::systemSymbol("macwindow"));
    const std::vector<SourceItem> items = coordinator->itemViewSourceItems();
    source->setItems({items[1], items[2]});
    other->setItems({items[0]});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(imageOfA(), ImageRef::systemSymbol("folder"));
    // And back.
    other->setItems({});
    source->setItems(items);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(imageOfA(), ImageRef::systemSymbol("macwindow"));
}

// An item whose look goes back and forth, one change a pass, as a live item's look does: each
// pass lowers that item alone and draws the look it has now, never the box the pass before kept
// (a kept box changed where it lies would read as the box the last pass drew, and the pass as
// clean).
TEST_F(KeptLoweringTest, AnItemWhoseLookGoesBackAndForthIsDrawnAsItIsOnEveryPass) {
    const auto folder = ImageRef::systemSymbol("folder");
    const auto window = ImageRef::systemSymbol("macwindow");
    const SourceItem a = coordinator->itemViewSourceItems()[0];
    const SourceItem c = coordinator->itemViewSourceItems()[2];
    for (const auto& image : {folder, window, folder, window}) {
        SCOPED_TRACE(image == folder ? "folder" : "window");
        source->setItems({a, iconItem("b", "window:b:1", image, "Title"), c});
        ASSERT_TRUE(refresh());
        EXPECT_EQ(coordinator->viewSet().loweredItems().loweredAfresh(), 1u);
        const auto* leaf = shown("window:b:1").box.children[0].content.as<Leaf>();
        const auto* drawn = leaf ? leaf->as<Leaf::Image>() : nullptr;
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->image, image);
    }
    // And a pass with nothing changed after them lowers nothing and stays clean.
    const auto views = coordinator->itemViews();
    ASSERT_TRUE(refresh());
    EXPECT_EQ(coordinator->viewSet().loweredItems().loweredAfresh(), 0u);
    EXPECT_EQ(coordinator->itemViews(), views);
}

// What an item is lowered from besides the item itself changes after a pass drew it: the next
// pass draws what the item lowers to now, never the box kept from before.
TEST_F(KeptLoweringTest, ALookInputChangedBesideTheItemsIsDrawnOnTheNextPass) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::size_t badges;
        ImageRef image;
    };
    const auto folder = ImageRef::systemSymbol("folder");
    const auto window = ImageRef::systemSymbol("macwindow");
    const std::vector<Case> cases{
        {"both badges are drawn", [] {}, 2, window},
        {"the user hides the kind", [&] { setBadgeSetting("badge-visible.count", "false"); }, 1,
         window},
        {"the user shows it again", [&] { setBadgeSetting("badge-visible.count", "true"); }, 2,
         window},
        // A kind no extension registers is drawn whatever its settings say.
        {"the user hides an unregistered kind",
         [&] { setBadgeSetting("badge-visible.mail", "false"); }, 2, window},
        {"that kind is registered",
         [&] { tokens.push_back(badgeKinds().registerKind(kind("mail"))); }, 1, window},
        {"the user gives the item a look",
         [&] {
             RenderOverride look;
             look.image = folder;
             renderOverrides->setRender(look, "app.test.source", ItemIdentity{"window:a:1"},
                                        ContextKey{});
         },
         1, folder},
        {"the user takes the look away",
         [&] {
             renderOverrides->removeRender("app.test.source", ItemIdentity{"window:a:1"},
                                           ContextKey{});
         },
         1, window},
        {"a decoration changes the item's image", [&] { decoration->image = folder; }, 1, folder},
        {"the chrome shows labels", [&] { chromeStrategy->config.showsItemLabels = true; }, 1,
         folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ASSERT_TRUE(refresh());
        const ResolvedBox& box = shown("window:a:1");
        EXPECT_EQ(box.decoration.badges.size(), c.badges);
        const auto* leaf =
            box.box.children.empty() ? nullptr : box.box.children[0].content.as<Leaf>();
        const auto* image = leaf ? leaf->as<Leaf::Image>() : nullptr;
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->image, c.image);
        // And the box is the one the item lowers to now.
        const auto fresh =
            ItemViewBuilder::lowerItem(*coordinator, coordinator->itemViewSourceItems()[0], false,
                                       std::nullopt, BadgeCornerSurvival::all());
        ASSERT_TRUE(fresh);
        EXPECT_EQ(box, *fresh);
    }
}

} // namespace
} // namespace vorlane
