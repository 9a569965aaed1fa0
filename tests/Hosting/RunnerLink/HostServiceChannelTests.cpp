// The channel on which an extension in the runner calls the bar's host services: a proxied
// service in the runner, the byte transport, and the host's endpoint answering from its catalog,
// with absent in place of whatever cannot be found, read or written.
#include "Hosting/Extensions/HostServiceCatalog.h"
#include "Hosting/RunnerLink/ByteHostServiceTransport.h"
#include "Hosting/RunnerLink/HostServiceEndpoint.h"
#include "Hosting/RunnerLink/ProxiedHostService.h"

#include "tests/Hosting/RunnerLink/RunnerLinkTestSupport.h"
#include "tests/Support/Bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using test_support::bytesOf;

using test_support::textOf;

// A host service that answers "list" with its argument reversed, fails "broken", and has no
// other method; it records each call.
class ReversingService final : public HostService, public ServiceInvoking {
public:
    platform::Task<ServiceInvocationResult>
    invokeService(std::string methodKey, std::vector<std::uint8_t> argument) override {
        return answer(calls, std::move(methodKey), std::move(argument));
    }

    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();

private:
    static platform::Task<ServiceInvocationResult>
    answer(std::shared_ptr<std::vector<std::string>> calls, std::string methodKey,
           std::vector<std::uint8_t> argument) {
        co_await platform::yieldNow(platform::mainExecutor());
        calls->push_back(methodKey + ":" + textOf(argument));
        if (methodKey == "list") {
            co_return ServiceInvocationResult::value({argument.rbegin(), argument.rend()});
        }
        if (methodKey == "broken") {
            co_return ServiceInvocationResult::failure("could not encode status items");
        }
        if (methodKey == "garbled") {
            co_return ServiceInvocationResult::failure("not \xff UTF-8");
        }
        co_return ServiceInvocationResult::absent();
    }
};

struct Plain {
    int value = 0;
};

platform::Task<LinkBytes> deliver(std::shared_ptr<HostServiceEndpoint> endpoint,
                                  std::shared_ptr<std::vector<std::string>> sent,
                                  LinkBytes request) {
    sent->push_back(textOf(request));
    co_return co_await endpoint->handle(std::move(request));
}

class HostServiceChannelTest : public test_support::ExecutorFixture {
protected:
    ServiceInvocationResult call(const std::string& serviceKey, const std::string& method,
                                 const std::string& argument) {
        ProxiedHostService proxy(serviceKey, transport);
        return finish(proxy.invokeService(method, bytesOf(argument)));
    }

    std::string handle(const std::string& request) {
        return textOf(finish(endpoint->handle(bytesOf(request))));
    }

    std::shared_ptr<ReversingService> service = std::make_shared<ReversingService>();
    std::shared_ptr<HostServiceCatalog> catalog =
        std::make_shared<HostServiceCatalog>(ServiceTable::Services{
            {"status-items", service}, {"plain", makeHostService(std::make_shared<Plain>())}});
    std::shared_ptr<HostServiceEndpoint> endpoint = std::make_shared<HostServiceEndpoint>(catalog);
    std::shared_ptr<std::vector<std::string>> sent = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<HostServiceTransport> transport = std::make_shared<ByteHostServiceTransport>(
        [endpoint = endpoint, sent = sent](LinkBytes request) {
            return deliver(endpoint, sent, std::move(request));
        });
};

TEST_F(HostServiceChannelTest, AProxiedCallReachesTheHostServiceAndItsResultComesBack) {
    EXPECT_EQ(call("status-items", "list", "abc"), ServiceInvocationResult::value(bytesOf("cba")));
    EXPECT_EQ(call("status-items", "broken", ""),
              ServiceInvocationResult::failure("could not encode status items"));
    EXPECT_EQ(call("status-items", "other", "x"), ServiceInvocationResult::absent());
    EXPECT_EQ(*service->calls, (std::vector<std::string>{"list:abc", "broken:", "other:x"}));
    EXPECT_EQ(sent->front(),
              R"({"argumentData":"YWJj","methodKey":"list","serviceKey":"status-items"})");

    // The proxy is a host service that offers raw-byte calls, as the runner hands it out.
    const std::shared_ptr<HostService> proxy =
        std::make_shared<ProxiedHostService>("status-items", transport);
    const auto invoking = hostServiceAs<ServiceInvoking>(proxy);
    ASSERT_TRUE(invoking);
    EXPECT_EQ(finish(invoking->invokeService("list", bytesOf("xy"))),
              ServiceInvocationResult::value(bytesOf("yx")));
}

TEST_F(HostServiceChannelTest, WhatCannotBeFoundIsAbsent) {
    EXPECT_EQ(call("windows", "list", "abc"), ServiceInvocationResult::absent());
    // A service that takes no raw-byte calls.
    EXPECT_EQ(call("plain", "list", "abc"), ServiceInvocationResult::absent());
    // Keys are looked up exactly.
    EXPECT_EQ(call("Status-Items", "list", "abc"), ServiceInvocationResult::absent());
    EXPECT_TRUE(service->calls->empty());
}

TEST_F(HostServiceChannelTest, TheEndpointAnswersAbsentForWhatItCannotReadOrWrite) {
    EXPECT_EQ(handle(R"({"serviceKey":"status-items","methodKey":"list","argumentData":"YWI="})"),
              R"({"value":{"_0":"YmE="}})");
    for (const char* unreadable :
         {"", "nonsense", "{}", R"({"serviceKey":"status-items","methodKey":"list"})",
          R"({"serviceKey":"status-items","methodKey":"list","argumentData":"YWI"})"}) {
        SCOPED_TRACE(unreadable);
        EXPECT_EQ(handle(unreadable), R"({"absent":{}})");
    }
    // The service ran, but its failure text cannot be written.
    EXPECT_EQ(handle(R"({"serviceKey":"status-items","methodKey":"garbled","argumentData":""})"),
              R"({"absent":{}})");
    EXPECT_EQ(*service->calls, (std::vector<std::string>{"list:ab", "garbled:"}));
}

platform::Task<LinkBytes> replyWith(std::shared_ptr<std::vector<std::string>> sent, LinkBytes reply,
                                    LinkBytes request) {
    sent->push_back(textOf(request));
    co_return reply;
}

TEST_F(HostServiceChannelTest, TheTransportFallsBackToAbsent) {
    auto requests = std::make_shared<std::vector<std::string>>();
    for (const char* reply :
         {"", "[]", R"({"value":{"_0":"?"}})", R"({"absent":{},"failure":{"_0":""}})"}) {
        SCOPED_TRACE(reply);
        ByteHostServiceTransport scripted([requests, reply = bytesOf(reply)](LinkBytes request) {
            return replyWith(requests, reply, std::move(request));
        });
        EXPECT_EQ(finish(scripted.callService(ServiceInvocation{"s", "m", {}})),
                  ServiceInvocationResult::absent());
    }
    EXPECT_EQ(requests->size(), 4u);

    // An invocation that cannot be written is not sent.
    EXPECT_EQ(finish(transport->callService(ServiceInvocation{"status-items", "li\xffst", {}})),
              ServiceInvocationResult::absent());
    EXPECT_TRUE(sent->empty());
    EXPECT_TRUE(service->calls->empty());
}

TEST(HostServiceChannel, RefusesMissingParts) {
    EXPECT_THROW(HostServiceEndpoint(nullptr), std::invalid_argument);
    EXPECT_THROW(ByteHostServiceTransport(nullptr), std::invalid_argument);
    EXPECT_THROW(ProxiedHostService("k", nullptr), std::invalid_argument);
}

} // namespace
} // namespace vorlane
