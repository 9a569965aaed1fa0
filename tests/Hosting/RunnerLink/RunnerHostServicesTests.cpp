// An extension in a real runner process reaching the bar: its "status-items" lookup answers a
// proxy whose calls cross the runner's connection back to the host service endpoint, which asks
// the service the host's catalog holds under that key on the host's main thread; and the bar
// reaches the extension's item decorations across the same connection.
#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/ServiceInvoking.h"
#include "Engine/Extensions/ServiceTable.h"
#include "Hosting/RunnerLink/HostServiceEndpoint.h"
#include "Hosting/RunnerLink/SocketRunnerConnectionFactory.h"
#include "Platform/Scheduling/MainThread.h"
#include "tests/Support/MainLoopRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

const std::string kImage = VORLANE_RUNNER_SERVICES_IMAGE_PATH;
constexpr const char* kExtension = "app.vorlane.test-runner-services";

// The bar's status-item service as the runner sees it: one answer, and what it was asked.
class ScriptedStatusItems final : public ServiceInvoking, public HostService {
public:
    explicit ScriptedStatusItems(ServiceInvocationResult answer) : answer_(std::move(answer)) {}

    platform::Task<ServiceInvocationResult> invokeService(std::string methodKey,
                                                          std::vector<std::uint8_t>) override {
        asked.push_back(methodKey + (platform::isMainThread() ? " on the main thread" : ""));
        co_return methodKey == "currentStatusItems" ? answer_ : ServiceInvocationResult::absent();
    }

    std::vector<std::string> asked;

private:
    ServiceInvocationResult answer_;
};

ServiceInvocationResult bytesOf(const std::string& text) {
    return ServiceInvocationResult::value(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The label of the fixture's one item after a set-up and a poll through a real runner. Every
// argument of an awaited call is a named local (see the coroutine conventions).
platform::Task<std::string> polledLabel(SocketRunnerConnectionFactory* factory) {
    auto transport = factory->makeSocketTransport(kExtension);
    const std::string image = kImage;
    if (!transport || !co_await transport->setup(image)) {
        co_return "not set up";
    }
    const std::vector<OrderedItem> order;
    const auto items = co_await transport->pollItems(order);
    if (items.size() != 1) {
        co_return std::to_string(items.size()) + " items";
    }
    const auto* look = items[0].render.as<WireRenderSpec::Composed>();
    co_return look && look->attributes.label ? *look->attributes.label : "no label";
}

struct ServiceCase {
    const char* name;
    // What the host's catalog holds under "status-items"; none for nothing at all.
    std::optional<ServiceInvocationResult> answer;
    const char* label;
};

class RunnerHostServices : public testing::TestWithParam<ServiceCase> {};

TEST_P(RunnerHostServices, TheExtensionsCallReachesTheHostsStatusItemService) {
    const ServiceCase& given = GetParam();
    std::shared_ptr<ScriptedStatusItems> service;
    ServiceTable::Services seed;
    if (given.answer) {
        service = std::make_shared<ScriptedStatusItems>(*given.answer);
        seed.emplace("status-items", service);
    }
    auto factory = std::make_unique<SocketRunnerConnectionFactory>(
        VORLANE_RUNNER_PROGRAM_PATH,
        std::make_shared<HostServiceEndpoint>(ServiceTable::create(std::move(seed))));
    const auto label =
        test_support::runOnMainLoop<std::string>([&] { return polledLabel(factory.get()); });
    factory.reset();
    EXPECT_EQ(label, std::optional<std::string>(given.label));
    if (service) {
        EXPECT_EQ(service->asked,
                  (std::vector<std::string>{"currentStatusItems on the main thread"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RunnerHostServices,
    testing::Values(
        ServiceCase{"TwoItems",
                    bytesOf(R"([{"identity":{"token":"status:a:0"}},{"identity":{"token":"b"}}])"),
                    "2 status items"},
        ServiceCase{"Failure", ServiceInvocationResult::failure("the bus went away"),
                    "status-items failed: the bus went away"},
        ServiceCase{"NoService", std::nullopt, "no status-items service"}),
    [](const testing::TestParamInfo<ServiceCase>& info) { return info.param.name; });

struct Decorated {
    std::vector<std::string> ids;
    std::optional<WireDecorationResult> result;
};

platform::Task<Decorated> decorated(SocketRunnerConnectionFactory* factory) {
    Decorated seen;
    auto transport = factory->makeSocketTransport(kExtension);
    const std::string image = kImage;
    if (!transport || !co_await transport->setup(image)) {
        co_return seen;
    }
    seen.ids = co_await transport->decorationIDs();
    DecorationRequest request;
    request.attributes.label = "Files";
    request.facts = ItemFacts{"files", ItemIdentity{"app:files"}, "primary", {}, {}};
    seen.result = co_await transport->decorate(request);
    co_return seen;
}

TEST(RunnerHostServicesDecorations, TheBarReachesTheExtensionsDecorationsInItsRunner) {
    auto factory = std::make_unique<SocketRunnerConnectionFactory>(
        VORLANE_RUNNER_PROGRAM_PATH, std::make_shared<HostServiceEndpoint>(ServiceTable::create()));
    const auto seen =
        test_support::runOnMainLoop<Decorated>([&] { return decorated(factory.get()); });
    factory.reset();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->ids, (std::vector<std::string>{"app.vorlane.test-runner-services.mark"}));
    ASSERT_TRUE(seen->result);
    EXPECT_EQ(seen->result->attributes.label, std::optional<std::string>("Marked Files"));
    EXPECT_EQ(seen->result->traits, (TextSet{"fixture-marked"}));
}

} // namespace
} // namespace vorlane
