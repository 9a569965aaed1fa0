// The runner's context: each registry slot made once and kept, registries that outlive their
// context registering nothing, host services reached only through a transport, decoration
// refreshes forwarded only to a transport, and the first refusal kept.
#include "Hosting/RunnerLink/RunnerContext.h"

#include "Engine/Contributions/ExtensionError.h"
#include "Engine/Extensions/ServiceInvoking.h"
#include "Hosting/RunnerLink/ProxiedHostService.h"
#include "tests/Hosting/RunnerLink/RunnerLinkTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::itemWith;
using test_support::runnerManifest;
using test_support::ScriptedSource;

// Answers every call with the bytes of its service key and method, recording each invocation.
class RecordingHostTransport final : public HostServiceTransport {
public:
    platform::Task<ServiceInvocationResult> callService(ServiceInvocation invocation) override {
        sent.push_back(invocation);
        return answer(invocation.serviceKey + "/" + invocation.methodKey);
    }
    std::vector<ServiceInvocation> sent;

private:
    static platform::Task<ServiceInvocationResult> answer(std::string text) {
        co_return ServiceInvocationResult::value(
            std::vector<std::uint8_t>(text.begin(), text.end()));
    }
};

class RecordingRefresh final : public DecorationRefreshTransport {
public:
    void refreshDecoration(const std::string& decorationID) override {
        refreshed.push_back(decorationID);
    }
    std::vector<std::string> refreshed;
};

class RunnerContextTest : public test_support::ExecutorFixture {
protected:
    std::shared_ptr<RunnerContext> make(std::vector<ContributionKind> contributes) {
        return RunnerContext::create(runnerManifest(std::move(contributes)), hostTransport,
                                     refresh);
    }

    std::shared_ptr<RecordingHostTransport> hostTransport =
        std::make_shared<RecordingHostTransport>();
    std::shared_ptr<RecordingRefresh> refresh = std::make_shared<RecordingRefresh>();
};

TEST_F(RunnerContextTest, EachSlotIsMadeOnceAndKept) {
    auto context = make({});
    // Every slot answers the same object on each access.
    const std::vector<std::function<const void*()>> slots{
        [&] { return static_cast<const void*>(context->sources().get()); },
        [&] { return static_cast<const void*>(context->layout().get()); },
        [&] { return static_cast<const void*>(context->commands().get()); },
        [&] { return static_cast<const void*>(context->viewFactories().get()); },
        [&] { return static_cast<const void*>(context->hostServices().get()); },
        [&] { return static_cast<const void*>(context->expansion().get()); },
        [&] { return static_cast<const void*>(context->chrome().get()); },
        [&] { return static_cast<const void*>(context->settingsPane().get()); },
        [&] { return static_cast<const void*>(context->inputBindings().get()); },
        [&] { return static_cast<const void*>(context->gestureBindings().get()); },
        [&] { return static_cast<const void*>(context->barSurfaceBindings().get()); },
    };
    std::vector<const void*> first;
    for (const auto& slot : slots) {
        first.push_back(slot());
        ASSERT_NE(first.back(), nullptr);
    }
    for (std::size_t index = 0; index < slots.size(); ++index) {
        EXPECT_EQ(slots[index](), first[index]) << "slot " << index;
    }
    EXPECT_EQ(context->expansion()->active(), nullptr);
    EXPECT_EQ(context->chrome()->active(), nullptr);
    EXPECT_TRUE(context->commands()->declaredCommands().empty());
}

TEST_F(RunnerContextTest, KeepsSourcesAndDecorationsInOrderAndRefusesANullSource) {
    auto context = make({ContributionKind::itemSource, ContributionKind::itemDecoration});
    auto one = std::make_shared<ScriptedSource>("one", std::vector<SourceItem>{});
    auto two = std::make_shared<ScriptedSource>("two", std::vector<SourceItem>{});
    const auto token = context->sources()->registerSource(one);
    ASSERT_TRUE(token);
    token->dispose(); // Nothing accepted in a runner is taken back.
    (void)context->sources()->registerSource(two);
    context->sources()->signal("one");
    EXPECT_THROW((void)context->sources()->registerSource(nullptr), std::invalid_argument);
    ASSERT_EQ(context->capturedSources().size(), 2u);
    EXPECT_EQ(context->capturedSources()[0], one);
    EXPECT_EQ(context->capturedSources()[1], two);
    EXPECT_FALSE(context->refusedContribution());
}

TEST_F(RunnerContextTest, TheFirstRefusalIsKept) {
    auto context = make({});
    (void)context->barSurfaceBindings()->registerBindings({});
    EXPECT_EQ(context->refusedContribution(), std::optional<std::string>("barSurfaceBinding"));
    (void)context->chrome()->registerStrategy(nullptr);
    EXPECT_THROW((void)context->hostServices()->registerService(nullptr, "k"), ExtensionError);
    EXPECT_EQ(context->refusedContribution(), std::optional<std::string>("barSurfaceBinding"));
}

TEST_F(RunnerContextTest, ARegistryOutlivingItsContextRegistersNothing) {
    auto context = make({ContributionKind::itemSource});
    auto sources = context->sources();
    auto layout = context->layout();
    auto chrome = context->chrome();
    std::weak_ptr<RunnerContext> watched = context;
    context.reset();
    ASSERT_TRUE(watched.expired()) << "the registries do not keep their context";
    EXPECT_NO_THROW((void)sources->registerSource(
        std::make_shared<ScriptedSource>("late", std::vector<SourceItem>{})));
    EXPECT_NO_THROW((void)chrome->registerStrategy(nullptr));
    // A layout manager can never be served by a runner, with or without the context.
    EXPECT_THROW((void)layout->registerLayoutManager(nullptr), ExtensionError);
}

TEST_F(RunnerContextTest, HostServicesGoThroughTheTransportAndAreMissingWithoutOne) {
    auto context = make({});
    auto service = context->service("status-items");
    auto invoking = hostServiceAs<ServiceInvoking>(service);
    ASSERT_TRUE(invoking);
    ASSERT_TRUE(hostServiceAs<ProxiedHostService>(service));
    EXPECT_EQ(hostServiceAs<ProxiedHostService>(service)->serviceKey(), "status-items");
    const auto result = finish(invoking->invokeService("list", {1, 2}));
    EXPECT_EQ(result, ServiceInvocationResult::value(
                          std::vector<std::uint8_t>{'s', 't', 'a', 't', 'u', 's', '-', 'i', 't',
                                                    'e', 'm', 's', '/', 'l', 'i', 's', 't'}));
    ASSERT_EQ(hostTransport->sent.size(), 1u);
    EXPECT_EQ(hostTransport->sent[0],
              (ServiceInvocation{"status-items", "list", std::vector<std::uint8_t>{1, 2}}));

    auto bare = RunnerContext::create(runnerManifest({}), nullptr, nullptr);
    EXPECT_EQ(bare->service("status-items"), nullptr);
    EXPECT_EQ(bare->service("windows"), nullptr);
}

TEST_F(RunnerContextTest, DecorationRefreshesGoToTheTransportOnly) {
    auto context = make({});
    context->invalidateDecoration("com.example.runner-test.badge");
    EXPECT_EQ(refresh->refreshed, std::vector<std::string>{"com.example.runner-test.badge"});

    auto bare = RunnerContext::create(runnerManifest({}), nullptr, nullptr);
    EXPECT_NO_THROW(bare->invalidateDecoration("com.example.runner-test.badge"));
    EXPECT_EQ(refresh->refreshed.size(), 1u);
}

// The core hands its two transports to the context it activates the extension in.
TEST_F(RunnerContextTest, TheCoresTransportsReachTheExtension) {
    std::shared_ptr<HostService> seen;
    auto extension = std::make_shared<test_support::ScriptedExtension>(
        runnerManifest({}), [&seen](ExtensionContext& context) {
            seen = context.service("windows");
            context.invalidateDecoration("com.example.runner-test.x");
        });
    RunnerCore core(hostTransport, refresh);
    ASSERT_EQ(core.load(test_support::candidateOf(extension)), RunnerLoadStatus::ready());
    EXPECT_TRUE(hostServiceAs<ServiceInvoking>(seen));
    EXPECT_EQ(refresh->refreshed, std::vector<std::string>{"com.example.runner-test.x"});

    // The image loader's core has neither: lookups are missing and refreshes go nowhere.
    seen.reset();
    RunnerCore bare;
    ASSERT_EQ(bare.load(test_support::candidateOf(extension)), RunnerLoadStatus::ready());
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(refresh->refreshed.size(), 1u);
}

} // namespace
} // namespace vorlane
