// The resolution host as a container: registration, removal, signals, lookups and the
// registries it hands out.
#include "Engine/Contributions/ExtensionError.h"
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::HostFixture;
using test_support::PlainSource;
using test_support::ScriptedSource;
using test_support::sourceItem;

std::vector<std::int64_t> ranksOf(const std::vector<PlacedItem>& placed) {
    std::vector<std::int64_t> ranks;
    for (const auto& item : placed) {
        ranks.push_back(item.registrationRank);
    }
    return ranks;
}

TEST(ResolutionHost, RefusesASecondSourceWithTheSameIdentifierAndKeepsTheFirst) {
    HostFixture f;
    f.add("windows", false, {sourceItem("a", "tok.a")});
    auto twin = std::make_shared<ScriptedSource>("windows", false);
    try {
        (void)f.host->sources().registerSource(twin);
        FAIL() << "a duplicate source was registered";
    } catch (const ExtensionError& error) {
        EXPECT_EQ(error, ExtensionError::duplicateSourceID("windows"));
    }
    f.resolve();
    EXPECT_EQ(f.host->pollCount("windows"), 1);
    EXPECT_TRUE(twin->ordersSeen.empty());
}

TEST(ResolutionHost, RanksFollowRegistrationAndAreNeverReused) {
    HostFixture f;
    f.add("A", false, {sourceItem("a", "a")});
    f.add("B", false, {sourceItem("b", "b")});
    f.add("C", false, {sourceItem("c", "c")});
    f.tokens[1]->dispose();
    f.add("D", false, {sourceItem("d", "d")});
    f.resolve();
    const auto& finalCall = f.layout->calls.back();
    EXPECT_EQ(test_support::idsOf(finalCall), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(ranksOf(finalCall), (std::vector<std::int64_t>{0, 2, 3}));
}

TEST(ResolutionHost, DisposingTwiceRemovesOnceAndLeavesANewRegistrationOfTheSameIdentifier) {
    HostFixture f;
    f.add("A", false, {sourceItem("a", "a")});
    const auto first = f.tokens[0];
    first->dispose();
    f.add("A", false, {sourceItem("a2", "a2")});
    first->dispose();
    f.resolve();
    EXPECT_EQ(f.host->pollCount("A"), 1);
    ASSERT_EQ(f.layout->calls.back().size(), 1u);
    EXPECT_EQ(f.layout->calls.back()[0].id, "a2");
    EXPECT_EQ(f.layout->calls.back()[0].registrationRank, 1);
}

TEST(ResolutionHost, SourceLookupsFollowRegistrationsAndMatchCanonicallyEqualTokens) {
    HostFixture f;
    auto first = f.add("first", false, {sourceItem("a", "caf\xC3\xA9")});
    f.resolve();
    // The decomposed spelling of the same token finds the same source.
    EXPECT_EQ(f.host->sourceID(ItemIdentity{"cafe\xCC\x81"}), "first");
    // A source registered later with the same identity does not take it over.
    f.add("second", false, {sourceItem("b", "caf\xC3\xA9"), sourceItem("c", "tok.c")});
    f.resolve();
    EXPECT_EQ(f.host->sourceID(ItemIdentity{"caf\xC3\xA9"}), "first");
    EXPECT_EQ(f.host->sourceID(ItemIdentity{"tok.c"}), "second");
    // Once the first is withdrawn, its items answer for the second at once.
    f.tokens[0]->dispose();
    EXPECT_EQ(f.host->sourceID(ItemIdentity{"caf\xC3\xA9"}), "second");
    f.tokens[1]->dispose();
    EXPECT_FALSE(f.host->sourceID(ItemIdentity{"tok.c"}).has_value());
}

TEST(ResolutionHost, PollCountStartsAtZeroAndCountsAgainAfterReRegistering) {
    HostFixture f;
    f.add("A", false);
    EXPECT_EQ(f.host->pollCount("A"), 0);
    EXPECT_EQ(f.host->pollCount("nobody"), 0);
    f.resolve();
    f.resolve();
    EXPECT_EQ(f.host->pollCount("A"), 2);
    f.tokens[0]->dispose();
    f.add("A", false);
    EXPECT_EQ(f.host->pollCount("A"), 0);
}

// A source taken off the bar goes with its registration, whatever the host keeps from the
// passes it took part in: a source that stays subscribes to its services for nothing.
TEST(ResolutionHost, ASourceDisposedAfterItsPassesIsReleased) {
    HostFixture f;
    std::weak_ptr<ScriptedSource> gone;
    {
        auto source = f.add("A", false, {sourceItem("a", "a")});
        gone = source;
    }
    f.add("B", false, {sourceItem("b", "b")});
    f.resolve();
    f.resolve();
    f.tokens[0]->dispose();
    EXPECT_TRUE(gone.expired());
    f.resolve();
    EXPECT_TRUE(gone.expired());
    ASSERT_EQ(f.layout->calls.back().size(), 1u);
    EXPECT_EQ(f.layout->calls.back()[0].id, "b");
}

TEST(ResolutionHost, LookupsReadTheLastPollsAndTheEarliestSourceWins) {
    HostFixture f;
    auto early = f.add("early", false, {sourceItem("x", "tok.early")});
    auto late = f.add("late", false, {sourceItem("x", "tok.late"), sourceItem("y", "tok.y")});
    EXPECT_FALSE(f.host->sourceID(ItemIdentity{"tok.y"}).has_value())
        << "nothing has been polled yet";
    f.resolve();

    const auto items = f.host->resolvedItemsByID();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at("x").identity, ItemIdentity{"tok.early"});
    EXPECT_EQ(f.host->sourceID(ItemIdentity{"tok.late"}), "late");
    EXPECT_EQ(f.host->sourceID(ItemIdentity{"tok.y"}), "late");

    // A source that would produce an identity at its next poll is not consulted.
    early->setItems({sourceItem("z", "tok.z")});
    EXPECT_FALSE(f.host->sourceID(ItemIdentity{"tok.z"}).has_value());
    EXPECT_EQ(f.host->sourceID(ItemIdentity{"tok.early"}), "early");
}

// The source lookups are indexed and the index kept over polls that give the same identities;
// each case re-polls with identities changed in a way a kept index would still answer wrongly.
TEST(ResolutionHost, SourceLookupsFollowEachPollThatChangesTheIdentities) {
    struct Case {
        const char* name;
        std::vector<SourceItem> next;
        std::vector<std::string> found;
        std::vector<std::string> gone;
    };
    const std::vector<Case> cases = {
        {"the same item under a new identity",
         {sourceItem("a", "tok.a"), sourceItem("b", "tok.new")},
         {"tok.a", "tok.new"},
         {"tok.b"}},
        {"one item fewer", {sourceItem("a", "tok.a")}, {"tok.a"}, {"tok.b"}},
        {"one item more",
         {sourceItem("a", "tok.a"), sourceItem("b", "tok.b"), sourceItem("c", "tok.c")},
         {"tok.a", "tok.b", "tok.c"},
         {}},
        {"no items", {}, {}, {"tok.a", "tok.b"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HostFixture f;
        auto source = f.add("windows", false, {sourceItem("a", "tok.a"), sourceItem("b", "tok.b")});
        f.resolve();
        ASSERT_EQ(f.host->sourceID(ItemIdentity{"tok.b"}), "windows");
        source->setItems(testCase.next);
        f.resolve();
        for (const auto& token : testCase.found) {
            EXPECT_EQ(f.host->sourceID(ItemIdentity{token}), "windows") << token;
        }
        for (const auto& token : testCase.gone) {
            EXPECT_FALSE(f.host->sourceID(ItemIdentity{token}).has_value()) << token;
        }
    }
}

// A later source's identity that an earlier source now gives as well answers for the earlier
// one, although the later source's own poll gave what it gave before.
TEST(ResolutionHost, SourceLookupsFollowAnEarlierSourceTakingAnIdentity) {
    HostFixture f;
    auto early = f.add("early", false, {sourceItem("x", "tok.x")});
    f.add("late", false, {sourceItem("y", "tok.y")});
    f.resolve();
    ASSERT_EQ(f.host->sourceID(ItemIdentity{"tok.y"}), "late");
    early->setItems({sourceItem("x", "tok.y")});
    f.resolve();
    EXPECT_EQ(f.host->sourceID(ItemIdentity{"tok.y"}), "early");
    EXPECT_FALSE(f.host->sourceID(ItemIdentity{"tok.x"}).has_value());
}

// Readers keep the sources they were given while the source generation stands, so it must move
// with every change after which some identity answers another source (or none), and should stay
// over polls that give the same identities, or nothing could be kept.
TEST(ResolutionHost, TheSourceGenerationMovesExactlyWhenAnIdentityCouldAnswerAnotherSource) {
    struct Case {
        const char* name;
        std::function<void(HostFixture&, ScriptedSource& early)> change;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"the same identities polled again", [](HostFixture& f, ScriptedSource&) { f.resolve(); },
         false},
        {"the same identities with another look",
         [](HostFixture& f, ScriptedSource& early) {
             SourceItem changed = sourceItem("x", "tok.x");
             changed.render = RenderSpec::icon(ImageRef::systemSymbol("macwindow"));
             early.setItems({changed});
             f.resolve();
         },
         false},
        {"an earlier source takes a later one's identity",
         [](HostFixture& f, ScriptedSource& early) {
             early.setItems({sourceItem("x", "tok.x"), sourceItem("y", "tok.y")});
             f.resolve();
         },
         true},
        {"an identity given up",
         [](HostFixture& f, ScriptedSource& early) {
             early.setItems({});
             f.resolve();
         },
         true},
        {"a source registered",
         [](HostFixture& f, ScriptedSource&) { f.add("another", false, {}); }, true},
        {"a source disposed", [](HostFixture& f, ScriptedSource&) { f.tokens.front()->dispose(); },
         true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HostFixture f;
        auto early = f.add("early", false, {sourceItem("x", "tok.x")});
        f.add("late", false, {sourceItem("y", "tok.y")});
        f.resolve();
        ASSERT_EQ(f.host->sourceID(ItemIdentity{"tok.y"}), "late");
        const std::uint64_t before = f.host->sourceGeneration();
        testCase.change(f, *early);
        EXPECT_EQ(f.host->sourceGeneration() != before, testCase.moves);
    }
}

TEST(ResolutionHost, RefusesEveryLayoutManagerIncludingItsOwn) {
    HostFixture f;
    const auto registry = f.host->layoutRegistry();
    EXPECT_EQ(registry, f.host->layoutRegistry()) << "made once";
    for (const std::shared_ptr<LayoutManager>& manager :
         {std::shared_ptr<LayoutManager>(f.layout),
          std::shared_ptr<LayoutManager>(std::make_shared<test_support::RecordingLayout>())}) {
        try {
            (void)registry->registerLayoutManager(manager);
            FAIL() << "a layout manager was accepted";
        } catch (const ExtensionError& error) {
            EXPECT_EQ(error, ExtensionError::layoutManagerAlreadyRegistered());
        }
    }
    EXPECT_EQ(&f.host->activeLayoutManager(), f.layout.get());
}

TEST(ResolutionHost, ApplyingSectionsStartsNoPassAndKeepsTheCache) {
    HostFixture f;
    f.add("A", false, {sourceItem("a", "a")});
    f.resolve();
    const auto cache = f.host->decoratedAttributesByID();
    const auto calls = f.layout->calls.size();
    SectionModel other{{SectionSpec{"widgets", MainAlign::end}}, "widgets"};
    f.host->applySections(other);
    f.settle();
    EXPECT_EQ(f.host->resolutionCount(), 1);
    EXPECT_EQ(f.host->decoratedAttributesByID(), cache);
    EXPECT_EQ(f.layout->calls.size(), calls);
    EXPECT_EQ(f.host->sectionModel(), other);
    f.resolve();
    EXPECT_EQ(f.layout->sectionModels.back(), other);
}

TEST(ResolutionHost, SignalsNoteOnlyRegisteredSourcesAndOnlyOnce) {
    HostFixture f;
    f.add("A", false);
    auto& sources = f.host->sources();
    sources.signal("A");
    sources.signal("A");
    sources.signal("ghost");
    EXPECT_EQ(f.host->pendingSignals(), (std::set<std::string>{"A"}));
}

// What a poll kept of an item, byte for byte where equality would let a respelling pass.
std::string bytesOf(const SourceItem& item) {
    std::string traits;
    for (const auto& trait : item.traits) {
        traits += trait + ",";
    }
    const auto* icon = item.render.as<RenderSpec::Icon>();
    return item.id + "|" + item.identity.token + "|" + item.placement.section + "|" + traits + "|" +
           (icon && icon->title ? *icon->title : "-");
}

SourceItem titled(std::string id, std::string token, std::string title, TextSet traits = {}) {
    SourceItem item = sourceItem(std::move(id), std::move(token), "primary", ItemPlacement::end(),
                                 std::move(traits));
    item.render = RenderSpec::icon(ImageRef::systemSymbol("app"), std::move(title));
    return item;
}

// The items are kept from poll to poll and only what changed is replaced, so each case changes
// the items the way a kept item would go stale: after it, every way of reading the items gives
// the second poll's items exactly, the earliest source winning an identifier.
TEST(ResolutionHost, TheItemsReadAfterAPollAreThatPollsWhateverItChanged) {
    struct Case {
        const char* name;
        std::vector<SourceItem> early;
        std::vector<SourceItem> late;
    };
    // "tok.é" precomposed, and the same identity decomposed.
    const std::string composed = "tok.\xC3\xA9";
    const std::string decomposed = "tok.e\xCC\x81";
    const std::vector<SourceItem> early = {titled("a", composed, "A"), titled("b", "tok.b", "B")};
    const std::vector<SourceItem> late = {titled("c", "tok.c", "C")};
    const std::vector<Case> cases = {
        {"nothing changed", early, late},
        {"one look changed", {titled("a", composed, "A"), titled("b", "tok.b", "B2")}, late},
        {"a token respelled", {titled("a", decomposed, "A"), titled("b", "tok.b", "B")}, late},
        {"an identifier changed", {titled("a", composed, "A"), titled("b2", "tok.b", "B")}, late},
        {"a trait added", {titled("a", composed, "A", {"app:x"}), titled("b", "tok.b", "B")}, late},
        {"an item fewer", {titled("b", "tok.b", "B")}, late},
        {"a later source's identifier taken",
         {titled("a", composed, "A"), titled("c", "tok.c2", "C2")},
         late},
        {"the later source's items swapped",
         early,
         {titled("d", "tok.d", "D"), titled("c", "tok.c", "C")}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HostFixture f;
        auto first = f.add("early", false, early);
        auto second = f.add("late", false, late);
        f.resolve();
        (void)f.host->takeResolvedItems();
        first->setItems(testCase.early);
        second->setItems(testCase.late);
        f.resolve();

        std::vector<std::string> expected;
        std::set<std::string> ids;
        for (const auto* items : {&testCase.early, &testCase.late}) {
            for (const auto& item : *items) {
                if (ids.insert(item.id).second) {
                    expected.push_back(bytesOf(item));
                }
            }
        }
        const auto byID = f.host->resolvedItemsByID();
        std::vector<std::string> fromTable;
        for (const auto& bytes : expected) {
            const std::string id = bytes.substr(0, bytes.find('|'));
            ASSERT_TRUE(byID.contains(id)) << id;
            fromTable.push_back(bytesOf(byID.at(id)));
        }
        EXPECT_EQ(fromTable, expected);
        EXPECT_EQ(byID.size(), expected.size());
        // Taken once the poll's own list comes; taken again before the next poll, a copy.
        for (const char* taking : {"handed over", "copied"}) {
            SCOPED_TRACE(taking);
            const auto taken = f.host->takeResolvedItems();
            std::vector<std::string> listed;
            for (const auto& item : taken.items) {
                listed.push_back(bytesOf(item));
            }
            EXPECT_EQ(listed, expected);
            ASSERT_TRUE(taken.positions);
            EXPECT_EQ(taken.positions->size(), taken.items.size());
            for (std::size_t i = 0; i < taken.items.size(); ++i) {
                EXPECT_EQ(taken.positions->at(taken.items[i].id), i) << taken.items[i].id;
            }
        }
    }
}

// An item polled again with the same keys may come with other handlers (a source that builds
// its items anew binds them afresh): the ones called are those of the latest poll.
TEST(ResolutionHost, TheCapabilitiesCalledAreThoseOfTheLatestPoll) {
    const auto answering = [](std::string answer) {
        SourceItem item = sourceItem("a", "tok.a");
        item.capabilities.vendRaw("activate", [answer](CapabilityBytes) {
            return [](std::string text) -> platform::Task<CapabilityBytes> {
                co_return CapabilityBytes(text.begin(), text.end());
            }(answer);
        });
        return item;
    };
    HostFixture f;
    auto source = f.add("windows", false, {answering("first")});
    f.resolve();
    source->setItems({answering("second")});
    f.resolve();
    for (const char* reading : {"by identifier", "taken"}) {
        SCOPED_TRACE(reading);
        const SourceItem item = std::string(reading) == "taken"
                                    ? f.host->takeResolvedItems().items.at(0)
                                    : f.host->resolvedItemsByID().at("a");
        auto call = item.capabilities.invokeRaw("activate", {});
        f.settle();
        const auto answer = call.result();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(std::string(answer->begin(), answer->end()), "second");
    }
}

// A pass keeps what the layout manager was handed and the table of looks, and brings only what
// a poll changed in line; each case changes the items or the pins after a first pass the way a
// kept list or table would go stale. What the layout manager is handed and the looks afterwards
// are what a host that never saw the first items makes of the same ones.
TEST(ResolutionHost, WhatAPassHandsOnIsWhatAFreshHostMakesOfTheSameItems) {
    const auto withKeys = [](SourceItem item, std::string key) {
        item.capabilities = CapabilitySet(TextSet{std::move(key)});
        return item;
    };
    struct Case {
        const char* name;
        std::vector<SourceItem> items;
        // A pin for every monitor and Space on the second item, written after the first pass.
        std::optional<ItemPlacement> pin;
    };
    const std::vector<SourceItem> first = {titled("a", "tok.a", "A"), titled("b", "tok.b", "B"),
                                           titled("c", "tok.c", "C")};
    const std::vector<Case> cases = {
        {"nothing changed", first, std::nullopt},
        {"one look changed",
         {titled("a", "tok.a", "A"), titled("b", "tok.b", "B2"), titled("c", "tok.c", "C")},
         std::nullopt},
        {"one look changed and the order with it",
         {titled("b", "tok.b", "B2"), titled("a", "tok.a", "A"), titled("c", "tok.c", "C")},
         std::nullopt},
        {"one item in another section",
         {titled("a", "tok.a", "A"),
          [&] {
              SourceItem moved = titled("b", "tok.b", "B");
              moved.placement.section = "launchers";
              return moved;
          }(),
          titled("c", "tok.c", "C")},
         std::nullopt},
        {"one item's own placement changed",
         {titled("a", "tok.a", "A"),
          [&] {
              SourceItem moved = titled("b", "tok.b", "B");
              moved.placement.placement = ItemPlacement::start();
              return moved;
          }(),
          titled("c", "tok.c", "C")},
         std::nullopt},
        {"one item with a verb more",
         {titled("a", "tok.a", "A"), withKeys(titled("b", "tok.b", "B"), "activate"),
          titled("c", "tok.c", "C")},
         std::nullopt},
        {"one identifier changed, the look with it",
         {titled("a", "tok.a", "A"), titled("b2", "tok.b", "B2"), titled("c", "tok.c", "C")},
         std::nullopt},
        {"a pin written", first, ItemPlacement::pinned(0)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HostFixture f;
        auto source = f.add("windows", false, first);
        f.resolve();
        source->setItems(testCase.items);
        if (testCase.pin) {
            f.host->overrides().setPlacement(*testCase.pin, "windows", ItemIdentity{"tok.b"},
                                             ContextKey::everywhere());
        }
        const auto slots = f.resolve();

        HostFixture fresh;
        fresh.add("windows", false, testCase.items);
        if (testCase.pin) {
            fresh.host->overrides().setPlacement(*testCase.pin, "windows", ItemIdentity{"tok.b"},
                                                 ContextKey::everywhere());
        }
        const auto freshSlots = fresh.resolve();

        EXPECT_EQ(slots, freshSlots);
        ASSERT_EQ(f.layout->calls.size(), 4u);
        EXPECT_EQ(f.layout->calls[2], fresh.layout->calls[0]) << "the provisional layout";
        EXPECT_EQ(f.layout->calls[3], fresh.layout->calls[1]) << "the finish";
        EXPECT_EQ(f.host->decoratedAttributesByID(), fresh.host->decoratedAttributesByID());
        EXPECT_EQ(f.host->lastSlots(), freshSlots);
    }
}

// A look a decoration gave is no item's own: once the decoration goes, the next pass shows the
// item's own look again, though neither the items nor the slots changed.
TEST(ResolutionHost, LooksComeBackToTheItemsOwnOnceTheDecorationGoes) {
    HostFixture f;
    f.add("windows", false, {titled("a", "tok.a", "A")});
    f.resolve();
    auto decoration =
        std::make_shared<test_support::ScriptedDecoration>("marks", ItemFilter{}, " (marked)");
    auto token = f.host->decorations().registerDecoration(decoration);
    f.resolve();
    ASSERT_EQ(f.host->decoratedAttributesByID().at("a").label, "A (marked)");
    token->dispose();
    f.resolve();
    EXPECT_EQ(f.host->decoratedAttributesByID().at("a").label, "A");
}

TEST(ResolutionHost, ListsMembershipMutableSourcesInRegistrationOrder) {
    HostFixture f;
    auto first = f.add("launchers", false);
    f.tokens.push_back(f.host->sources().registerSource(std::make_shared<PlainSource>("plain")));
    auto second = f.add("documents", false);
    const auto found = f.host->membershipMutableSources();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], first);
    EXPECT_EQ(found[1], second);
}

// The registries, tokens and window observe the host weakly: kept past it, they do nothing.
TEST(ResolutionHost, WhatOutlivesTheHostDoesNothing) {
    HostFixture f;
    f.add("A", false);
    const auto registry = f.host->sourceRegistry();
    const auto token = f.tokens[0];
    std::weak_ptr<ResolutionHost> watch = f.host;
    f.host.reset();
    ASSERT_TRUE(watch.expired()) << "something kept the host alive";

    auto source = std::make_shared<ScriptedSource>("B", false);
    const auto late = registry->registerSource(source);
    ASSERT_NE(late, nullptr);
    late->dispose();
    registry->signal("A");
    token->dispose();
    auto flush = f.window->closeWindow();
    f.settle();
    EXPECT_TRUE(flush.isReady());
    EXPECT_TRUE(source->ordersSeen.empty());
}

TEST(ResolutionHost, DecorationInvalidationsAreNotedOnlyForRegisteredDecorations) {
    HostFixture f;
    const auto token = f.host->decorations().registerDecoration(
        std::make_shared<test_support::ScriptedDecoration>("ext.mark", ItemFilter{}, "*"));
    f.host->invalidateDecoration("ext.other");
    EXPECT_TRUE(f.host->pendingDecorationRefresh().empty());
    f.host->invalidateDecoration("ext.mark");
    f.host->invalidateDecoration("ext.mark");
    EXPECT_EQ(f.host->pendingDecorationRefresh(), (std::set<std::string>{"ext.mark"}));
    token->dispose();
    f.host->invalidateDecoration("ext.mark");
    EXPECT_EQ(f.host->pendingDecorationRefresh().size(), 1u);
}

} // namespace
} // namespace vorlane
