// The runner link end to end: a host-side isolated source over a transport (bytes through the
// in-process loopback to the runner service, or the runner core called directly) reaching the
// items of an extension in the runner. Host items equal the runner's, each host item's
// capability runs the handler of that very item, and failures and absences arrive as the
// transport's errors.
#include "Hosting/RunnerLink/ByteRunnerTransport.h"
#include "Hosting/RunnerLink/IsolatedSource.h"
#include "Hosting/RunnerLink/LoopbackRunnerLink.h"
#include "Hosting/RunnerLink/RunnerBackedTransport.h"
#include "Hosting/RunnerLink/RunnerCore.h"
#include "Hosting/RunnerLink/RunnerService.h"
#include "Hosting/RunnerLink/TransportErrors.h"

#include "tests/Hosting/RunnerLink/RunnerLinkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::Answer;
using test_support::answering;
using test_support::Calls;
using test_support::failing;
using test_support::itemWith;
using test_support::Probe;
using test_support::ScriptedSource;

enum class Carrier { bytesThroughLoopback, runnerCoreDirectly };

std::string carrierName(const testing::TestParamInfo<Carrier>& info) {
    return info.param == Carrier::bytesThroughLoopback ? "BytesThroughLoopback"
                                                       : "RunnerCoreDirectly";
}

FlexBox twoLeaves() {
    FlexBox box;
    box.children = {FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::asset("dot"), 12))},
                    FlexChild{1, FlexContent::leaf(Leaf::label("3 unread"))}};
    return box;
}

class RunnerLinkEndToEnd : public test_support::ExecutorFixture,
                           public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();

        // Two items offer "open", each with a handler of its own.
        CapabilitySet inbox(TextSet{"listed"});
        inbox.vend<Probe, Answer>("open", answering("inbox", calls));
        inbox.vend<Probe, Answer>("broken", failing("disk full", calls));
        SourceItem inboxItem = itemWith("inbox", "app:mail/inbox", inbox);
        inboxItem.render = RenderSpec::icon(ImageRef::hostImage("mail-icon"), "Inbox");
        inboxItem.traits = {"app:com.example.mail", "signify:unread"};
        inboxItem.placement = Placement{"launchers", ItemPlacement::index(1)};

        CapabilitySet outbox;
        outbox.vend<Probe, Answer>("open", answering("outbox", calls));
        SourceItem outboxItem = itemWith("outbox", "app:mail/outbox", outbox);
        outboxItem.render = RenderSpec::box(twoLeaves());

        SourceItem clock = itemWith("clock", "app:clock", CapabilitySet());
        clock.render = RenderSpec::liveView("clock", RenderAttributes{});

        runnerSource = std::make_shared<ScriptedSource>(
            "mail", std::vector<SourceItem>{inboxItem, clock, outboxItem}, true);
        test_support::loadInto(*core, {runnerSource});

        std::shared_ptr<RunnerTransport> transport;
        if (GetParam() == Carrier::bytesThroughLoopback) {
            auto service = std::make_shared<RunnerService>(core);
            transport = std::make_shared<ByteRunnerTransport>(
                std::make_shared<LoopbackRunnerLink>(service));
        } else {
            transport = std::make_shared<RunnerBackedTransport>(core);
        }
        hostSource = std::make_shared<IsolatedSource>("ext.mail.items", true, transport);
    }

    std::vector<SourceItem> hostItems(std::vector<OrderedItem> order = {}) {
        return finish(hostSource->items(std::move(order)));
    }

    // The error type E that the task failed with, or nothing (also when it failed otherwise).
    template <class E, class T> std::optional<E> failureOf(platform::Task<T> task) {
        try {
            (void)finish(std::move(task));
        } catch (const E& error) {
            return error;
        } catch (...) {
            ADD_FAILURE() << "failed with another error";
            return std::nullopt;
        }
        ADD_FAILURE() << "did not fail";
        return std::nullopt;
    }

    Calls calls = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<RunnerCore> core = std::make_shared<RunnerCore>();
    std::shared_ptr<ScriptedSource> runnerSource;
    std::shared_ptr<IsolatedSource> hostSource;
};

TEST_P(RunnerLinkEndToEnd, HostItemsEqualTheRunnersExceptTheLiveView) {
    EXPECT_EQ(hostSource->id(), "ext.mail.items");
    EXPECT_TRUE(hostSource->readsOrder());

    const std::vector<OrderedItem> order{{"w1", ItemIdentity{"window:com.example.mail:7"},
                                          "primary", TextSet{"app:com.example.mail"}}};
    const auto items = hostItems(order);
    const auto& runnerItems = runnerSource->current;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], runnerItems[0]);
    EXPECT_EQ(items[1], runnerItems[2]);
    EXPECT_EQ(items[0].capabilities.keys(), (TextSet{"broken", "listed", "open"}));
    EXPECT_TRUE(items[0].capabilities.hasHandler("listed"))
        << "on the host every key forwards; the runner decides what answers";
    EXPECT_EQ(runnerSource->orders, std::vector<std::vector<OrderedItem>>{order})
        << "the runner's source is polled with the host's order";
    EXPECT_TRUE(calls->empty()) << "polling runs no capability";
}

TEST_P(RunnerLinkEndToEnd, EachHostItemReachesItsOwnHandler) {
    const auto items = hostItems();
    ASSERT_EQ(items.size(), 2u);

    // The outbox comes second in the runner, behind another item offering "open".
    EXPECT_EQ(finish(items[1].capabilities.invoke<Probe, Answer>("open", Probe{2})),
              (Answer{"outbox", 20}));
    EXPECT_EQ(finish(items[0].capabilities.invoke<Probe, Answer>("open", Probe{3})),
              (Answer{"inbox", 30}));
    EXPECT_EQ(*calls, (std::vector<std::string>{"outbox", "inbox"}));

    // The raw form carries the argument and result bytes unchanged.
    const auto raw = finish(items[1].capabilities.invokeRaw("open", *writeLinkRecord(Probe{5})));
    EXPECT_EQ(raw, writeLinkRecord(Answer{"outbox", 50}));
}

TEST_P(RunnerLinkEndToEnd, FailuresAndAbsencesArriveAsTransportErrors) {
    const auto items = hostItems();
    ASSERT_EQ(items.size(), 2u);

    const auto failure = failureOf<TransportFailure>(
        items[0].capabilities.invoke<Probe, Answer>("broken", Probe{1}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, TransportFailure::handlerThrew("broken", "disk full"));
    EXPECT_EQ(failure->key(), "broken");
    EXPECT_EQ(failure->text(), "disk full");

    // The runner's item lists the key but vends no handler for it.
    const auto absence = failureOf<TransportAbsence>(
        items[0].capabilities.invoke<Probe, Answer>("listed", Probe{1}));
    ASSERT_TRUE(absence);
    EXPECT_EQ(*absence, TransportAbsence::keyNotVendedByRunner("listed"));

    // An item that the runner no longer has cannot be reached through another item's handler.
    runnerSource->current.erase(runnerSource->current.begin());
    EXPECT_EQ(
        failureOf<TransportAbsence>(items[0].capabilities.invoke<Probe, Answer>("open", Probe{1})),
        TransportAbsence::keyNotVendedByRunner("open"));
    EXPECT_EQ(*calls, std::vector<std::string>{"failed: disk full"});

    // A runner whose items are all gone answers none, and every earlier item's handler is absent.
    runnerSource->current.clear();
    EXPECT_TRUE(hostItems().empty());
    EXPECT_EQ(
        failureOf<TransportAbsence>(items[1].capabilities.invoke<Probe, Answer>("open", Probe{1})),
        TransportAbsence::keyNotVendedByRunner("open"));
}

INSTANTIATE_TEST_SUITE_P(Carriers, RunnerLinkEndToEnd,
                         testing::Values(Carrier::bytesThroughLoopback,
                                         Carrier::runnerCoreDirectly),
                         carrierName);

TEST(TransportErrors, CompareByCaseAndPayload) {
    EXPECT_EQ(TransportAbsence::keyNotVendedByRunner("a"),
              TransportAbsence::keyNotVendedByRunner("a"));
    EXPECT_FALSE(TransportAbsence::keyNotVendedByRunner("a") ==
                 TransportAbsence::keyNotVendedByRunner("b"));
    EXPECT_EQ(TransportFailure::handlerThrew("a", "x"), TransportFailure::handlerThrew("a", "x"));
    EXPECT_FALSE(TransportFailure::handlerThrew("a", "x") ==
                 TransportFailure::handlerThrew("b", "x"));
    EXPECT_FALSE(TransportFailure::handlerThrew("a", "x") ==
                 TransportFailure::handlerThrew("a", "y"));
    EXPECT_STREQ(TransportAbsence::keyNotVendedByRunner("open").what(),
                 "keyNotVendedByRunner(open)");
    EXPECT_STREQ(TransportFailure::handlerThrew("open", "disk full").what(),
                 "handlerThrew(open): disk full");
}

TEST(IsolatedSource, RefusesANullTransport) {
    EXPECT_THROW(IsolatedSource("s", false, nullptr), std::invalid_argument);
}

} // namespace
} // namespace vorlane
