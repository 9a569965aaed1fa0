// Lowering items and building their views: which items draw, icon sides, the look settings'
// defaults, accessibility identifiers and labels, and an application waiting for its icon.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::iconItem;

class ItemViewBuilderTest : public test_support::RenderFixture {
protected:
    std::optional<ResolvedBox> lower(const SourceItem& item,
                                     std::optional<double> iconSide = std::nullopt) {
        return ItemViewBuilder::lowerItem(*coordinator, item, false, iconSide,
                                          BadgeCornerSurvival::all());
    }
};

TEST_F(ItemViewBuilderTest, AnItemDrawsThroughItsFirstImageOrFailingThatItsLabel) {
    chromeStrategy->config.showsItemLabels = true;
    struct Case {
        const char* name;
        ImageRef image;
        std::optional<std::string> title;
        bool draws;
    };
    const std::vector<Case> cases{
        {"asset", ImageRef::asset("a"), std::nullopt, true},
        {"symbol", ImageRef::systemSymbol("macwindow"), std::nullopt, true},
        {"file without label", ImageRef::file("cafe"), std::nullopt, false},
        {"file with label", ImageRef::file("cafe"), "Notes", true},
        {"file with empty label", ImageRef::file("cafe"), "", false},
        {"resolvable path icon", ImageRef::hostImage("document-icon:/known"), std::nullopt, true},
        {"unresolvable path icon", ImageRef::hostImage("document-icon:/gone"), std::nullopt, false},
        {"unresolvable path icon with label", ImageRef::hostImage("folder-icon:/gone"), "Docs",
         true},
        {"trash", ImageRef::hostImage("trash:full"), std::nullopt, true},
        // An application whose icon is not loaded yet keeps its place with a stand-in.
        {"loading application icon", ImageRef::hostImage("org.example.Editor"), std::nullopt, true},
    };
    for (const auto& c : cases) {
        const auto box = lower(iconItem("x", "window:x:1", c.image, c.title));
        EXPECT_EQ(box.has_value(), c.draws) << c.name;
    }
}

TEST_F(ItemViewBuilderTest, AnApplicationShowsAStandInUntilItsIconArrivesThenItsIcon) {
    source->setItems({iconItem("e", "window:e:1", ImageRef::hostImage("org.example.Editor"))});
    ASSERT_TRUE(refresh());
    ASSERT_EQ(coordinator->itemViews().size(), 1u);
    const auto view = coordinator->itemViews()[0];
    const auto standIn = view->imageView();
    ASSERT_NE(standIn, nullptr);
    ASSERT_TRUE(standIn->image());
    EXPECT_TRUE(standIn->image()->isTemplate());

    // The icon arrives: the next pass gives the same view its picture.
    hostImages->loaded.insert("org.example.Editor");
    coordinator->noteHostImagesChanged();
    executor.runUntilIdle();
    ASSERT_EQ(coordinator->itemViews().size(), 1u);
    EXPECT_EQ(coordinator->itemViews()[0], view);
    ASSERT_TRUE(view->imageView()->image());
    EXPECT_FALSE(view->imageView()->image()->isTemplate());
    EXPECT_EQ(view->imageView()->image()->bitmap().pixel(0, 0), 0xFF336699u);
}

TEST_F(ItemViewBuilderTest, AnIconSideBelowTheItemSizeSizesEveryImageOfTheBox) {
    chromeStrategy->config.itemSize = 48;
    const SourceItem item = iconItem("x", "window:x:1", ImageRef::systemSymbol("macwindow"));
    const auto sized = lower(item, 30.0);
    ASSERT_TRUE(sized);
    const auto* image = sized->box.children[0].content.as<Leaf>()->as<Leaf::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size, 30.0);
    EXPECT_EQ(lower(item, 48.0)->box, lower(item)->box);
    EXPECT_EQ(lower(item, 60.0)->box, lower(item)->box);
}

// Whether an item is laid out with its members decides whether its box may be kept from pass to
// pass: a group of spaces by its identity, a member strip or overlap group by its flavour trait
// among whatever other traits it carries, and nothing else.
TEST(ItemViewBuilderMembersTest, AnItemExpandsIntoMembersByItsSpaceIdentityOrItsFlavourTrait) {
    struct Case {
        const char* name;
        std::string token;
        TextSet traits;
        bool expands;
    };
    const std::vector<Case> cases{
        {"a member strip among other traits",
         "group:app:1",
         {"app:org.example.A", "group-flavour:memberStrip", "zzz"},
         true},
        {"an overlap group", "group:app:1", {"group-flavour:overlap"}, true},
        {"a group of spaces", "group:space:1", {}, true},
        {"a single icon group", "group:app:1", {"group-flavour:singleIcon"}, false},
        {"the trait in another letter case", "group:app:1", {"group-flavour:memberstrip"}, false},
        {"a longer trait that starts like one", "group:app:1", {"group-flavour:overlaps"}, false},
        {"a trait that is not plain text", "window:a:1", {"caf\xc3\xa9", "app:b"}, false},
        {"no traits", "window:a:1", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceItem item = SourceItem::forTest(
            "x", ItemIdentity{c.token}, Placement{"primary", ItemPlacement::end()}, c.traits);
        EXPECT_EQ(ItemViewBuilder::expandsIntoMembers(item), c.expands);
    }
}

// The sizing asks of every item on every pass whether its view already shows its resting box at
// the settled side; the answer must be the one a comparison with the sized box gives.
TEST(ItemViewBuilderIconSideTest, AViewShowsTheRestingBoxAtASideExactlyWhenItEqualsTheSizedBox) {
    const auto image = [](const char* name, std::optional<double> size = std::nullopt) {
        return FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol(name), size))};
    };
    const auto label = [](const char* text) {
        return FlexChild{0, FlexContent::leaf(Leaf::label(text))};
    };
    FlexBox nested;
    nested.children = {image("badge")};
    FlexBox row;
    row.gap = 6;
    row.children = {image("macwindow"), label("Notes"), FlexChild{0, FlexContent::box(nested)}};
    ResolvedBox resting;
    resting.box = row;
    const double side = 30;
    const ResolvedBox sized = [&] {
        ResolvedBox box = resting;
        box.box = ItemViewBuilder::withIconSide(resting.box, side);
        return box;
    }();
    const auto changed = [&](auto edit) {
        ResolvedBox box = sized;
        edit(box);
        return box;
    };
    struct Case {
        const char* name;
        ResolvedBox shown;
        bool shows;
    };
    const std::vector<Case> cases{
        {"the sized box", sized, true},
        {"the resting box", resting, false},
        {"sized at another side",
         changed([&](ResolvedBox& b) { b.box = ItemViewBuilder::withIconSide(resting.box, 31); }),
         false},
        {"another image at the side",
         changed([&](ResolvedBox& b) { b.box.children[0] = image("folder", side); }), false},
        {"another label", changed([&](ResolvedBox& b) { b.box.children[1] = label("Mail"); }),
         false},
        {"the nested image sized too", changed([&](ResolvedBox& b) {
             FlexBox inner;
             inner.children = {image("badge", side)};
             b.box.children[2] = FlexChild{0, FlexContent::box(inner)};
         }),
         false},
        {"a child more", changed([&](ResolvedBox& b) { b.box.children.push_back(label("")); }),
         false},
        {"a child fewer", changed([&](ResolvedBox& b) { b.box.children.pop_back(); }), false},
        {"a growing child", changed([&](ResolvedBox& b) { b.box.children[1].grow = 1; }), false},
        {"another gap", changed([&](ResolvedBox& b) { b.box.gap = 4; }), false},
        {"another direction", changed([&](ResolvedBox& b) { b.box.direction = Axis::column; }),
         false},
        {"another decoration", changed([&](ResolvedBox& b) { b.decoration.opacity = 0.5; }), false},
        {"an image treatment",
         changed([&](ResolvedBox& b) { b.imageTreatment = ImageTreatment{}; }), false},
        {"a label treatment", changed([&](ResolvedBox& b) { b.labelTreatment = LabelTreatment{}; }),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ItemViewBuilder::showsAtIconSide(c.shown, resting, side), c.shows) << c.name;
        EXPECT_EQ(ItemViewBuilder::showsAtIconSide(c.shown, resting, side), c.shown == sized)
            << c.name;
    }
}

TEST_F(ItemViewBuilderTest, TheLookSettingsFallBackToTheirDefaults) {
    EXPECT_EQ(ItemLookSettings::hoverEffect(*coordinator), HoverEffect::rise);
    setChromeSetting("hover-rise", "false");
    EXPECT_EQ(ItemLookSettings::hoverEffect(*coordinator), HoverEffect::standard);
    setChromeSetting("hover-effect", "sparkle");
    EXPECT_EQ(ItemLookSettings::hoverEffect(*coordinator), HoverEffect::standard);
    setChromeSetting("hover-effect", "wash-only");
    EXPECT_EQ(ItemLookSettings::hoverEffect(*coordinator), HoverEffect::washOnly);

    EXPECT_EQ(ItemLookSettings::badgeSize(*coordinator), BadgeDraw::BadgeSize::medium);
    setChromeSetting("badge-size", "huge");
    EXPECT_EQ(ItemLookSettings::badgeSize(*coordinator), BadgeDraw::BadgeSize::medium);
    setChromeSetting("badge-size", "small");
    EXPECT_EQ(ItemLookSettings::badgeSize(*coordinator), BadgeDraw::BadgeSize::small);

    EXPECT_EQ(ItemLookSettings::multiplicityStyle(*coordinator), MultiplicityStyle::dots);
    setChromeSetting("multiplicity-style", "none");
    EXPECT_EQ(ItemLookSettings::multiplicityStyle(*coordinator), MultiplicityStyle::off);

    EXPECT_EQ(ItemLookSettings::fullscreenPlacementMode(*coordinator),
              FullscreenPlacement::gatherTrailing);
    setChromeSetting("fullscreen-placement", "gatherLeading");
    EXPECT_EQ(ItemLookSettings::fullscreenPlacementMode(*coordinator),
              FullscreenPlacement::gatherLeading);

    EXPECT_FALSE(ItemLookSettings::minimizedWindowsFoldIntoApplication(*coordinator));
    EXPECT_TRUE(ItemLookSettings::sectionBoundaryVisible(*coordinator));
    setChromeSetting("section-boundary-style", "none");
    EXPECT_FALSE(ItemLookSettings::sectionBoundaryVisible(*coordinator));
}

TEST_F(ItemViewBuilderTest, ViewsCarryTheirItemAndAreNamedForAccessibility) {
    SourceItem item =
        iconItem("x", "window:org.example.Editor:7", ImageRef::systemSymbol("macwindow"),
                 std::nullopt, TextSet{"app:org.example.Editor"}, "launchers");
    item.capabilities = CapabilitySet(TextSet{"close", "activate"});
    const auto view = ItemViewBuilder::makeItemView(*coordinator, item, true, false, std::nullopt);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->capabilityKeys(), (std::vector<std::string>{"activate", "close"}));
    EXPECT_EQ(view->section(), "launchers");
    EXPECT_EQ(view->accessibilityIdentifier(), "vorlane.child.window:org.example.Editor:7");
    EXPECT_EQ(view->accessibilityRole(), platform::AccessibilityRole::button);
    EXPECT_TRUE(view->activeIndicatorBand);
    EXPECT_TRUE(view->parameters().hoverDrivenExternally);
    EXPECT_EQ(view->parameters().imageSlot, 36);
    // Without a title or a running application, the label is the identifier.
    EXPECT_EQ(view->accessibilityLabel(), "org.example.Editor");

    barHost->grouped = true;
    const auto grouped =
        ItemViewBuilder::makeItemView(*coordinator, item, false, false, std::nullopt);
    EXPECT_EQ(grouped->accessibilityIdentifier(), "vorlane.group.org.example.Editor");
    EXPECT_FALSE(grouped->activeIndicatorBand);
}

TEST_F(ItemViewBuilderTest, LabelsComeFromTheTitleTheUserGroupOrAPlainWord) {
    const SourceItem titled =
        iconItem("x", "window:a:1", ImageRef::systemSymbol("macwindow"), "Report.txt");
    EXPECT_EQ(ItemViewBuilder::accessibilityLabel(*coordinator, titled, titled.traits, false),
              "Report.txt");
    const SourceItem bare = iconItem("y", "group:usergroup:1", ImageRef::systemSymbol("macwindow"));
    EXPECT_EQ(ItemViewBuilder::accessibilityLabel(*coordinator, bare, bare.traits, false), "Item");
    EXPECT_EQ(ItemViewBuilder::accessibilityLabel(*coordinator, bare, bare.traits, true), "Group");
    barHost->userGroups["group:usergroup:1"] = "Work";
    EXPECT_EQ(ItemViewBuilder::accessibilityLabel(*coordinator, bare, bare.traits, true), "Work");
}

TEST_F(ItemViewBuilderTest, ALookOverrideIconNameNothingDrawsLeavesTheItemItsOwnImage) {
    const ImageRef own = ImageRef::hostImage("org.example.Editor");
    const SourceItem item = iconItem("e", "window:e:1", own);
    source->setItems({item});
    ASSERT_TRUE(refresh());
    struct Case {
        std::string name;
        ImageRef shown;
    };
    // The artwork's own name replaces the image; a name nothing draws keeps the item's.
    for (const auto& c : std::vector<Case>{{"folder", ImageRef::systemSymbol("folder")},
                                           {"no-such-icon-anywhere", own}}) {
        SCOPED_TRACE(c.name);
        RenderOverride look;
        look.image = ImageRef::systemSymbol(c.name);
        look.label = "Mine";
        renderOverrides->setRender(look, "app.test.source", item.identity, ContextKey{});
        const RenderSpec shown = ItemViewBuilder::effectiveRenderSpec(*coordinator, item);
        const auto* composed = shown.as<RenderSpec::Composed>();
        ASSERT_NE(composed, nullptr);
        EXPECT_EQ(composed->attributes.image, c.shown);
        EXPECT_EQ(composed->attributes.label, "Mine") << "the rest of the override still holds";
    }
}

// Dims the items of one application, as Focus mode marks those it hid.
class MemberDimmingDecoration final : public ItemDecoration {
public:
    std::string id() const override { return "ext.dim"; }
    ItemFilter filter() const override { return ItemFilter{}; }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override {
        RenderAttributes result = attributes;
        if (facts.identity.token.starts_with("window:eyes:")) {
            result.opacity = 0.4;
        }
        return result;
    }
};

// A member shown inside its group stands in no slot of its own; it still wears what an item on
// the bar by itself wears: the decorations' marks and the look the user chose for it, kept
// under the source it stood under by itself.
TEST_F(ItemViewBuilderTest, AMemberInsideItsGroupWearsItsDecorationsAndItsChosenLook) {
    tokens.push_back(
        host->decorations().registerDecoration(std::make_shared<MemberDimmingDecoration>()));
    const SourceItem eyes =
        iconItem("item.window.window:eyes:3", "window:eyes:3", ImageRef::hostImage("eyes"));
    const SourceItem other =
        iconItem("item.window.window:term:4", "window:term:4", ImageRef::hostImage("term"));
    source->setItems({iconItem("g", "group:usergroup:1", ImageRef::systemSymbol("folder"))});
    ASSERT_TRUE(refresh());
    test_support::expandGroup(*coordinator, "g", {eyes, other});
    RenderOverride look;
    look.image = ImageRef::systemSymbol("folder");
    renderOverrides->setRender(look, builtin::windowSource, eyes.identity, ContextKey{});

    const RenderSpec shown = ItemViewBuilder::effectiveRenderSpec(*coordinator, eyes);
    const auto* composed = shown.as<RenderSpec::Composed>();
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(composed->attributes.opacity, 0.4);
    EXPECT_EQ(composed->attributes.image, ImageRef::systemSymbol("folder"));
    const RenderSpec plain = ItemViewBuilder::effectiveRenderSpec(*coordinator, other);
    const auto* undimmed = plain.as<RenderSpec::Composed>();
    ASSERT_NE(undimmed, nullptr);
    EXPECT_NE(undimmed->attributes.opacity, 0.4);
    EXPECT_EQ(undimmed->attributes.image, ImageRef::hostImage("term"));
}

TEST_F(ItemViewBuilderTest, AnAccessibilityPressGoesThroughThePlainPrimaryBinding) {
    SourceItem item = iconItem("x", "window:a:1", ImageRef::systemSymbol("macwindow"));
    item.capabilities = CapabilitySet(TextSet{"activate"});
    source->setItems({item});
    ASSERT_TRUE(refresh());
    const auto view = coordinator->itemViews().at(0);
    EXPECT_TRUE(view->accessibilityPerformPress());
    EXPECT_TRUE(drag->clicks.empty());
    auto token = coordinator->dependencies().inputBindings->registerBindings(
        {InputBinding{PointerButton::primary, ModifierSet{}, "app.test.activate", std::nullopt}});
    EXPECT_TRUE(view->accessibilityPerformPress());
    EXPECT_EQ(drag->clicks, (std::vector<std::pair<std::string, std::string>>{
                                {"app.test.activate", "window:a:1"}}));
}

TEST_F(ItemViewBuilderTest, AStandaloneMemberViewIsBuiltFromTheExpandedGroupsAndShownHovered) {
    test_support::expandGroup(*coordinator, "g",
                              {iconItem("m", "window:ed:2", ImageRef::systemSymbol("macwindow"))});
    const auto view =
        ItemViewBuilder::makeStandaloneItemView(*coordinator, "window:ed:2", std::nullopt);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isHovered());
    EXPECT_EQ(view->frame(), (platform::Rect{{0, 0}, {36, 36}}));
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(
        ItemViewBuilder::makeStandaloneItemView(*coordinator, "window:nobody:1", std::nullopt),
        nullptr);
}

} // namespace
} // namespace vorlane
