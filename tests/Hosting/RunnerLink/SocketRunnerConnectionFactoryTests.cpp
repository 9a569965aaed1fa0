// The connection factory against real runner processes under the sanitizers: a runner that dies
// is one loss, reported once after its entry went, with the calls waiting on it ended with their
// fallbacks; a new transport starts a new runner while the test process runs on; a replaced
// connection's loss leaves the newer entry alone; and the factory ends its runners when it goes.
#include "Engine/Extensions/ServiceTable.h"
#include "Engine/Resolution/CapabilityInvocation.h"
#include "Hosting/RunnerLink/HostServiceEndpoint.h"
#include "Hosting/RunnerLink/SocketRunnerConnectionFactory.h"
#include "Platform/Scheduling/Executor.h"
#include "tests/Support/MainLoopRun.h"

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

const std::string kFixture = VORLANE_RUNNER_FIXTURE_IMAGE_PATH;

std::unique_ptr<SocketRunnerConnectionFactory> makeFactory() {
    return std::make_unique<SocketRunnerConnectionFactory>(
        VORLANE_RUNNER_PROGRAM_PATH, std::make_shared<HostServiceEndpoint>(ServiceTable::create()));
}

// Whether the process is gone and reaped: no zombie of it is left.
bool reaped(pid_t process) {
    return ::kill(process, 0) != 0 && errno == ESRCH;
}

// Sets an environment variable for the runners started while it lives.
class RunnerEnvironment {
public:
    RunnerEnvironment(const char* name, const char* value) : name_(name) {
        ::setenv(name, value, 1);
    }
    ~RunnerEnvironment() { ::unsetenv(name_); }

private:
    const char* name_;
};

// Waits on the executor's clock, a few milliseconds at a time, until `done` holds or `bound`
// has passed.
platform::Task<bool> waitUntil(std::function<bool()> done, platform::Duration bound) {
    auto& executor = platform::mainExecutor();
    const auto deadline = executor.now() + bound;
    while (!done()) {
        if (executor.now() >= deadline) {
            co_return false;
        }
        co_await platform::sleepFor(executor, 5ms);
    }
    co_return true;
}

struct DeathRecord {
    std::vector<std::string> seen;
    std::vector<std::string> deaths;
    bool entryGoneWhenReported = false;
    std::optional<pid_t> firstRunner;
    std::optional<pid_t> secondRunner;
    bool firstReaped = false;
};

platform::Task<bool> runnerDiesOnItsThirdPoll(SocketRunnerConnectionFactory* factory,
                                              DeathRecord* record) {
    factory->setOnRunnerDeath([record, factory](const std::string& id) {
        record->deaths.push_back(id);
        record->entryGoneWhenReported = !factory->hasConnection(id);
    });
    std::shared_ptr<SocketRunnerTransport> transport;
    {
        const RunnerEnvironment abortOnThird("VORLANE_FIXTURE_ABORT_ON_POLL", "3");
        transport = factory->makeSocketTransport("app.vorlane.test-runner-fixture");
    }
    record->firstRunner = factory->runnerProcess("app.vorlane.test-runner-fixture");
    record->seen.push_back((co_await transport->setup(kFixture)) ? "loaded" : "refused");
    record->seen.push_back(std::to_string((co_await transport->pollItems({})).size()));
    record->seen.push_back(std::to_string((co_await transport->pollItems({})).size()));
    // The third poll kills the runner; the invocation sent beside it waits on a dead link.
    auto third = transport->pollItems({});
    auto pending = transport->invoke(CapabilityInvocation{"activate", {'{', '}'}, std::nullopt});
    record->seen.push_back(std::to_string((co_await std::move(third)).size()));
    record->seen.push_back((co_await std::move(pending)) == CapabilityInvocationResult::absent()
                               ? "absent"
                               : "answered");
    (void)co_await waitUntil([record] { return !record->deaths.empty(); }, 10s);
    // The runner was reaped before its death was reported. That no second report follows is
    // checked once the rest below has run.
    record->firstReaped = record->firstRunner && reaped(*record->firstRunner);
    record->seen.push_back(std::to_string((co_await transport->pollItems({})).size()) +
                           " after the death");

    auto again = factory->makeSocketTransport("app.vorlane.test-runner-fixture");
    record->secondRunner = factory->runnerProcess("app.vorlane.test-runner-fixture");
    record->seen.push_back((co_await again->setup(kFixture)) ? "loaded again" : "refused again");
    record->seen.push_back(std::to_string((co_await again->pollItems({})).size()));
    co_return true;
}

TEST(SocketRunnerConnectionFactory, ARunnerThatDiesIsOneLossAndANewTransportStartsAnother) {
    auto factory = makeFactory();
    DeathRecord seen;
    DeathRecord* record = &seen;
    ASSERT_TRUE(test_support::runOnMainLoop<bool>(
        [&] { return runnerDiesOnItsThirdPoll(factory.get(), record); }));
    EXPECT_EQ(record->seen, (std::vector<std::string>{"loaded", "2", "2", "0", "absent",
                                                      "0 after the death", "loaded again", "2"}));
    EXPECT_EQ(record->deaths, (std::vector<std::string>{"app.vorlane.test-runner-fixture"}));
    EXPECT_TRUE(record->entryGoneWhenReported);
    EXPECT_TRUE(record->firstReaped);
    ASSERT_TRUE(record->secondRunner.has_value());
    EXPECT_NE(record->secondRunner, record->firstRunner);
    EXPECT_TRUE(factory->hasConnection("app.vorlane.test-runner-fixture"));
    factory.reset();
    EXPECT_TRUE(reaped(*record->secondRunner));
}

struct ReplacedRecord {
    std::vector<std::string> deaths;
    std::size_t connections = 0;
    bool newerKept = false;
    bool olderReaped = false;
    std::string newerAnswer;
};

platform::Task<bool> replacedConnection(SocketRunnerConnectionFactory* factory,
                                        ReplacedRecord* record) {
    factory->setOnRunnerDeath([record](const std::string& id) { record->deaths.push_back(id); });
    auto older = factory->makeSocketTransport("ext.one");
    const auto olderRunner = factory->runnerProcess("ext.one");
    auto newer = factory->makeSocketTransport("ext.one");
    const auto newerRunner = factory->runnerProcess("ext.one");
    (void)co_await older->setup(kFixture);
    record->connections = factory->connectionCount();
    older->connection()->invalidate();
    (void)co_await waitUntil([olderRunner] { return olderRunner && reaped(*olderRunner); }, 10s);
    record->newerKept = factory->runnerProcess("ext.one") == newerRunner;
    record->olderReaped = olderRunner && reaped(*olderRunner);
    record->newerAnswer = (co_await newer->setup(kFixture)) ? "newer loaded" : "newer refused";
    co_return true;
}

TEST(SocketRunnerConnectionFactory, KeepsTheNewerConnectionOfAnIdentifier) {
    auto factory = makeFactory();
    ReplacedRecord seen;
    ReplacedRecord* record = &seen;
    ASSERT_TRUE(test_support::runOnMainLoop<bool>(
        [&] { return replacedConnection(factory.get(), record); }));
    EXPECT_EQ(record->connections, 1u);
    EXPECT_TRUE(record->deaths.empty());
    EXPECT_TRUE(record->newerKept);
    EXPECT_TRUE(record->olderReaped);
    EXPECT_EQ(record->newerAnswer, "newer loaded");
}

platform::Task<std::vector<std::string>> lostWithoutAWatcher(SocketRunnerConnectionFactory* factory,
                                                             std::vector<pid_t>* runners) {
    std::vector<std::string> seen;
    auto first = factory->makeSocketTransport("ext.a");
    auto second = factory->makeSocketTransport("ext.b");
    runners->push_back(*factory->runnerProcess("ext.a"));
    runners->push_back(*factory->runnerProcess("ext.b"));
    seen.push_back((co_await first->setup(kFixture)) ? "a loaded" : "a refused");
    seen.push_back((co_await second->setup(kFixture)) ? "b loaded" : "b refused");
    // Without an onRunnerDeath only the entry goes.
    first->connection()->invalidate();
    (void)co_await waitUntil([factory] { return !factory->hasConnection("ext.a"); }, 5s);
    seen.push_back(factory->hasConnection("ext.a") ? "a kept" : "a gone");
    seen.push_back(factory->hasConnection("ext.b") ? "b kept" : "b gone");
    co_return seen;
}

TEST(SocketRunnerConnectionFactory, ALossWithoutAWatcherOnlyRemovesItsEntryAndTheEndReapsAll) {
    auto factory = makeFactory();
    std::vector<pid_t> runners;
    const auto seen = test_support::runOnMainLoop<std::vector<std::string>>(
        [&] { return lostWithoutAWatcher(factory.get(), &runners); });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, (std::vector<std::string>{"a loaded", "b loaded", "a gone", "b kept"}));
    ASSERT_EQ(runners.size(), 2u);
    factory.reset();
    EXPECT_TRUE(reaped(runners[0]));
    EXPECT_TRUE(reaped(runners[1]));
}

platform::Task<bool> noTransport(SocketRunnerConnectionFactory* factory) {
    co_return factory->makeTransport("ext.a") == nullptr && factory->connectionCount() == 0;
}

TEST(SocketRunnerConnectionFactory, AProgramThatCannotStartGivesNoTransport) {
    SocketRunnerConnectionFactory factory(
        "/no/such/VorlaneRunner", std::make_shared<HostServiceEndpoint>(ServiceTable::create()));
    const auto none = test_support::runOnMainLoop<bool>([&] { return noTransport(&factory); });
    EXPECT_EQ(none, true);
}

} // namespace
} // namespace vorlane
