// The host side of the runner link over bytes: what it sends, and the empty list or absent in
// place of a request it cannot write (then nothing is sent) or a reply it cannot read.
#include "Hosting/RunnerLink/ByteRunnerTransport.h"

#include "tests/Hosting/RunnerLink/RunnerLinkTestSupport.h"
#include "tests/Support/Bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::bytesOf;

using test_support::textOf;

platform::Task<LinkBytes> replyLater(LinkBytes reply) {
    co_await platform::yieldNow(platform::mainExecutor());
    co_return reply;
}

// Records every request and answers each with the reply the test set.
class ScriptedLink final : public RunnerByteLink {
public:
    platform::Task<LinkBytes> sendPoll(LinkBytes order) override {
        polls.push_back(textOf(order));
        return replyLater(bytesOf(reply));
    }
    platform::Task<LinkBytes> sendInvoke(LinkBytes invocation) override {
        invocations.push_back(textOf(invocation));
        return replyLater(bytesOf(reply));
    }

    std::string reply;
    std::vector<std::string> polls;
    std::vector<std::string> invocations;
};

constexpr const char* kItem =
    R"({"capabilityKeys":["open"],"id":"mail","identity":{"token":"app:mail"},)"
    R"("placement":{"placement":"end","section":"primary"},)"
    R"("render":{"icon":{"_0":{"asset":{"_0":"m"}}}},"traits":[]})";

class ByteRunnerTransportTest : public test_support::ExecutorFixture {
protected:
    std::shared_ptr<ScriptedLink> link = std::make_shared<ScriptedLink>();
    ByteRunnerTransport transport{link};
};

TEST_F(ByteRunnerTransportTest, PollSendsTheOrderAndReadsTheItems) {
    link->reply = std::string("[") + kItem + "]";
    const auto items = finish(
        transport.pollItems({OrderedItem{"w", ItemIdentity{"t"}, "primary", TextSet{"b", "a"}}}));
    EXPECT_EQ(link->polls,
              std::vector<std::string>{R"([{"id":"w","identity":{"token":"t"},"section":"primary",)"
                                       R"("traits":["a","b"]}])"});
    EXPECT_EQ(items,
              (std::vector<WireSourceItem>{
                  {"mail", ItemIdentity{"app:mail"}, Placement{"primary", ItemPlacement::end()},
                   TextSet{"open"}, WireRenderSpec::icon(ImageRef::asset("m")), TextSet{}}}));
}

TEST_F(ByteRunnerTransportTest, AnUnreadablePollReplyIsTheEmptyList) {
    for (const std::string& reply :
         {std::string(), std::string("[") + kItem + ",{\"id\":\"half\"}]", std::string("{}"),
          std::string("[") + kItem, std::string("null")}) {
        SCOPED_TRACE(reply);
        link->reply = reply;
        EXPECT_TRUE(finish(transport.pollItems({})).empty());
    }
    EXPECT_EQ(link->polls.size(), 5u);
}

TEST_F(ByteRunnerTransportTest, AnOrderThatCannotBeWrittenIsNotSent) {
    link->reply = std::string("[") + kItem + "]";
    // Text that is not UTF-8 cannot be written as JSON.
    const auto items = finish(
        transport.pollItems({OrderedItem{"w\xff", ItemIdentity{"t"}, "primary", TextSet{}}}));
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(link->polls.empty());
}

TEST_F(ByteRunnerTransportTest, InvokeSendsTheInvocationAndReadsTheResult) {
    link->reply = R"({"failure":{"_0":"no disk"}})";
    EXPECT_EQ(finish(transport.invoke(
                  CapabilityInvocation{"open", bytesOf("{}"), ItemIdentity{"app:mail"}})),
              CapabilityInvocationResult::failure("no disk"));
    EXPECT_EQ(link->invocations,
              std::vector<std::string>{R"({"argumentData":"e30=","identity":{"token":"app:mail"},)"
                                       R"("key":"open"})"});

    link->reply = R"({"value":{"_0":"AQI="}})";
    EXPECT_EQ(finish(transport.invoke(CapabilityInvocation{"open", {}, std::nullopt})),
              CapabilityInvocationResult::value({1, 2}));
}

TEST_F(ByteRunnerTransportTest, AnUnreadableOrUnwritableInvocationIsAbsent) {
    for (const char* reply : {"", R"({"value":{"_0":"e30"}})", R"({"value":{},"failure":{}})",
                              R"({"absent":null})", "[]"}) {
        SCOPED_TRACE(reply);
        link->reply = reply;
        EXPECT_EQ(finish(transport.invoke(CapabilityInvocation{"open", {}, std::nullopt})),
                  CapabilityInvocationResult::absent());
    }
    EXPECT_EQ(link->invocations.size(), 5u);

    link->reply = R"({"value":{"_0":""}})";
    EXPECT_EQ(finish(transport.invoke(CapabilityInvocation{"open\xc3", {}, std::nullopt})),
              CapabilityInvocationResult::absent());
    EXPECT_EQ(link->invocations.size(), 5u) << "nothing is sent";
}

TEST(ByteRunnerTransport, RefusesANullLink) {
    EXPECT_THROW(ByteRunnerTransport(nullptr), std::invalid_argument);
}

} // namespace
} // namespace vorlane
