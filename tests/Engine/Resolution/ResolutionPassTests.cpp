// The resolution pass: polling order, the provisional order handed to order-reading sources,
// placement pins, decorated looks, and passes that interleave with registrations and each other.
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::HostFixture;
using test_support::idsOf;
using test_support::ScriptedDecoration;
using test_support::ScriptedSource;
using test_support::sourceItem;

// Each pass calls the layout manager twice, first for the provisional order and then for the
// finish, and an empty host skips neither call.
TEST(ResolutionPass, WithNoSourcesRunsTheLayoutTwiceOnNothing) {
    HostFixture f;
    // The script makes up a slot out of an empty list, so the slots returned can only have come
    // from the layout manager's own answer. If a pass returned early when there are no items,
    // "phantom" would be missing.
    f.layout->script = [](const std::vector<PlacedItem>& items) {
        return items.empty() ? std::vector<ResolvedSlot>{{"phantom", "primary", 0}}
                             : std::vector<ResolvedSlot>{};
    };
    const auto slots = f.resolve();
    ASSERT_EQ(f.layout->calls.size(), 2u);
    EXPECT_TRUE(f.layout->calls[0].empty());
    EXPECT_TRUE(f.layout->calls[1].empty());
    EXPECT_EQ(slots, (std::vector<ResolvedSlot>{{"phantom", "primary", 0}}));
    EXPECT_EQ(f.host->resolutionCount(), 1);
    // The "phantom" slot is returned to the caller, but no item stands behind its identifier, so
    // it adds no entry to the table of looks.
    EXPECT_TRUE(f.host->decoratedAttributesByID().empty());
}

TEST(ResolutionPass, OrderReadersSeeOnlyTheFreshItemsOfTheOtherSources) {
    HostFixture f;
    // R1 is registered ahead of A, so polling purely in registration order would ask it before A
    // had given its items. R2 comes after A, which puts a reader on either side of the plain
    // source.
    auto reader1 = f.add("R1", true, {sourceItem("r1", "tok.r1")});
    auto plain = f.add("A", false);
    auto reader2 = f.add("R2", true, {sourceItem("r2", "tok.r2")});
    // This first pass runs while A is still empty. An order kept from it would be empty too, so
    // the second pass shows whether the readers get items polled in the same pass.
    f.resolve();
    // A's items change before the next poll: the readers must get the fresh ones.
    plain->setItems({sourceItem("a1", "tok.a1"), sourceItem("a2", "tok.a2", "launchers")});
    f.resolve();

    // Two passes mean two polls for each source; index 1 below is the second pass, the one that
    // runs after A's items changed.
    ASSERT_EQ(plain->ordersSeen.size(), 2u);
    EXPECT_TRUE(plain->ordersSeen[1].empty()) << "a source that does not read the order";
    ASSERT_EQ(reader1->ordersSeen.size(), 2u);
    // Sections in the model's order: launchers first.
    EXPECT_EQ(idsOf(reader1->ordersSeen[1]), (std::vector<std::string>{"a2", "a1"}));
    // By the time R2 is polled R1 has already answered with r1. The order therefore has to be made
    // once, before the first reader is asked, and handed unchanged to both; remaking it between
    // readers would let r1 into R2's copy.
    EXPECT_EQ(reader1->ordersSeen[1], reader2->ordersSeen[1]) << "R2 must not see R1's items";
    EXPECT_EQ(reader1->ordersSeen[1][0].section, "launchers");
    EXPECT_EQ(reader1->ordersSeen[1][0].identity, ItemIdentity{"tok.a2"});
    // The final layout gets every source, readers included, in registration order.
    EXPECT_EQ(idsOf(f.layout->calls.back()), (std::vector<std::string>{"r1", "a1", "a2", "r2"}));
}

// With a delay of 10ms on each source the polls fall one after another: A starts at 0ms, B at
// 10ms, R at 20ms, and the pass ends at 30ms. Running the executor until idle does not move the
// clock, so each stage can be checked before the next advance.
TEST(ResolutionPass, PollsNonReadersFirstAndOneAtATime) {
    HostFixture f;
    // The reader is registered first, so its being polled last comes from its reading the order
    // and not from its place among the registrations.
    auto reader = f.add("R", true);
    auto a = f.add("A", false);
    auto b = f.add("B", false);
    for (const auto& source : {reader, a, b}) {
        source->setDelay(10ms);
    }
    auto pass = f.host->resolve();
    f.executor.runUntilIdle();
    // A source notes the order it was handed when its poll begins, before its delay has run out,
    // so a size of 1 means asked and not yet answered.
    EXPECT_EQ(a->ordersSeen.size(), 1u);
    EXPECT_EQ(b->ordersSeen.size(), 0u) << "B must wait until A has answered";
    EXPECT_EQ(reader->ordersSeen.size(), 0u);
    f.executor.advanceBy(10ms);
    f.executor.runUntilIdle();
    EXPECT_EQ(b->ordersSeen.size(), 1u);
    EXPECT_EQ(reader->ordersSeen.size(), 0u);
    f.executor.advanceBy(10ms);
    f.executor.runUntilIdle();
    EXPECT_EQ(reader->ordersSeen.size(), 1u);
    // The last poll has begun at 20ms but not answered, and the pass cannot finish without it; the
    // final 10ms lets it through.
    EXPECT_FALSE(pass.isReady());
    f.executor.advanceBy(10ms);
    f.executor.runUntilIdle();
    EXPECT_TRUE(pass.isReady());
}

// Three pins are written and one applies. A pin has to match the source identifier, the item's
// identity and the context for every monitor and Space; the second and third pins each miss on one
// of these, so b keeps the placement it was given.
TEST(ResolutionPass, OnlyPinsForEveryMonitorAndSpaceReplaceAnItemsPlacement) {
    HostFixture f;
    f.add("A", false,
          {sourceItem("a", "tok.a", "launchers", ItemPlacement::index(7)),
           sourceItem("b", "tok.b", "primary", ItemPlacement::start())});
    f.host->overrides().setPlacement(ItemPlacement::pinned(2), "A", ItemIdentity{"tok.a"},
                                     ContextKey::everywhere());
    // This pin names the right source and item but is limited to one monitor. A pass lays out
    // without a particular monitor in mind, so pinned(5) must not show up in what the layout
    // manager is handed.
    f.host->overrides().setPlacement(ItemPlacement::pinned(5), "A", ItemIdentity{"tok.b"},
                                     ContextKey{"monitor-1", std::nullopt});
    // The identity is that of b, but the pin is filed under another source. Matching on the
    // identity alone would wrongly give b pinned(9).
    f.host->overrides().setPlacement(ItemPlacement::pinned(9), "other", ItemIdentity{"tok.b"},
                                     ContextKey::everywhere());
    f.resolve();
    const auto& placed = f.layout->calls.back();
    ASSERT_EQ(placed.size(), 2u);
    // The pin replaces index(7) but leaves the section alone: the item is still in "launchers",
    // now at pinned(2).
    EXPECT_EQ(placed[0].placement, (Placement{"launchers", ItemPlacement::pinned(2)}));
    EXPECT_EQ(placed[0].section, "launchers");
    EXPECT_EQ(placed[1].placement, (Placement{"primary", ItemPlacement::start()}));
}

TEST(ResolutionPass, ProvisionalOrderRanksSectionsByTheModelAndDropsSlotsWithoutAnItem) {
    HostFixture f;
    f.add("A", false,
          {sourceItem("p1", "p1", "primary"), sourceItem("l1", "l1", "launchers"),
           sourceItem("w1", "w1", "widgets"), sourceItem("p0", "p0", "primary")});
    auto reader = f.add("R", true);
    // The slots come back shuffled, so the order the reader sees has to be sorted by section rank
    // and then by the index within the section. p1 (index 1) is listed before p0 (index 0), yet p0
    // must come first; "ghost" matches no item and is left out without leaving a gap.
    f.layout->script = [](const std::vector<PlacedItem>&) {
        return std::vector<ResolvedSlot>{{"w1", "widgets", 0},
                                         {"p1", "primary", 1},
                                         {"ghost", "primary", 2},
                                         {"p0", "primary", 0},
                                         {"l1", "launchers", 0}};
    };
    f.resolve();
    ASSERT_EQ(reader->ordersSeen.size(), 1u);
    // widgets is not in the model, so it ranks after every listed section.
    EXPECT_EQ(idsOf(reader->ordersSeen[0]), (std::vector<std::string>{"l1", "p0", "p1", "w1"}));
}

// Both copies go to the layout manager, which gives each a slot. Reading a slot back to its item
// goes by identifier, and there the first copy wins, so both entries of the order describe
// tok.first and nothing of tok.second is seen.
TEST(ResolutionPass, RepeatedIdentifiersAreAllPlacedButTheFirstCopyIsUsed) {
    HostFixture f;
    auto mark =
        std::make_shared<ScriptedDecoration>("ext.mark", ItemFilter{}, "", TextSet{"injected"});
    const auto token = f.host->decorations().registerDecoration(mark);
    f.add("A", false,
          {sourceItem("x", "tok.first", "primary", ItemPlacement::end(), {"own:first"}),
           sourceItem("x", "tok.second", "primary", ItemPlacement::end(), {"own:second"})});
    auto reader = f.add("R", true);
    f.resolve();
    EXPECT_EQ(idsOf(f.layout->calls.back()), (std::vector<std::string>{"x", "x"}));
    ASSERT_EQ(reader->ordersSeen[0].size(), 2u) << "one entry per slot";
    for (const auto& entry : reader->ordersSeen[0]) {
        EXPECT_EQ(entry.identity, ItemIdentity{"tok.first"});
        // Injected traits are added to the item's own. Only "own:first" appears beside "injected",
        // so the traits of the two copies are not merged.
        EXPECT_EQ(entry.traits, (TextSet{"injected", "own:first"}));
    }
    EXPECT_EQ(f.host->resolvedItemsByID().at("x").identity, ItemIdentity{"tok.first"});
}

TEST(ResolutionPass, InjectedTraitsReachTheOrderButNotTheFactsOfTheDecoratedLook) {
    HostFixture f;
    auto injector = std::make_shared<ScriptedDecoration>("ext.inject", ItemFilter{}, "",
                                                         TextSet{"signify:busy"});
    // The filter matches on the very trait the other decoration injects. The item itself carries
    // only "app:x", so "ext.busy" would be asked for a look only if injected traits were counted
    // among the facts.
    ItemFilter onlyBusy;
    onlyBusy.traits = TextSet{"signify:busy"};
    auto busyMark = std::make_shared<ScriptedDecoration>("ext.busy", onlyBusy, "!");
    const auto t1 = f.host->decorations().registerDecoration(injector);
    const auto t2 = f.host->decorations().registerDecoration(busyMark);
    f.add("A", false, {sourceItem("a", "tok.a", "primary", ItemPlacement::end(), {"app:x"})});
    auto reader = f.add("R", true);
    f.resolve();

    ASSERT_EQ(reader->ordersSeen[0].size(), 1u);
    EXPECT_EQ(reader->ordersSeen[0][0].traits, (TextSet{"app:x", "signify:busy"}));
    EXPECT_TRUE(busyMark->decorated.empty()) << "the look is decorated on the item's own traits";
    ASSERT_FALSE(injector->decorated.empty());
    // The injecting decoration is asked for a look as well, and the facts it gets leave out the
    // trait it injected itself.
    EXPECT_EQ(injector->decorated.back().traits, (TextSet{"app:x"}));
}

// The decoration appends "+" to whatever label it is given, so each label shows the look it
// started from: "Trash" from the icon's title, "Fallback" from the live view's fallback, and
// nothing for the box.
TEST(ResolutionPass, DecoratedLooksStartFromTheRenderAndCoverOnlySlottedItems) {
    HostFixture f;
    auto mark = std::make_shared<ScriptedDecoration>("ext.mark", ItemFilter{}, "+");
    const auto token = f.host->decorations().registerDecoration(mark);

    SourceItem icon = sourceItem("icon", "tok.icon");
    icon.render = RenderSpec::icon(ImageRef::systemSymbol("trash"), "Trash");
    SourceItem box = sourceItem("box", "tok.box", "launchers");
    box.render = RenderSpec::box(FlexBox{});
    RenderAttributes fallback;
    fallback.label = "Fallback";
    fallback.opacity = 0.5;
    SourceItem live = sourceItem("live", "tok.live");
    live.render = RenderSpec::liveView("clock", fallback);
    SourceItem hidden = sourceItem("hidden", "tok.hidden");
    f.add("A", false, {icon, box, live, hidden});
    // Three of the four items get a slot. "hidden" is polled and placed like the others, but
    // without a slot it must have no look.
    f.layout->script = [](const std::vector<PlacedItem>&) {
        return std::vector<ResolvedSlot>{
            {"icon", "primary", 0}, {"box", "launchers", 0}, {"live", "primary", 1}};
    };
    f.resolve();

    const auto& looks = f.host->decoratedAttributesByID();
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_FALSE(looks.contains("hidden"));
    EXPECT_EQ(looks.at("icon").label, "Trash+");
    EXPECT_EQ(looks.at("icon").image, ImageRef::systemSymbol("trash"));
    // A box carries no label or image of its own, so its look starts from default attributes; the
    // whole value is compared to show that nothing but the label was touched.
    RenderAttributes decoratedDefault;
    decoratedDefault.label = "+";
    EXPECT_EQ(looks.at("box"), decoratedDefault);
    EXPECT_EQ(looks.at("live").label, "Fallback+");
    EXPECT_EQ(looks.at("live").opacity, 0.5);
    // The facts of the look carry the slot's section.
    ASSERT_FALSE(mark->decorated.empty());
    // Looks are decorated in slot order here, so index 1 is the box, the second slot the script
    // returns.
    EXPECT_EQ(mark->decorated[1].section, "launchers");
}

// Each pass hands the layout manager what the items place now, byte for byte, and gives each
// undecorated item the look it asks for now, whatever the last pass gave.
TEST(ResolutionPass, EveryFieldChangedSinceTheLastPassReachesTheLayoutAndTheLooks) {
    HostFixture f;
    // The two spellings are different bytes for the same text: é as one character (C3 A9), or e
    // followed by a combining accent (CC 81). Identities compare equal across them, so a check for
    // changes that relied on equality would keep the old bytes.
    const std::string precomposed = "tok.\xC3\xA9";
    const std::string decomposed = "tok.e\xCC\x81";
    SourceItem first =
        sourceItem("a", "tok.a", "primary", ItemPlacement::after(ItemIdentity{precomposed}));
    first.render = RenderSpec::icon(ImageRef::systemSymbol("trash"), "Trash");
    SourceItem second = sourceItem("b", precomposed);
    second.capabilities = CapabilitySet(TextSet{"open"});
    SourceItem third = sourceItem("c", "tok.c");
    auto source = f.add("A", false, {first, second, third});
    f.resolve();

    struct Case {
        const char* change;
        std::function<void(std::vector<SourceItem>&)> apply;
    };
    const std::vector<Case> cases{
        {"identifier", [](auto& items) { items[0].id = "a2"; }},
        {"section", [](auto& items) { items[0].placement.section = "launchers"; }},
        {"placement", [](auto& items) { items[1].placement.placement = ItemPlacement::start(); }},
        {"placement's identity respelled",
         [&](auto& items) {
             items[0].placement.placement = ItemPlacement::after(ItemIdentity{decomposed});
         }},
        {"identity respelled", [&](auto& items) { items[1].identity = ItemIdentity{decomposed}; }},
        {"capability keys",
         [](auto& items) { items[1].capabilities = CapabilitySet(TextSet{"close"}); }},
        {"icon title",
         [](auto& items) {
             items[0].render = RenderSpec::icon(ImageRef::systemSymbol("trash"), "Bin");
         }},
        {"icon image",
         [](auto& items) {
             items[0].render = RenderSpec::icon(ImageRef::systemSymbol("folder"), "Trash");
         }},
        {"icon to composed",
         [](auto& items) {
             RenderAttributes look;
             look.image = ImageRef::systemSymbol("trash");
             look.label = "Trash";
             look.dim = true;
             items[0].render = RenderSpec::composed(look);
         }},
        {"fewer items", [](auto& items) { items.pop_back(); }},
    };
    // The list lives outside the loop, so the changes pile up: after the first case the item is
    // "a2" for the rest of the test, and each pass differs from the one before by a single step.
    // The order of the cases matters, since later ones build on the earlier edits.
    std::vector<SourceItem> items{first, second, third};
    for (const auto& c : cases) {
        c.apply(items);
        source->setItems(items);
        f.resolve();
        const auto& placed = f.layout->calls.back();
        ASSERT_EQ(placed.size(), items.size()) << c.change;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(placed[i].id, items[i].id) << c.change;
            EXPECT_EQ(placed[i].section, items[i].placement.section) << c.change;
            EXPECT_EQ(placed[i].placement.section, items[i].placement.section) << c.change;
            EXPECT_EQ(placed[i].placement.placement, items[i].placement.placement) << c.change;
            // The comparison above accepts either spelling of the identity inside the placement,
            // so the token itself is compared here to catch a stale one.
            if (const auto* after = items[i].placement.placement.as<ItemPlacement::After>()) {
                ASSERT_NE(placed[i].placement.placement.as<ItemPlacement::After>(), nullptr);
                EXPECT_EQ(placed[i].placement.placement.as<ItemPlacement::After>()->identity.token,
                          after->identity.token)
                    << c.change;
            }
            EXPECT_EQ(placed[i].identity.token, items[i].identity.token) << c.change;
            EXPECT_EQ(placed[i].capabilityKeys, items[i].capabilities.keys()) << c.change;
        }
        const auto& looks = f.host->decoratedAttributesByID();
        // Only the first item's look is checked, because the cases that change a render all change
        // that item. No decoration is registered, so the look must equal the render's own
        // attributes.
        const auto look = looks.find(items[0].id);
        ASSERT_NE(look, looks.end()) << c.change;
        if (const auto* icon = items[0].render.as<RenderSpec::Icon>()) {
            EXPECT_EQ(look->second, icon->attributes()) << c.change;
        } else {
            EXPECT_EQ(look->second, items[0].render.as<RenderSpec::Composed>()->attributes)
                << c.change;
        }
    }
}

// The delay holds the pass inside phase one while two more sources are registered. The sources of
// that phase are settled by then, whereas the readers are gathered only when phase two begins, so
// the late reader is still polled.
TEST(ResolutionPass, ASourceRegisteredDuringPhaseOneTakesPartOnlyInTheLaterSteps) {
    HostFixture f;
    auto slow = f.add("slow", false, {sourceItem("s", "tok.s")});
    slow->setDelay(10ms);
    auto pass = f.host->resolve();
    f.executor.runUntilIdle();

    auto lateReader =
        std::make_shared<ScriptedSource>("lateReader", true, std::vector{sourceItem("r", "tok.r")});
    auto latePlain =
        std::make_shared<ScriptedSource>("latePlain", false, std::vector{sourceItem("p", "tok.p")});
    f.tokens.push_back(f.host->sources().registerSource(lateReader));
    f.tokens.push_back(f.host->sources().registerSource(latePlain));
    f.settle();
    ASSERT_TRUE(pass.isReady());

    EXPECT_TRUE(latePlain->ordersSeen.empty()) << "not polled in the phase it missed";
    ASSERT_EQ(lateReader->ordersSeen.size(), 1u) << "a reader is polled in phase two";
    EXPECT_EQ(idsOf(lateReader->ordersSeen[0]), (std::vector<std::string>{"s"}));
    // Both take part in finishing, the unpolled one with no items.
    EXPECT_EQ(idsOf(f.layout->calls.back()), (std::vector<std::string>{"s", "r"}));
}

// The pass is already waiting for the source when its registration goes. The answer still arrives
// and the pass carries on, but the items of a source no longer registered must be dropped from the
// layout, the lookups and the looks alike.
TEST(ResolutionPass, ASourceDisposedWhileItIsPolledIsPolledButItsItemsAreNotUsed) {
    HostFixture f;
    auto doomed = f.add("doomed", false, {sourceItem("d", "tok.d")});
    doomed->setDelay(10ms);
    f.add("kept", false, {sourceItem("k", "tok.k")});
    auto pass = f.host->resolve();
    f.executor.runUntilIdle();
    ASSERT_EQ(doomed->ordersSeen.size(), 1u);
    f.tokens[0]->dispose();
    f.settle();
    ASSERT_TRUE(pass.isReady());
    EXPECT_EQ(idsOf(f.layout->calls.back()), (std::vector<std::string>{"k"}));
    EXPECT_FALSE(f.host->resolvedItemsByID().contains("d"));
    EXPECT_FALSE(f.host->decoratedAttributesByID().contains("d"));
    EXPECT_EQ(pass.result(), (std::vector<ResolvedSlot>{{"k", "primary", 0}}));
}

// The first pass polls at 0ms and is answered at 10ms, the second polls at 5ms and is answered at
// 15ms. Neither joins nor cancels the other, hence two polls and two resolutions.
TEST(ResolutionPass, TwoOverlappingPassesEachFinishWithTheStateCurrentAtTheirEnd) {
    HostFixture f;
    auto a = f.add("A", false, {sourceItem("a1", "tok.a1")});
    a->setDelay(10ms);
    auto first = f.host->resolve();
    f.executor.advanceBy(5ms);
    // The scripted source settles its answer when a poll begins, so this change reaches the second
    // poll and not the one under way.
    a->setItems({sourceItem("a2", "tok.a2")});
    auto second = f.host->resolve();
    f.executor.advanceBy(5ms); // the first poll answers, with a1
    f.executor.runUntilIdle();
    ASSERT_TRUE(first.isReady());
    EXPECT_FALSE(second.isReady());
    EXPECT_EQ(first.result(), (std::vector<ResolvedSlot>{{"a1", "primary", 0}}));
    f.settle();
    ASSERT_TRUE(second.isReady());
    EXPECT_EQ(second.result(), (std::vector<ResolvedSlot>{{"a2", "primary", 0}}));
    EXPECT_EQ(f.host->resolutionCount(), 2);
    EXPECT_EQ(f.host->pollCount("A"), 2);
    // The second pass ends last, and its looks replace those of the first instead of being added
    // to them.
    EXPECT_TRUE(f.host->decoratedAttributesByID().contains("a2"));
    EXPECT_FALSE(f.host->decoratedAttributesByID().contains("a1"));
}

TEST(ResolutionPass, APassLeavesThePendingSetsAlone) {
    HostFixture f;
    f.add("A", false);
    // The signal is noted before the pass, which then polls the very source it names. Polling does
    // not count as handling the signal, so the note must still be there afterwards.
    f.host->sources().signal("A");
    f.resolve();
    EXPECT_EQ(f.host->pendingSignals(), (std::set<std::string>{"A"}));
}

// A running pass keeps the host alive by itself, so the owner may let go at any moment. Without
// that hold, the pass would resume after the 10ms delay on a host that is gone.
TEST(ResolutionPass, AHostDroppedByItsOwnerMidPassStillFinishesThePass) {
    HostFixture f;
    auto a = f.add("A", false, {sourceItem("a", "tok.a")});
    a->setDelay(10ms);
    auto pass = f.host->resolve();
    std::weak_ptr<ResolutionHost> watch = f.host;
    f.host.reset();
    f.settle();
    ASSERT_TRUE(pass.isReady());
    EXPECT_EQ(pass.result(), (std::vector<ResolvedSlot>{{"a", "primary", 0}}));
    // The finished task is still in scope here, so this also shows that the hold ends with the
    // pass and not with the task that carries its result.
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace vorlane
