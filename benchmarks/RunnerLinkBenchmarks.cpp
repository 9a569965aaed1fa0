// The runner link over its socket: a poll answering 100 items, one invocation's round trip to a
// runner process, and a runner started until its set-up is answered. Reported, never asserted.
#include "BenchmarkApplication.h"

#include "Engine/Extensions/ServiceTable.h"
#include "Engine/Resolution/CapabilityInvocation.h"
#include "Hosting/RunnerLink/HostServiceEndpoint.h"
#include "Hosting/RunnerLink/SocketRunnerConnectionFactory.h"
#include "Hosting/RunnerLink/SocketRunnerTransport.h"
#include "Platform/Ipc/SocketServiceConnection.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/QtExecutor.h"

#include <sys/socket.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace vorlane;

// The Qt executor installed for one benchmark, for tasks that wait on sockets.
class LoopScope {
public:
    LoopScope() {
        bench::ensureWidgetApplication();
        platform::setMainExecutor(&executor_);
    }
    ~LoopScope() { platform::setMainExecutor(nullptr); }

    // Turns the loop until the task is done.
    template <class T> T finish(platform::Task<T> task) {
        while (!task.isReady()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return std::move(task.result());
    }

private:
    platform::QtExecutor executor_;
};

// 100 wire items as a runner writes them, half icons with two capabilities, half composed looks.
platform::ServiceBytes hundredItems() {
    const auto folderLook = nlohmann::json::parse(
        R"({"icon":{"_0":{"hostImage":{"token":"folder"}},"title":"Downloads"}})");
    const auto noteLook = nlohmann::json::parse(
        R"({"composed":{"_0":{"badges":[],"dim":false,"grayscale":false,"label":"Note",)"
        R"("labelRotation":0.0,"opacity":1.0}}})");
    auto items = nlohmann::json::array();
    for (int index = 0; index < 100; ++index) {
        const std::string id = "bench.item." + std::to_string(index);
        const bool folder = index % 2 == 0;
        items.push_back(
            {{"capabilityKeys", folder ? nlohmann::json::array({"accept-drop", "expandable"})
                                       : nlohmann::json::array({"activate"})},
             {"id", id},
             {"identity", {{"token", id}}},
             {"placement", {{"placement", "end"}, {"section", "primary"}}},
             {"render", folder ? folderLook : noteLook},
             {"traits", nlohmann::json::array()}});
    }
    const std::string text = items.dump();
    return platform::ServiceBytes(text.begin(), text.end());
}

platform::Task<platform::ServiceBytes> answerBytes(std::shared_ptr<platform::ServiceBytes> bytes) {
    co_return *bytes;
}

// The host's poll over a socket to a peer in this process that answers 100 items: framing, the
// socket both ways, and the host reading the items.
void BM_RunnerLinkPollOfHundredItems(benchmark::State& state) {
    LoopScope loop;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        state.SkipWithError("no socket pair");
        return;
    }
    auto runnerEnd = platform::adoptServiceSocket(ends[1]);
    auto items = std::make_shared<platform::ServiceBytes>(hundredItems());
    runnerEnd->setRequestHandler(
        [items](std::string, platform::ServiceBytes) { return answerBytes(items); });
    SocketRunnerTransport transport(platform::adoptServiceSocket(ends[0]));
    for (auto _ : state) {
        const auto polled = loop.finish(transport.pollItems({}));
        if (polled.size() != 100) {
            state.SkipWithError("the poll did not answer 100 items");
            break;
        }
        benchmark::DoNotOptimize(polled.data());
    }
}
BENCHMARK(BM_RunnerLinkPollOfHundredItems)->Unit(benchmark::kMicrosecond);

std::unique_ptr<SocketRunnerConnectionFactory> runnerFactory() {
    return std::make_unique<SocketRunnerConnectionFactory>(
        VORLANE_RUNNER_PROGRAM_PATH, std::make_shared<HostServiceEndpoint>(ServiceTable::create()));
}

// One invocation to a runner process with the fixture image loaded, and its answer.
void BM_RunnerLinkInvocationRoundTrip(benchmark::State& state) {
    LoopScope loop;
    auto factory = runnerFactory();
    auto transport = factory->makeSocketTransport("bench.invoke");
    if (!transport || !loop.finish(transport->setup(VORLANE_RUNNER_FIXTURE_IMAGE_PATH))) {
        state.SkipWithError("the runner did not load the fixture");
        return;
    }
    const CapabilityInvocation invocation{"activate", {'{', '}'}, ItemIdentity{"fixture:note"}};
    for (auto _ : state) {
        const auto result = loop.finish(transport->invoke(invocation));
        if (result == CapabilityInvocationResult::absent()) {
            state.SkipWithError("the invocation was not answered");
            break;
        }
    }
}
BENCHMARK(BM_RunnerLinkInvocationRoundTrip)->Unit(benchmark::kMicrosecond);

// A runner process started, connected and its set-up answered; ending it is not counted.
void BM_RunnerLinkStartToSetUp(benchmark::State& state) {
    LoopScope loop;
    for (auto _ : state) {
        auto factory = runnerFactory();
        const auto start = std::chrono::steady_clock::now();
        auto transport = factory->makeSocketTransport("bench.start");
        const bool loaded =
            transport && loop.finish(transport->setup(VORLANE_RUNNER_FIXTURE_IMAGE_PATH));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!loaded) {
            state.SkipWithError("the runner did not load the fixture");
            break;
        }
    }
}
BENCHMARK(BM_RunnerLinkStartToSetUp)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
