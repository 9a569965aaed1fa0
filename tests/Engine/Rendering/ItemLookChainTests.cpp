// One item's look through every step a render pass takes, in its order: the source's look, the
// extensions' decorations, the user's override, the badge visibility filter and corner pins,
// then lowering with arbitration, down to the resolved box drawn.
#include "Engine/Rendering/BadgeAppearancePolicy.h"
#include "Engine/Rendering/BadgePlacement.h"
#include "Engine/Rendering/RenderLowering.h"
#include "Engine/Rendering/RenderOverrideComposer.h"
#include "Engine/Resolution/DecorationApplication.h"
#include "tests/Engine/Layout/FlexTestSupport.h"
#include "tests/Engine/Rendering/ColourTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using End = BadgeCorner::AxisEnd;

using test_support::kRed;
const CodableColor kGrey{0.2, 0.2, 0.2, 1};
const CodableColor kWhite{1, 1, 1, 1};
using test_support::kEndEnd;
using test_support::kEndStart;
using test_support::kStartEnd;
using test_support::kStartStart;

CodableBadge countBadge(std::string kind, std::string text, BadgeCorner corner) {
    return CodableBadge(corner, false, std::move(kind), CodableBadge::Value::text(std::move(text)),
                        BadgeLookDeclaration());
}

// Adds a badge and dims items with the "hidden" trait; matches items with the trait given.
class BadgeDecoration final : public ItemDecoration {
public:
    BadgeDecoration(std::string trait, CodableBadge badge, bool dims)
        : trait_(std::move(trait)), badge_(std::move(badge)), dims_(dims) {}
    std::string id() const override { return "test." + trait_; }
    ItemFilter filter() const override {
        ItemFilter filter;
        filter.traits = TextSet{trait_};
        return filter;
    }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        RenderAttributes result = attributes;
        result.badges.push_back(badge_);
        result.dim = result.dim || dims_;
        return result;
    }

private:
    std::string trait_;
    CodableBadge badge_;
    bool dims_;
};

struct Pass {
    BadgeKinds registered{"windows", "mail", "progress", "sync"};
    BadgeKinds hidden{"sync"};
    std::unordered_map<std::string, BadgePlacement> placements{
        {"mail", BadgePlacement::placed(kEndEnd)}};
    std::vector<std::shared_ptr<ItemDecoration>> decorations{
        std::make_shared<BadgeDecoration>("running", countBadge("windows", "3", kEndEnd), false),
        std::make_shared<BadgeDecoration>("unread", countBadge("mail", "12", kStartStart), false),
        std::make_shared<BadgeDecoration>("syncing", countBadge("sync", "!", kStartEnd), false),
        std::make_shared<BadgeDecoration>("hidden", countBadge("unknown", "?", kEndEnd), true),
    };

    ResolvedBox lower(const RenderSpec& source, const ItemFacts& facts,
                      const std::optional<RenderOverride>& userOverride,
                      const BadgeCornerSurvival& surviving = BadgeCornerSurvival::all()) const {
        RenderSpec look = DecorationApplication::apply(source, facts, decorations);
        look = RenderOverrideComposer::apply(userOverride, look);
        BadgeKinds literal;
        if (const auto* composed = look.as<RenderSpec::Composed>()) {
            RenderAttributes attributes = composed->attributes;
            auto placed = BadgePlacementPolicy::apply(
                BadgeAppearancePolicy::visibleBadges(attributes.badges, registered, hidden),
                registered, placements);
            attributes.badges = std::move(placed.badges);
            literal = std::move(placed.literalKinds);
            look = RenderSpec::composed(std::move(attributes));
        }
        return RenderLowering::lowerToBox(look, ItemArrangement{Axis::row, 6}, true, surviving,
                                          literal);
    }
};

ItemFacts facts(TextSet traits) {
    return ItemFacts{
        "mail.app", ItemIdentity{"app:mail"}, "primary", {"activate"}, std::move(traits)};
}

using test_support::leafChild;

TEST(ItemLookChain, AnIconWithDecorationsAndAnOverrideLowersToItsResolvedBox) {
    const Pass pass;
    const RenderSpec source = RenderSpec::icon(ImageRef::hostImage("app:mail"), "Mail");
    RenderOverride userOverride;
    userOverride.label = "\u202EMy mail\u202C";
    userOverride.tint = kRed;
    userOverride.background = kGrey;

    const ResolvedBox box =
        pass.lower(source, facts({"running", "unread", "syncing"}), userOverride);

    ResolvedBox expected;
    expected.box.direction = Axis::row;
    expected.box.gap = 6;
    expected.box.align = CrossAlign::center;
    expected.box.justify = MainAlign::start;
    expected.box.children = {leafChild(Leaf::image(ImageRef::hostImage("app:mail"))),
                             leafChild(Leaf::label("My mail"))};
    expected.decoration.restFill = kGrey;
    expected.decoration.background = kGrey;
    // The window count keeps its corner; the pinned mail badge wants the same corner, is
    // literal, and so is dropped; the sync badge's kind is hidden.
    expected.decoration.badges = {countBadge("windows", "3", kEndEnd)};
    expected.imageTreatment = ImageTreatment{kRed, false, false};
    EXPECT_EQ(box, expected);
}

TEST(ItemLookChain, BadgesGoThroughVisibilityPinsAndArbitrationInThatOrder) {
    Pass pass;
    RenderAttributes attributes;
    attributes.image = ImageRef::systemSymbol("envelope");
    attributes.label = "Mail";
    attributes.labelRotation = 90;
    attributes.foreground = kWhite;
    attributes.badges = {countBadge("progress", "50", kEndEnd)};
    const RenderSpec source = RenderSpec::composed(attributes);

    // The unread badge is pinned to end-end, where the automatic progress badge came first: the
    // literal mail badge is dropped rather than moved, while the automatic badge of a kind no
    // extension registered is kept and rotates on. The sync kind is hidden.
    auto box = pass.lower(source, facts({"unread", "hidden", "syncing"}), std::nullopt);
    EXPECT_EQ(box.decoration.badges,
              (std::vector<CodableBadge>{countBadge("progress", "50", kEndEnd),
                                         countBadge("unknown", "?", kEndStart)}));
    EXPECT_EQ(box.imageTreatment, (ImageTreatment{std::nullopt, false, true}));
    EXPECT_EQ(box.labelTreatment, LabelTreatment{90});
    EXPECT_EQ(box.decoration.foreground, kWhite);

    // Unpinned, the mail badge keeps the corner it declared.
    pass.placements.clear();
    box = pass.lower(source, facts({"unread", "hidden", "syncing"}), std::nullopt);
    EXPECT_EQ(box.decoration.badges,
              (std::vector<CodableBadge>{countBadge("progress", "50", kEndEnd),
                                         countBadge("mail", "12", kStartStart),
                                         countBadge("unknown", "?", kEndStart)}));

    // With only the start corners surviving the end-end badges have nowhere to go.
    box = pass.lower(source, facts({"unread", "hidden"}), std::nullopt,
                     BadgeCornerSurvival{{kStartStart, kStartEnd}});
    EXPECT_EQ(box.decoration.badges,
              (std::vector<CodableBadge>{countBadge("mail", "12", kStartStart)}));

    // An override's image replaces the source's; its caption is cut by characters.
    RenderOverride userOverride;
    userOverride.image = ImageRef::asset("custom");
    std::string longCaption;
    for (int i = 0; i < 70; ++i) {
        longCaption += "\U0001F469\u200D\U0001F4BB";
    }
    userOverride.label = longCaption;
    box = pass.lower(source, facts({}), userOverride);
    ASSERT_EQ(box.box.children.size(), 2u);
    EXPECT_EQ(box.box.children[0], leafChild(Leaf::image(ImageRef::asset("custom"))));
    std::string expectedCaption;
    for (int i = 0; i < 61; ++i) {
        expectedCaption += "\U0001F469\u200D\U0001F4BB";
    }
    EXPECT_EQ(box.box.children[1], leafChild(Leaf::label(expectedCaption + "...")));
}

TEST(ItemLookChain, ABoxLookPassesEveryStepUnchanged) {
    const Pass pass;
    FlexBox declared;
    declared.gap = 3;
    declared.children = {leafChild(Leaf::label("own"))};
    RenderOverride userOverride;
    userOverride.label = "ignored";
    const ResolvedBox box =
        pass.lower(RenderSpec::box(declared), facts({"running", "unread"}), userOverride);
    ResolvedBox expected;
    expected.box = declared;
    EXPECT_EQ(box, expected);
}

} // namespace
} // namespace vorlane
