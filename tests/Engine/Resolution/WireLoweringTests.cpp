// Lowering looks and items to their wire forms: what crosses unchanged, the refusal of live
// views at any depth of a flex tree, and the way back to a RenderSpec.
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/WireLowering.h"
#include "tests/Engine/Layout/FlexTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace vorlane {
namespace {

using test_support::leafChild;

FlexChild growingBoxChild(FlexBox box) {
    return FlexChild{1, FlexContent::box(std::move(box))};
}

FlexBox boxOf(std::vector<FlexChild> children) {
    FlexBox box;
    box.children = std::move(children);
    return box;
}

Leaf clockView() {
    RenderAttributes fallback;
    fallback.label = "12:00";
    return Leaf::liveView("clock", fallback);
}

// `inner` wrapped in `levels` further boxes, each with a label before it.
FlexBox wrapped(FlexBox inner, int levels) {
    for (int i = 0; i < levels; ++i) {
        inner =
            boxOf({leafChild(Leaf::label("level " + std::to_string(i))), growingBoxChild(inner)});
    }
    return inner;
}

// Image and label leaves at every level of three nested boxes.
FlexBox staticTree() {
    FlexBox deepest = boxOf({leafChild(Leaf::image(ImageRef::asset("dot"), 8))});
    FlexBox middle =
        boxOf({leafChild(Leaf::label("mid")), growingBoxChild(deepest), growingBoxChild({})});
    FlexBox top =
        boxOf({growingBoxChild(middle), leafChild(Leaf::image(ImageRef::systemSymbol("x")))});
    top.gap = 2;
    return top;
}

RenderAttributes badgedAndBordered() {
    RenderAttributes a;
    a.image = ImageRef::systemSymbol("tray");
    a.label = "Inbox";
    a.labelRotation = 45;
    a.hoverFill = CodableColor{0.5, 0.5, 0.5, 0.25};
    a.foreground = CodableColor{0, 0, 0, 1};
    a.badges = {CodableBadge({BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::end}, false,
                             "unread", CodableBadge::Value::text("12"), BadgeLookDeclaration()),
                CodableBadge({}, true, "", CodableBadge::Value::picture(ImageRef::asset("p")),
                             BadgeLookDeclaration())};
    a.tint = CodableColor{1, 0, 0, 1};
    a.opacity = 0.75;
    a.dim = true;
    a.border = CodableBorder{CodableColor{0, 0, 1, 1}, 1.5};
    return a;
}

bool refused(const std::function<void()>& lower) {
    try {
        lower();
    } catch (const WireLoweringError& error) {
        EXPECT_EQ(error, WireLoweringError::liveViewCannotCross());
        return true;
    }
    return false;
}

TEST(WireLowering, LooksThatCanCrossDoSoUnchanged) {
    const std::pair<RenderSpec, WireRenderSpec> cases[] = {
        {RenderSpec::icon(ImageRef::asset("a")), WireRenderSpec::icon(ImageRef::asset("a"))},
        {RenderSpec::icon(ImageRef::hostImage("t"), "Title"),
         WireRenderSpec::icon(ImageRef::hostImage("t"), "Title")},
        {RenderSpec::composed(badgedAndBordered()), WireRenderSpec::composed(badgedAndBordered())},
        {RenderSpec::box(staticTree()), WireRenderSpec::box(staticTree())},
        {RenderSpec::box(FlexBox{}), WireRenderSpec::box(FlexBox{})},
    };
    for (const auto& [look, expected] : cases) {
        const WireRenderSpec lowered = loweredToWire(look);
        EXPECT_EQ(lowered, expected);
        EXPECT_EQ(toRenderSpec(lowered), look) << "the way back gives the look it came from";
    }
    // An absent title stays absent rather than becoming the empty one.
    const auto lowered = loweredToWire(RenderSpec::icon(ImageRef::asset("a")));
    EXPECT_FALSE(lowered.as<WireRenderSpec::Icon>()->title.has_value());
    // Every attribute crosses, badges and border included.
    const auto composed = loweredToWire(RenderSpec::composed(badgedAndBordered()));
    EXPECT_EQ(composed.as<WireRenderSpec::Composed>()->attributes.badges.size(), 2u);
    EXPECT_EQ(composed.as<WireRenderSpec::Composed>()->attributes.border,
              badgedAndBordered().border);
}

TEST(WireLowering, LiveViewsAreRefusedWhereverTheyAre) {
    const std::pair<const char*, RenderSpec> cases[] = {
        // The fallback attributes are not sent in its place.
        {"a live-view look", RenderSpec::liveView("clock", badgedAndBordered())},
        {"the only child", RenderSpec::box(boxOf({leafChild(clockView())}))},
        {"after static leaves",
         RenderSpec::box(boxOf(
             {leafChild(Leaf::label("a")), leafChild(Leaf::label("b")), leafChild(clockView())}))},
        {"three boxes deep",
         RenderSpec::box(wrapped(boxOf({leafChild(Leaf::label("x")), leafChild(clockView())}), 2))},
        {"after a static nested box",
         RenderSpec::box(boxOf(
             {growingBoxChild(staticTree()), growingBoxChild(boxOf({leafChild(clockView())}))}))},
        {"hundreds of boxes deep", RenderSpec::box(wrapped(boxOf({leafChild(clockView())}), 600))},
    };
    for (const auto& [name, look] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(refused([&look] { (void)loweredToWire(look); }));
    }
}

TEST(WireLowering, TheSearchFindsOnlyLiveViewLeaves) {
    const std::pair<const char*, FlexBox> withoutLiveView[] = {
        {"no children", FlexBox{}},
        {"static leaves and boxes", staticTree()},
        {"empty boxes deep down", wrapped(FlexBox{}, 40)},
    };
    for (const auto& [name, box] : withoutLiveView) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(holdsLiveView(box));
        EXPECT_EQ(loweredToWire(RenderSpec::box(box)), WireRenderSpec::box(box));
    }
    // The last leaf of the last branch is reached too.
    FlexBox lastBranch = staticTree();
    FlexBox tail =
        boxOf({leafChild(Leaf::label("t")), growingBoxChild(boxOf({leafChild(clockView())}))});
    lastBranch.children.push_back(growingBoxChild(tail));
    EXPECT_TRUE(holdsLiveView(lastBranch));
    EXPECT_TRUE(holdsLiveView(wrapped(boxOf({leafChild(clockView())}), 3)));
}

platform::Task<NoResult> noteActivation(std::shared_ptr<int> runs, NoArgs) {
    ++*runs;
    co_return NoResult{};
}

TEST(WireLowering, ItemsCrossWithTheirKeysButNotTheirHandlers) {
    auto runs = std::make_shared<int>(0);

    SourceItem item{"mail",
                    ItemIdentity{"app:com.example.mail"},
                    Placement{"primary", ItemPlacement::index(2)},
                    RenderSpec::box(staticTree()),
                    CapabilitySet(),
                    TextSet{"app:com.example.mail", "windowcount:3"}};
    const bool vended = item.capabilities.vend<NoArgs, NoResult>(
        std::string(CapabilityKeys::activate),
        [runs](NoArgs a) { return noteActivation(runs, a); });
    ASSERT_TRUE(vended);
    ASSERT_TRUE(item.capabilities.vendRaw(
        "com.example.mail.compose",
        [](CapabilityBytes) -> platform::Task<CapabilityBytes> { co_return CapabilityBytes{}; }));

    const SourceItem before = item;
    const WireSourceItem wire = loweredToWire(item);
    EXPECT_EQ(wire, (WireSourceItem{"mail", ItemIdentity{"app:com.example.mail"},
                                    Placement{"primary", ItemPlacement::index(2)},
                                    TextSet{"activate", "com.example.mail.compose"},
                                    WireRenderSpec::box(staticTree()),
                                    TextSet{"app:com.example.mail", "windowcount:3"}}));
    EXPECT_EQ(item, before) << "lowering leaves the item as it was";
    EXPECT_EQ(*runs, 0) << "no handler runs while lowering";

    // A live-view item is refused as a whole: no wire item without its look.
    SourceItem live = item;
    live.render = RenderSpec::liveView("clock", RenderAttributes{});
    EXPECT_TRUE(refused([&live] { (void)loweredToWire(live); }));
}

TEST(WireLoweringError, IsOnePlainCase) {
    const WireLoweringError error = WireLoweringError::liveViewCannotCross();
    EXPECT_EQ(error, WireLoweringError{});
    EXPECT_EQ(error.value, WireLoweringError::Case::liveViewCannotCross);
    EXPECT_EQ(std::hash<WireLoweringError>{}(error),
              std::hash<WireLoweringError>{}(WireLoweringError{}));
    EXPECT_STREQ(error.what(), "liveViewCannotCross");
}

} // namespace
} // namespace vorlane
