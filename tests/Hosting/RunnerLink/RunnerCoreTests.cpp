// The runner's core: polling its extension's sources in order and leaving out what cannot cross,
// the search for the item that answers a capability call (the named item's own handler when the
// call names one), failures as text while a cancelled call stays cancelled, and decorations
// applied for the host.
#include "Hosting/RunnerLink/RunnerCore.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/WireLowering.h"
#include "Hosting/RunnerLink/LinkMessage.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "tests/Engine/Layout/FlexTestSupport.h"
#include "tests/Hosting/RunnerLink/RunnerLinkTestSupport.h"
#include "tests/Support/CancelWhileWaiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::answering;
using test_support::Calls;
using test_support::failing;
using test_support::itemWith;
using test_support::Probe;
using test_support::ScriptedSource;

using test_support::leafChild;

FlexBox around(FlexChild child) {
    FlexBox box;
    box.children.push_back(std::move(child));
    return box;
}

SourceItem looking(std::string id, RenderSpec render) {
    SourceItem item = itemWith(id, "id:" + id, CapabilitySet());
    item.render = std::move(render);
    return item;
}

CapabilitySet offering(const std::string& key,
                       std::function<platform::Task<test_support::Answer>(Probe)> handler) {
    CapabilitySet set;
    set.vend<Probe, test_support::Answer>(key, std::move(handler));
    return set;
}

std::vector<std::string> idsOf(const std::vector<WireSourceItem>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(item.id);
    }
    return ids;
}

// Answers only after an hour of virtual time, so a test ends it by cancelling.
platform::Task<test_support::Answer> answerAfterAnHour(platform::Executor* clock) {
    co_await platform::sleepFor(*clock, std::chrono::hours(1));
    co_return test_support::Answer{"slow", 1};
}

const OrderedItem kOrdered{"w1", ItemIdentity{"app:mail"}, "primary", TextSet{"app:mail"}};

class RunnerCoreTest : public test_support::ExecutorFixture {
protected:
    // Loads the core again with an extension that registers every source added so far.
    std::shared_ptr<ScriptedSource> addSource(std::string id, std::vector<SourceItem> items) {
        auto source = std::make_shared<ScriptedSource>(std::move(id), std::move(items));
        registered.push_back(source);
        test_support::loadInto(core, registered);
        return source;
    }

    CapabilityInvocationResult run(std::string key, std::optional<std::string> identity,
                                   std::int64_t probe = 1) {
        std::optional<ItemIdentity> named;
        if (identity) {
            named = ItemIdentity{*identity};
        }
        return finish(core.invoke(
            CapabilityInvocation{std::move(key), *writeLinkRecord(Probe{probe}), named}));
    }

    static LinkBytes answerBytes(std::string from, std::int64_t value) {
        return *writeLinkRecord(test_support::Answer{std::move(from), value});
    }

    RunnerCore core;
    std::vector<std::shared_ptr<ItemSource>> registered;
    Calls calls = std::make_shared<std::vector<std::string>>();
};

TEST_F(RunnerCoreTest, PollConcatenatesTheSourcesAndLeavesOutWhatCannotCross) {
    RenderAttributes fallback;
    fallback.label = "12:00";
    FlexBox deep = around(FlexChild{
        1, FlexContent::box(around(FlexChild{
               1, FlexContent::box(around(leafChild(Leaf::liveView("clock", fallback))))}))});
    auto first = addSource(
        "first", {looking("icon", RenderSpec::icon(ImageRef::asset("a"), "A")),
                  looking("live", RenderSpec::liveView("clock", fallback)),
                  looking("static box", RenderSpec::box(around(leafChild(Leaf::label("x"))))),
                  looking("deep live", RenderSpec::box(deep)),
                  looking("composed", RenderSpec::composed(fallback))});
    auto second = addSource("second", {looking("second's", RenderSpec())});

    const auto wire = finish(core.pollItems({kOrdered}));
    EXPECT_EQ(idsOf(wire),
              (std::vector<std::string>{"icon", "static box", "composed", "second's"}));
    EXPECT_EQ(wire.front(), loweredToWire(first->current.front()));
    // Each source is handed the order it was polled with.
    ASSERT_EQ(first->orders.size(), 1u);
    ASSERT_EQ(second->orders.size(), 1u);
    EXPECT_EQ(first->orders.front(), std::vector<OrderedItem>{kOrdered});
    EXPECT_EQ(second->orders.front(), std::vector<OrderedItem>{kOrdered});
}

TEST_F(RunnerCoreTest, AnEmptyCoreOrOneWhoseLoadFailedHasNothingToPollOrInvoke) {
    EXPECT_TRUE(finish(core.pollItems({})).empty());
    EXPECT_EQ(run("k", std::nullopt), CapabilityInvocationResult::absent());

    auto source = addSource("s", {itemWith("a", "id:a", offering("k", answering("a", calls)))});
    ASSERT_EQ(run("k", std::nullopt), CapabilityInvocationResult::value(answerBytes("a", 10)));

    // A later load that does not end ready empties the core before it activates anything.
    auto crashing = std::make_shared<test_support::ScriptedExtension>(
        test_support::runnerManifest({ContributionKind::itemSource}),
        [source](ExtensionContext& context) {
            (void)context.sources()->registerSource(source);
            throw std::runtime_error("activation failed");
        });
    EXPECT_EQ(core.load(test_support::candidateOf(crashing)),
              RunnerLoadStatus::crashedOnActivate());
    EXPECT_TRUE(core.sources().empty()) << "what the failed activation registered stays out";
    source->orders.clear();
    EXPECT_TRUE(finish(core.pollItems({kOrdered})).empty());
    EXPECT_EQ(run("k", std::nullopt), CapabilityInvocationResult::absent());
    EXPECT_TRUE(source->orders.empty()) << "no source is asked";
}

TEST_F(RunnerCoreTest, TheNamedItemsOwnHandlerAnswers) {
    // Two items of one source offer the same key, and a second source offers it once more.
    auto first =
        addSource("first", {itemWith("a", "id:a", offering("open", answering("a", calls))),
                            itemWith("b", "id:b", offering("open", answering("b", calls)))});
    addSource("second", {itemWith("c", "id:c", offering("open", answering("c", calls)))});

    struct Case {
        const char* identity;
        const char* answeredBy;
    };
    for (const Case c : {Case{"id:b", "b"}, Case{"id:a", "a"}, Case{"id:c", "c"}}) {
        SCOPED_TRACE(c.identity);
        calls->clear();
        EXPECT_EQ(run("open", c.identity, 4),
                  CapabilityInvocationResult::value(answerBytes(c.answeredBy, 40)));
        EXPECT_EQ(*calls, std::vector<std::string>{c.answeredBy}) << "no other handler ran";
    }
    // The items are gathered with an empty order.
    EXPECT_TRUE(first->orders.back().empty());
}

TEST_F(RunnerCoreTest, WithoutANamedItemTheFirstItemWithAHandlerAnswers) {
    addSource("first", {itemWith("plain", "id:plain", CapabilitySet()),
                        // Lists the key without a handler: passed over.
                        itemWith("listed", "id:listed", CapabilitySet(TextSet{"open"})),
                        itemWith("a", "id:a", offering("open", answering("a", calls))),
                        itemWith("b", "id:b", offering("open", answering("b", calls)))});

    EXPECT_EQ(run("open", std::nullopt), CapabilityInvocationResult::value(answerBytes("a", 10)));
    EXPECT_EQ(*calls, std::vector<std::string>{"a"});
    EXPECT_EQ(run("close", std::nullopt), CapabilityInvocationResult::absent());
}

TEST_F(RunnerCoreTest, ANamedItemWithoutAHandlerOrAbsentIsNoAnswer) {
    addSource("first", {itemWith("listed", "id:listed", CapabilitySet(TextSet{"open"})),
                        itemWith("a", "id:a", offering("open", answering("a", calls)))});

    // Another item's handler for the key must not stand in for the named item.
    EXPECT_EQ(run("open", "id:listed"), CapabilityInvocationResult::absent());
    EXPECT_EQ(run("open", "id:gone"), CapabilityInvocationResult::absent());
    EXPECT_EQ(run("close", "id:a"), CapabilityInvocationResult::absent());
    EXPECT_TRUE(calls->empty());
}

TEST_F(RunnerCoreTest, AFailingHandlerAnswersWithItsTextAndStopsTheSearch) {
    CapabilitySet odd;
    odd.vendRaw("odd", [](CapabilityBytes) -> platform::Task<CapabilityBytes> {
        throw 42;
        co_return CapabilityBytes{};
    });
    addSource("first",
              {itemWith("broken", "id:broken", offering("open", failing("disk full", calls))),
               itemWith("odd", "id:odd", std::move(odd)),
               itemWith("a", "id:a", offering("open", answering("a", calls)))});

    EXPECT_EQ(run("open", std::nullopt), CapabilityInvocationResult::failure("disk full"));
    EXPECT_EQ(*calls, std::vector<std::string>{"failed: disk full"})
        << "the later item is not asked";

    // An error that is no std::exception still answers failure, with a fixed text.
    const auto unnamed = run("odd", "id:odd");
    ASSERT_TRUE(unnamed.is<CapabilityInvocationResult::Failure>());
    EXPECT_FALSE(unnamed.as<CapabilityInvocationResult::Failure>()->text.empty());

    // Bytes the typed handler cannot read fail in the handler, and so answer failure.
    const auto unreadable = finish(
        core.invoke(CapabilityInvocation{"open", LinkBytes{'{', '}'}, ItemIdentity{"id:a"}}));
    EXPECT_TRUE(unreadable.is<CapabilityInvocationResult::Failure>());
}

// A call given up while the handler is awaited ends as cancelled, never as the handler's failure.
TEST_F(RunnerCoreTest, ACallCancelledWhileTheHandlerIsAwaitedEndsCancelledNotFailed) {
    platform::Executor* clock = &executor;
    addSource("first", {itemWith("slow", "id:slow", offering("open", [clock](Probe) {
                                     return answerAfterAnHour(clock);
                                 }))});
    auto handle = platform::spawn(executor, [this] {
        return core.invoke(
            CapabilityInvocation{"open", *writeLinkRecord(Probe{1}), ItemIdentity{"id:slow"}});
    });
    test_support::cancelWhileWaiting(executor, handle);
    EXPECT_THROW(handle.result(), platform::CancellationError);
}

TEST_F(RunnerCoreTest, ACoreDestroyedMidCallLetsItsPollAndInvocationFinish) {
    auto owned = std::make_unique<RunnerCore>();
    // Only the core holds the source, so the calls must keep what they started with.
    test_support::loadInto(
        *owned,
        {std::make_shared<ScriptedSource>(
            "s", std::vector{itemWith("a", "id:a", offering("k", answering("a", calls)))})});
    auto poll = owned->pollItems({kOrdered});
    auto call = owned->invoke(CapabilityInvocation{"k", *writeLinkRecord(Probe{1}), std::nullopt});
    ASSERT_FALSE(poll.isReady());
    ASSERT_FALSE(call.isReady());
    owned.reset();
    EXPECT_EQ(idsOf(finish(std::move(poll))), std::vector<std::string>{"a"});
    EXPECT_EQ(finish(std::move(call)), CapabilityInvocationResult::value(answerBytes("a", 10)));
    EXPECT_EQ(*calls, std::vector<std::string>{"a"});
}

// Labels items of one section and marks them with a trait.
class SectionDecoration final : public ItemDecoration {
public:
    SectionDecoration(std::string id, std::string section, std::string label, TextSet traits)
        : id_(std::move(id)), section_(std::move(section)), label_(std::move(label)),
          traits_(std::move(traits)) {}
    std::string id() const override { return id_; }
    ItemFilter filter() const override {
        return ItemFilter{std::nullopt, TextSet{section_}, std::nullopt, std::nullopt};
    }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        RenderAttributes changed = attributes;
        changed.label = changed.label.value_or("") + label_;
        return changed;
    }
    TextSet traits(const ItemFacts&) override { return traits_; }

private:
    std::string id_;
    std::string section_;
    std::string label_;
    TextSet traits_;
};

TEST_F(RunnerCoreTest, DecoratingAppliesTheMatchingDecorationsInOrder) {
    test_support::loadInto(
        core, {},
        {std::make_shared<SectionDecoration>("x.one", "primary", "+1", TextSet{"signify:one"}),
         std::make_shared<SectionDecoration>("x.other", "widgets", "+w", TextSet{"signify:w"}),
         std::make_shared<SectionDecoration>("x.two", "primary", "+2", TextSet{"signify:two"})});
    ASSERT_EQ(core.decorations().size(), 3u);

    RenderAttributes attributes;
    attributes.label = "Mail";
    const ItemFacts facts{"w1", ItemIdentity{"app:mail"}, "primary", TextSet{"activate"},
                          TextSet{}};
    RenderAttributes expected = attributes;
    expected.label = "Mail+1+2";
    EXPECT_EQ(core.decorate(attributes, facts),
              (WireDecorationResult{expected, TextSet{"signify:one", "signify:two"}}));

    // An empty core changes nothing.
    EXPECT_EQ(RunnerCore().decorate(attributes, facts),
              (WireDecorationResult{attributes, TextSet{}}));
}

} // namespace
} // namespace vorlane
