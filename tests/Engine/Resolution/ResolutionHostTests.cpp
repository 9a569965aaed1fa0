// The resolution host as a container: registration, removal, signals, lookups and the
// registries it hands out.
#include "Engine/Contributions/ExtensionError.h"
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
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
