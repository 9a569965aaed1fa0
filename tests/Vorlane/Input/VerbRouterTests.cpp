// The verb router's own-capability verbs: what the item's handler does decides how the verb
// ends. A failure is logged and the verb ends quietly; a cancellation while the handler is
// awaited ends the verb as cancelled, with nothing logged as a failure.
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/TaskHandle.h"

#include "tests/Support/CancelWhileWaiting.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Input/InputTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane::input {
namespace {

using namespace std::chrono_literals;

constexpr const char* kVerb = "org.example.verb.refresh";

platform::Task<std::optional<SourceItem>> noItem(ItemIdentity) {
    co_return std::nullopt;
}

platform::Task<void> succeed() {
    co_return;
}

platform::Task<void> fail() {
    throw std::runtime_error("the feed is unreachable");
    co_return;
}

// Suspends far longer than any test runs, so only a cancellation ends it early.
platform::Task<void> sleepLong(platform::Executor* executor) {
    co_await platform::sleepFor(*executor, 1h);
}

enum class Ending { finished, cancelled };

struct Case {
    const char* name;
    std::function<platform::Task<void>(platform::Executor*)> handler;
    bool cancelWhileAwaiting;
    Ending ending;
    bool logsFailure;
};

class VerbRouterTest : public vorlane::test_support::ExecutorFixture {
protected:
    std::shared_ptr<VerbRouter> makeRouter() {
        VerbRouter::Services services;
        services.findItem = &noItem;
        services.windows = std::make_shared<test_support::FocusOrderWindows>();
        return VerbRouter::create(std::move(services));
    }
};

TEST_F(VerbRouterTest, AnItemsOwnVerbEndsAsItsHandlerDoesAndACancellationIsNoFailure) {
    const std::vector<Case> cases{
        {"succeeds", [](platform::Executor*) { return succeed(); }, false, Ending::finished, false},
        {"fails", [](platform::Executor*) { return fail(); }, false, Ending::finished, true},
        {"cancelled while awaited",
         [](platform::Executor* executor) { return sleepLong(executor); }, true, Ending::cancelled,
         false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        vorlane::test_support::CapturedDebugLog log;
        const auto router = makeRouter();
        auto item = test_support::plainItem("org.example.feed");
        platform::Executor* executor = &this->executor;
        const auto handler = testCase.handler;
        item.capabilities.vend(kVerb, std::function<platform::Task<void>()>(
                                          [handler, executor] { return handler(executor); }));
        auto handle = platform::spawn(
            this->executor, [router, item] { return router->invoke(kVerb, item.identity, item); });
        if (testCase.cancelWhileAwaiting) {
            vorlane::test_support::cancelWhileWaiting(this->executor, handle);
        } else {
            this->executor.runUntilIdle();
        }
        ASSERT_TRUE(handle.isFinished());
        if (testCase.ending == Ending::cancelled) {
            EXPECT_THROW(handle.result(), platform::CancellationError);
        } else {
            EXPECT_NO_THROW(handle.result());
        }
        bool loggedFailure = false;
        for (const auto& line : log.lines) {
            loggedFailure = loggedFailure || line.find("failed") != std::string::npos;
        }
        EXPECT_EQ(loggedFailure, testCase.logsFailure);
    }
}

} // namespace
} // namespace vorlane::input
