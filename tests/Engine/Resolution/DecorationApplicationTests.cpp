// Decoration application: list order and chaining, filter semantics read afresh, the icon made
// composed, the box left alone, the live view's fallback decorated, traits gathered only from
// matching decorations, and the main-thread assertion.
#include "Engine/Resolution/DecorationApplication.h"

#include "tests/Support/MainThreadViolations.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using End = BadgeCorner::AxisEnd;
using Decorations = std::vector<std::shared_ptr<ItemDecoration>>;

// A decoration that records what it was given and answers what the test sets.
class RewritingDecoration final : public ItemDecoration {
public:
    using Rewrite = std::function<RenderAttributes(RenderAttributes)>;

    RewritingDecoration(std::string id, ItemFilter filter, Rewrite rewrite, TextSet traits = {})
        : id_(std::move(id)), filter_(std::move(filter)), rewrite_(std::move(rewrite)),
          traits_(std::move(traits)) {}

    std::string id() const override { return id_; }
    ItemFilter filter() const override {
        ++filterReads;
        return filter_;
    }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override {
        received.push_back(attributes);
        factsSeen.push_back(facts);
        return rewrite_(attributes);
    }
    TextSet traits(const ItemFacts& facts) override {
        factsSeen.push_back(facts);
        ++traitCalls;
        return traits_;
    }

    void setFilter(ItemFilter filter) { filter_ = std::move(filter); }

    std::vector<RenderAttributes> received;
    std::vector<ItemFacts> factsSeen;
    mutable int filterReads = 0;
    int traitCalls = 0;

private:
    std::string id_;
    ItemFilter filter_;
    Rewrite rewrite_;
    TextSet traits_;
};

ItemFacts finderFacts() {
    return ItemFacts{
        "finder", ItemIdentity{"app:finder"}, "apps", {"activate", "expandable"}, {"running"}};
}

CodableBadge badge(std::string kind) {
    return CodableBadge({End::end, End::start}, false, std::move(kind),
                        CodableBadge::Value::text("1"), BadgeLookDeclaration());
}

RewritingDecoration::Rewrite addBadge(std::string kind) {
    return [kind = std::move(kind)](RenderAttributes a) {
        a.badges.push_back(badge(kind));
        return a;
    };
}

RewritingDecoration::Rewrite setDim(bool dim) {
    return [dim](RenderAttributes a) {
        a.dim = dim;
        return a;
    };
}

std::shared_ptr<RewritingDecoration> decoration(std::string id,
                                                RewritingDecoration::Rewrite rewrite,
                                                ItemFilter filter = {}, TextSet traits = {}) {
    return std::make_shared<RewritingDecoration>(std::move(id), std::move(filter),
                                                 std::move(rewrite), std::move(traits));
}

TEST(DecorationApplication, WithoutDecorationsAttributesComeBackUnchanged) {
    RenderAttributes a;
    a.label = "Finder";
    a.opacity = 0.3;
    EXPECT_EQ(DecorationApplication::apply(a, finderFacts(), {}), a);
}

TEST(DecorationApplication, MatchingDecorationsChainInListOrder) {
    const auto first = decoration("x.first", addBadge("windows"));
    const auto second = decoration("x.second", addBadge("notifications"));
    const auto result =
        DecorationApplication::apply(RenderAttributes{}, finderFacts(), {first, second});

    EXPECT_EQ(result.badges, (std::vector<CodableBadge>{badge("windows"), badge("notifications")}));
    ASSERT_EQ(second->received.size(), 1U);
    // The second saw the first one's badge already in place.
    EXPECT_EQ(second->received.at(0).badges, std::vector<CodableBadge>{badge("windows")});
    EXPECT_EQ(first->factsSeen.at(0), finderFacts());

    // The last matching decoration that sets a field decides it.
    const auto dims = decoration("x.dim", setDim(true));
    const auto undims = decoration("x.undim", setDim(false));
    const auto skipped = decoration("x.skipped", setDim(true), ItemFilter{.sections = TextSet{}});
    EXPECT_FALSE(
        DecorationApplication::apply(RenderAttributes{}, finderFacts(), {dims, undims, skipped})
            .dim);
    EXPECT_TRUE(
        DecorationApplication::apply(RenderAttributes{}, finderFacts(), {undims, dims, skipped})
            .dim);
}

TEST(DecorationApplication, OnlyDecorationsWhoseFilterMatchesAreApplied) {
    struct Case {
        const char* name;
        ItemFilter filter;
        bool applied;
    };
    const Case cases[] = {
        {"no criteria", ItemFilter{}, true},
        {"empty sections", ItemFilter{.sections = TextSet{}}, false},
        {"empty identity tokens", ItemFilter{.identityTokens = TextSet{}}, false},
        {"empty traits", ItemFilter{.traits = TextSet{}}, true},
        {"empty capability keys", ItemFilter{.capabilityKeys = TextSet{}}, true},
        {"empty traits, other section",
         ItemFilter{.sections = TextSet{"folders"}, .traits = TextSet{}}, false},
        {"both capability keys", ItemFilter{.capabilityKeys = TextSet{"activate", "expandable"}},
         true},
        {"a capability key the item lacks",
         ItemFilter{.capabilityKeys = TextSet{"activate", "eject"}}, false},
        {"the item's token among others",
         ItemFilter{.identityTokens = TextSet{"app:mail", "app:finder"}}, true},
        {"another token", ItemFilter{.identityTokens = TextSet{"app:mail"}}, false},
        {"the item's section", ItemFilter{.sections = TextSet{"apps"}}, true},
        {"a trait the item has", ItemFilter{.traits = TextSet{"running"}}, true},
        {"a trait the item lacks", ItemFilter{.traits = TextSet{"running", "hidden"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = decoration("x.d", setDim(true), c.filter, {"marked"});
        const auto result = DecorationApplication::apply(RenderAttributes{}, finderFacts(), {d});
        EXPECT_EQ(result.dim, c.applied);
        EXPECT_EQ(d->received.size(), c.applied ? 1U : 0U);
        const auto traits = DecorationApplication::injectedTraits(finderFacts(), {d});
        EXPECT_EQ(traits, c.applied ? TextSet{"marked"} : TextSet{});
    }
}

TEST(DecorationApplication, TheFilterIsReadAfreshOnEveryCall) {
    const auto d = decoration("x.d", setDim(true), ItemFilter{.sections = TextSet{"folders"}});
    EXPECT_FALSE(DecorationApplication::apply(RenderAttributes{}, finderFacts(), {d}).dim);
    d->setFilter(ItemFilter{.sections = TextSet{"apps"}});
    EXPECT_TRUE(DecorationApplication::apply(RenderAttributes{}, finderFacts(), {d}).dim);
}

TEST(DecorationApplication, AnIconAlwaysComesBackComposed) {
    const auto icon = RenderSpec::icon(ImageRef::systemSymbol("folder"), "Documents");
    RenderAttributes expected;
    expected.image = ImageRef::systemSymbol("folder");
    expected.label = "Documents";
    EXPECT_EQ(DecorationApplication::apply(icon, finderFacts(), {}),
              RenderSpec::composed(expected));
    const auto untitled = RenderSpec::icon(ImageRef::asset("Trash"));
    RenderAttributes imageOnly;
    imageOnly.image = ImageRef::asset("Trash");
    EXPECT_EQ(DecorationApplication::apply(untitled, finderFacts(), {}),
              RenderSpec::composed(imageOnly));

    // A non-matching decoration does not stop the change either; a matching one decorates the
    // neutral attributes holding the icon's image and title.
    const auto never = decoration("x.never", setDim(true), ItemFilter{.sections = TextSet{}});
    EXPECT_EQ(DecorationApplication::apply(icon, finderFacts(), {never}),
              RenderSpec::composed(expected));
    const auto marks = decoration("x.marks", addBadge("count"));
    const auto decorated = DecorationApplication::apply(icon, finderFacts(), {marks});
    expected.badges = {badge("count")};
    EXPECT_EQ(decorated, RenderSpec::composed(expected));
    ASSERT_EQ(marks->received.size(), 1U);
    EXPECT_EQ(marks->received.at(0).image, ImageRef::systemSymbol("folder"));
    EXPECT_EQ(marks->received.at(0).label, "Documents");
    EXPECT_EQ(marks->received.at(0).opacity, 1);
}

TEST(DecorationApplication, ComposedAndLiveViewAreDecoratedAndABoxIsNot) {
    const auto marks = decoration("x.marks", addBadge("count"));
    RenderAttributes look;
    look.label = "12:00";
    RenderAttributes marked = look;
    marked.badges = {badge("count")};

    EXPECT_EQ(DecorationApplication::apply(RenderSpec::composed(look), finderFacts(), {marks}),
              RenderSpec::composed(marked));
    EXPECT_EQ(
        DecorationApplication::apply(RenderSpec::liveView("clock", look), finderFacts(), {marks}),
        RenderSpec::liveView("clock", marked));

    FlexBox box;
    box.children.push_back({1, FlexContent::leaf(Leaf::liveView("clock", look))});
    marks->received.clear();
    EXPECT_EQ(DecorationApplication::apply(RenderSpec::box(box), finderFacts(), {marks, marks}),
              RenderSpec::box(box));
    EXPECT_TRUE(marks->received.empty());
}

TEST(DecorationApplication, TraitsComeOnlyFromMatchingDecorations) {
    const auto windows = decoration("x.windows", setDim(false), {}, {"has-windows", "shared"});
    const auto notifications =
        decoration("x.notifications", setDim(false), ItemFilter{.sections = TextSet{"apps"}},
                   {"notified", "shared"});
    const auto elsewhere = decoration("x.elsewhere", setDim(false),
                                      ItemFilter{.sections = TextSet{"folders"}}, {"foreign"});
    // Requires a trait another decoration injects: filters see only the caller's facts.
    const auto dependent = decoration("x.dependent", setDim(false),
                                      ItemFilter{.traits = TextSet{"has-windows"}}, {"second"});
    const Decorations all{windows, notifications, elsewhere, dependent};
    const TextSet expected{"has-windows", "notified", "shared"};
    EXPECT_EQ(DecorationApplication::injectedTraits(finderFacts(), all), expected);
    EXPECT_EQ(elsewhere->traitCalls, 0);
    EXPECT_EQ(dependent->traitCalls, 0);
    // The order of the list does not change the set.
    EXPECT_EQ(DecorationApplication::injectedTraits(finderFacts(),
                                                    {dependent, elsewhere, notifications, windows}),
              expected);
    EXPECT_EQ(DecorationApplication::injectedTraits(finderFacts(), {}), TextSet{});
    EXPECT_EQ(windows->factsSeen.at(0), finderFacts());
}

TEST(DecorationApplication, EmptySlotsInTheListAreSkipped) {
    const auto dims = decoration("x.dim", setDim(true));
    const Decorations list{nullptr, dims, nullptr};
    EXPECT_TRUE(DecorationApplication::apply(RenderAttributes{}, finderFacts(), list).dim);
    EXPECT_EQ(DecorationApplication::injectedTraits(finderFacts(), list), TextSet{});
}

TEST(DecorationApplication, CallsOffTheMainThreadAreReported) {
    const auto d = decoration("x.d", setDim(true), {}, {"t"});
    test_support::RecordedMainThreadViolations violations;
    std::thread([&] {
        (void)DecorationApplication::apply(RenderAttributes{}, finderFacts(), {d});
        (void)DecorationApplication::apply(RenderSpec(), finderFacts(), {});
    }).join();
    auto places = violations.places();
    ASSERT_FALSE(places.empty());
    for (const auto& place : places) {
        EXPECT_EQ(place, "DecorationApplication.apply");
    }
    violations.clear();
    std::thread([&] { (void)DecorationApplication::injectedTraits(finderFacts(), {}); }).join();
    EXPECT_EQ(violations.places(),
              std::vector<std::string>{"DecorationApplication.injectedTraits"});

    violations.clear();
    (void)DecorationApplication::apply(RenderAttributes{}, finderFacts(), {d});
    (void)DecorationApplication::injectedTraits(finderFacts(), {d});
    EXPECT_TRUE(violations.places().empty());
}

} // namespace
} // namespace vorlane
