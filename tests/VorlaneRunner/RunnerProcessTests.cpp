// The runner program as a real process under the sanitizers, reached over its socket as the host
// reaches it: set-up, polls and invocations with the fixture image, connections served apart,
// and the runner leaving once its last connection has closed.
#include "Engine/Resolution/CapabilityInvocation.h"
#include "Hosting/RunnerLink/SocketRunnerTransport.h"
#include "Platform/Ipc/SocketServiceConnection.h"
#include "Platform/Scheduling/Executor.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Support/MainLoopRun.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

const std::string kFixture = VORLANE_RUNNER_FIXTURE_IMAGE_PATH;

std::vector<std::string> idsOf(const std::vector<WireSourceItem>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(item.id);
    }
    return ids;
}

CapabilityInvocation invocation(std::string key, std::string argument) {
    return CapabilityInvocation{
        std::move(key), std::vector<std::uint8_t>(argument.begin(), argument.end()), std::nullopt};
}

std::string describe(const CapabilityInvocationResult& result) {
    if (result == CapabilityInvocationResult::absent()) {
        return "absent";
    }
    if (const auto* value = result.as<CapabilityInvocationResult::Value>()) {
        return std::string(value->bytes.begin(), value->bytes.end());
    }
    return "failure";
}

// A runner started for one test, listening in a scratch folder.
struct Runner {
    test_support::ScratchFolder folder{"vorlane-runner"};
    std::string socket = (folder.path() / "runner.sock").string();
    test_support::ChildProcess process{{VORLANE_RUNNER_PROGRAM_PATH, "--listen", socket}};

    std::shared_ptr<SocketRunnerTransport> connect() const {
        return std::make_shared<SocketRunnerTransport>(platform::connectServiceSocket(socket));
    }
};

platform::Task<std::vector<std::string>> setUpPollAndInvoke(std::string socket) {
    auto transport =
        std::make_shared<SocketRunnerTransport>(platform::connectServiceSocket(socket));
    std::vector<std::string> seen;
    // Asked before the set-up: nothing is loaded yet.
    seen.push_back(std::to_string((co_await transport->pollItems({})).size()));
    seen.push_back(describe(co_await transport->invoke(invocation("activate", "{}"))));
    seen.push_back((co_await transport->setup("/no/such/image.so")) ? "loaded" : "refused");
    seen.push_back((co_await transport->setup(kFixture)) ? "loaded" : "refused");
    // A second set-up keeps the extension, whatever it names.
    seen.push_back((co_await transport->setup("/no/such/image.so")) ? "loaded" : "refused");
    for (const auto& id : idsOf(co_await transport->pollItems({}))) {
        seen.push_back(id);
    }
    seen.push_back(describe(co_await transport->invoke(invocation("expandable", "{}"))));
    seen.push_back(describe(co_await transport->invoke(invocation("accept-drop", "[\"x\"]"))));
    seen.push_back(describe(co_await transport->invoke(invocation("no-such-key", "{}"))));
    co_return seen;
}

TEST(RunnerProcess, AnswersSetUpPollAndInvokeWithTheFixtureImage) {
    Runner runner;
    ASSERT_TRUE(runner.process.started());
    const auto seen = test_support::runOnMainLoop<std::vector<std::string>>(
        [&] { return setUpPollAndInvoke(runner.socket); });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, (std::vector<std::string>{
                         "0", "absent", "refused", "loaded", "loaded", "fixture.folder",
                         "fixture.note", R"({"children":["fixture:folder/a","fixture:folder/b"]})",
                         R"(["x"])", "absent"}));
    // Its one connection closed with the loop, so the runner leaves.
    EXPECT_EQ(runner.process.waitForExit(20s), 0);
}

platform::Task<std::vector<std::string>> pollBeforeTheSetUpsReply(std::string socket) {
    auto transport =
        std::make_shared<SocketRunnerTransport>(platform::connectServiceSocket(socket));
    // Both are sent at once; the poll is not held back until the set-up is answered.
    auto setup = transport->setup(kFixture);
    auto poll = transport->pollItems({});
    std::vector<std::string> seen = idsOf(co_await std::move(poll));
    seen.push_back((co_await std::move(setup)) ? "loaded" : "refused");
    co_return seen;
}

TEST(RunnerProcess, APollSentBeforeTheSetUpsReplyGetsTheItems) {
    Runner runner;
    const auto seen = test_support::runOnMainLoop<std::vector<std::string>>(
        [&] { return pollBeforeTheSetUpsReply(runner.socket); });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, (std::vector<std::string>{"fixture.folder", "fixture.note", "loaded"}));
    EXPECT_EQ(runner.process.waitForExit(20s), 0);
}

struct TwoConnections {
    std::vector<std::string> seen;
    std::optional<int> exitAfterFirstClosed;
};

platform::Task<TwoConnections> twoConnections(Runner* runner) {
    TwoConnections record;
    auto first = runner->connect();
    auto second = runner->connect();
    record.seen.push_back((co_await first->setup(kFixture)) ? "first loaded" : "first refused");
    // The second connection has a service of its own, still empty.
    record.seen.push_back("second: " + std::to_string((co_await second->pollItems({})).size()));
    record.seen.push_back((co_await second->setup(kFixture)) ? "second loaded" : "second refused");
    first->connection()->invalidate();
    // Closing the first released only its own extension, and the runner serves on.
    for (int poll = 0; poll < 3; ++poll) {
        (void)co_await second->pollItems({});
    }
    record.exitAfterFirstClosed = runner->process.waitForExit(0ms);
    record.seen.push_back("second: " + std::to_string((co_await second->pollItems({})).size()));
    record.seen.push_back("first: " + std::to_string((co_await first->pollItems({})).size()));
    second->connection()->invalidate();
    co_return record;
}

TEST(RunnerProcess, ServesTwoConnectionsApartAndLeavesAfterTheLast) {
    Runner runner;
    const auto record =
        test_support::runOnMainLoop<TwoConnections>([&] { return twoConnections(&runner); });
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->seen, (std::vector<std::string>{"first loaded", "second: 0", "second loaded",
                                                      "second: 2", "first: 0"}));
    EXPECT_EQ(record->exitAfterFirstClosed, std::nullopt);
    EXPECT_EQ(runner.process.waitForExit(20s), 0);
}

} // namespace
} // namespace vorlane
