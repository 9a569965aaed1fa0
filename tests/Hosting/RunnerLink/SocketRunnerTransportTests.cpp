// The socket transport over a scripted connection: the method names and bytes it sends, the
// set-up's answer read strictly, and the fallbacks for replies that are not JSON and for a link
// that is lost.
#include "Hosting/RunnerLink/SocketRunnerTransport.h"

#include "Engine/Resolution/CapabilityInvocation.h"
#include "Platform/Ipc/ServiceConnection.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using test_support::bytesOf;

platform::Task<std::optional<platform::ServiceBytes>>
answerWith(std::optional<platform::ServiceBytes> reply) {
    co_return reply;
}

// Answers each method with the bytes the test set (nothing for a lost link), and records what
// was sent.
class ScriptedConnection final : public platform::ServiceConnection {
public:
    platform::Task<std::optional<platform::ServiceBytes>>
    request(std::string method, platform::ServiceBytes data) override {
        sent.emplace_back(method, std::string(data.begin(), data.end()));
        const auto found = replies.find(method);
        return answerWith(found == replies.end() ? std::nullopt : found->second);
    }
    void setRequestHandler(RequestHandler) override {}
    void setInvalidationHandler(std::function<void()>) override {}
    void invalidate() override {}
    bool isValid() const override { return true; }
    std::optional<uid_t> peerUserId() const override { return std::nullopt; }

    std::map<std::string, std::optional<platform::ServiceBytes>> replies;
    std::vector<std::pair<std::string, std::string>> sent;
};

class SocketRunnerTransportTest : public test_support::ExecutorFixture {};

TEST_F(SocketRunnerTransportTest, SendsEachCallUnderItsMethodAndReadsTheReplies) {
    auto connection = std::make_shared<ScriptedConnection>();
    connection->replies["setup"] = bytesOf("true");
    connection->replies["poll"] = bytesOf("[]");
    connection->replies["invoke"] = bytesOf(R"({"value":{"_0":"e30="}})");
    SocketRunnerTransport transport(connection);

    EXPECT_TRUE(finish(transport.setup("/images/a b.so")));
    EXPECT_TRUE(finish(transport.pollItems({})).empty());
    const auto result =
        finish(transport.invoke(CapabilityInvocation{"activate", bytesOf("{}"), std::nullopt}));
    EXPECT_EQ(result, CapabilityInvocationResult::value(bytesOf("{}")));
    ASSERT_EQ(connection->sent.size(), 3u);
    EXPECT_EQ(connection->sent[0],
              (std::pair<std::string, std::string>{"setup", "/images/a b.so"}));
    EXPECT_EQ(connection->sent[1], (std::pair<std::string, std::string>{"poll", "[]"}));
    EXPECT_EQ(connection->sent[2].first, "invoke");
}

TEST_F(SocketRunnerTransportTest, OnlyTheJsonTrueIsAReadySetUp) {
    const struct {
        const char* what;
        std::optional<platform::ServiceBytes> reply;
        bool ready;
    } cases[] = {
        {"true", bytesOf("true"), true},           {"false", bytesOf("false"), false},
        {"lost link", std::nullopt, false},        {"empty reply", bytesOf(""), false},
        {"a string", bytesOf(R"("true")"), false}, {"a number", bytesOf("1"), false},
        {"not JSON", bytesOf("yes"), false},       {"true and more", bytesOf("true false"), false},
    };
    for (const auto& example : cases) {
        auto connection = std::make_shared<ScriptedConnection>();
        connection->replies["setup"] = example.reply;
        SocketRunnerTransport transport(connection);
        EXPECT_EQ(finish(transport.setup("/x.so")), example.ready) << example.what;
    }
}

TEST_F(SocketRunnerTransportTest, RepliesThatAreNotJsonOrALostLinkGiveTheFallbacks) {
    for (const auto& reply : {std::optional<platform::ServiceBytes>(bytesOf("not json")),
                              std::optional<platform::ServiceBytes>(bytesOf("{}")),
                              std::optional<platform::ServiceBytes>()}) {
        auto connection = std::make_shared<ScriptedConnection>();
        connection->replies["poll"] = reply;
        connection->replies["invoke"] = reply;
        SocketRunnerTransport transport(connection);
        EXPECT_TRUE(finish(transport.pollItems({})).empty());
        EXPECT_EQ(
            finish(transport.invoke(CapabilityInvocation{"activate", bytesOf("{}"), std::nullopt})),
            CapabilityInvocationResult::absent());
    }
}

TEST(SocketRunnerTransport, RefusesANullConnection) {
    EXPECT_THROW(SocketRunnerTransport(nullptr), std::invalid_argument);
}

} // namespace
} // namespace vorlane
