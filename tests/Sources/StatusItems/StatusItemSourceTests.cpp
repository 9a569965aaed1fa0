// The status item source: the isolated listing through a service proxy (every failure collapses
// to no items), the items it makes and the extension's lookup.
#include "Sources/StatusItems/StatusItemSource.h"
#include "Sources/StatusItems/StatusItemSourceExtension.h"

#include "Platform/Json/JsonWriter.h"
#include "tests/Sources/HeldItemsTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vorlane {
namespace {

using namespace held_test;

// Answers a call with whatever `answer` holds and keeps the method name and argument bytes, so a
// test can set the reply first and check afterwards what was sent.
class FakeProxy final : public ServiceInvoking {
public:
    platform::Task<ServiceInvocationResult>
    invokeService(std::string method, std::vector<std::uint8_t> argument) override {
        calls.emplace_back(std::move(method), std::move(argument));
        co_return answer;
    }
    ServiceInvocationResult answer;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> calls;
};

// One byte for each char and no terminator, so "[]" gives exactly two bytes.
std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class StatusItemTest : public test_support::ExecutorFixture {
protected:
    // Builds a new service for each call, so nothing it might hold carries over from one answer to
    // the next, while the recorded calls pile up in the shared proxy.
    std::vector<StatusItemInfo> list() {
        return finish(IsolatedStatusItemService(proxy).currentStatusItems());
    }
    std::shared_ptr<FakeProxy> proxy = std::make_shared<FakeProxy>();
};

TEST_F(StatusItemTest, EveryFailureOfTheIsolatedPathIsAnEmptyList) {
    // In order: no service, a reported failure, a valid but empty array, JSON cut off midway, a
    // record not wrapped in an array, and an array whose record has an identity but lacks its
    // other members. The last gives no item at all instead of a half-filled one.
    for (const auto& answer :
         {ServiceInvocationResult::absent(), ServiceInvocationResult::failure("no Accessibility"),
          ServiceInvocationResult::value(bytes("[]")),
          ServiceInvocationResult::value(bytes("[{\"identity\":")),
          ServiceInvocationResult::value(bytes("{\"identity\":{\"token\":\"status:a:0\"}}")),
          ServiceInvocationResult::value(bytes("[{\"identity\":{\"token\":\"status:a:0\"}}]"))}) {
        proxy->answer = answer;
        EXPECT_TRUE(list().empty());
    }
    // Stops the test here if nothing was called, because indexing an empty vector below would be
    // undefined.
    ASSERT_FALSE(proxy->calls.empty());
    EXPECT_EQ(proxy->calls[0].first, "currentStatusItems");
    EXPECT_TRUE(proxy->calls[0].second.empty());
}

TEST_F(StatusItemTest, RecordsCrossAsJsonAndBecomeItemsInOrder) {
    // The three records differ only in the number that ends the token, so merging or reordering
    // them would break the comparisons below.
    const std::vector<StatusItemInfo> extras = {
        {ItemIdentity{"status:org.example.Clock:0"}, "org.example.Clock", "org.example.Clock"},
        {ItemIdentity{"status:org.example.Clock:1"}, "org.example.Clock", "org.example.Clock"},
        {ItemIdentity{"status:org.example.Clock:2"}, "org.example.Clock", "org.example.Clock"}};
    nlohmann::json array = nlohmann::json::array();
    for (const auto& extra : extras) {
        array.push_back(toJson(extra));
    }
    array[0]["extra"] = true; // other members are ignored
    proxy->answer = ServiceInvocationResult::value(bytes(platform::dumpCompact(array)));
    EXPECT_EQ(list(), extras);

    // The proxy still holds the JSON answer, so these items are made from the records that have
    // just crossed.
    const auto service = std::make_shared<IsolatedStatusItemService>(proxy);
    const auto items = finish(StatusItemSource::create("status", service)->items({}));
    ASSERT_EQ(idsOf(items), (std::vector<std::string>{"item.status:org.example.Clock:0",
                                                      "item.status:org.example.Clock:1",
                                                      "item.status:org.example.Clock:2"}));
    EXPECT_EQ(items[0].placement, (Placement{"primary", ItemPlacement::end()}));
    EXPECT_EQ(items[0].render, RenderSpec::icon(ImageRef::hostImage("org.example.Clock")));
    EXPECT_TRUE(items[0].capabilities.keys().empty());
    EXPECT_TRUE(items[0].traits.empty());
}

// Also a HostService, so that it can stand in the service table; the test needs only the lookup,
// so the list is empty.
class DirectStatusItems final : public StatusItemService, public HostService {
public:
    platform::Task<std::vector<StatusItemInfo>> currentStatusItems() override { co_return {}; }
};

TEST_F(StatusItemTest, ExtensionNeedsTheStatusItemService) {
    StatusItemSourceExtension extension("app.vorlane.statusitems", "app.vorlane.statusitemsource");
    auto context = std::make_shared<FakeContext>();
    // Activation with an empty table must fail with the missing key and register nothing. The same
    // extension and context are then used again, so a failed attempt must not prevent a later one.
    EXPECT_EQ(missingServiceOf<StatusItemSourceActivationError>(extension, context),
              "status-items");
    EXPECT_TRUE(context->registeredNothing());
    context->services = {{"status-items", std::make_shared<DirectStatusItems>()}};
    extension.activate(context);
    EXPECT_EQ(context->sourceRegistry->registered.at(0)->id(), "app.vorlane.statusitemsource");
    EXPECT_EQ(extension.manifest().name, "Menu bar items");
}

} // namespace
} // namespace vorlane
