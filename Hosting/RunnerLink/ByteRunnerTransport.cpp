// Host-side coding of polls and capability invocations over a byte link.
#include "Hosting/RunnerLink/ByteRunnerTransport.h"

#include "Platform/Scheduling/MainThread.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

platform::Task<std::vector<WireSourceItem>> pollOver(std::shared_ptr<RunnerByteLink> link,
                                                     std::vector<OrderedItem> order) {
    auto request = writeLinkArray(order);
    if (!request) {
        co_return std::vector<WireSourceItem>{};
    }
    const LinkBytes reply = co_await link->sendPoll(std::move(*request));
    co_return readLinkArray<WireSourceItem>(reply).value_or(std::vector<WireSourceItem>{});
}

platform::Task<CapabilityInvocationResult> invokeOver(std::shared_ptr<RunnerByteLink> link,
                                                      CapabilityInvocation invocation) {
    auto request = writeLinkRecord(invocation);
    if (!request) {
        co_return CapabilityInvocationResult::absent();
    }
    const LinkBytes reply = co_await link->sendInvoke(std::move(*request));
    co_return readLinkRecord<CapabilityInvocationResult>(reply).value_or(
        CapabilityInvocationResult::absent());
}

platform::Task<std::vector<std::string>> decorationIDsOver(std::shared_ptr<RunnerByteLink> link) {
    const LinkBytes reply = co_await link->sendDecorationIDs();
    const auto ids = nlohmann::json::parse(reply.begin(), reply.end(), nullptr, false);
    std::vector<std::string> read;
    if (!ids.is_array()) {
        co_return read;
    }
    for (const auto& id : ids) {
        if (!id.is_string()) {
            co_return std::vector<std::string>{};
        }
        read.push_back(id.get<std::string>());
    }
    co_return read;
}

platform::Task<std::optional<WireDecorationResult>>
decorateOver(std::shared_ptr<RunnerByteLink> link, DecorationRequest request) {
    auto bytes = writeLinkRecord(request);
    if (!bytes) {
        co_return std::nullopt;
    }
    const LinkBytes reply = co_await link->sendDecorate(std::move(*bytes));
    co_return readLinkRecord<WireDecorationResult>(reply);
}

} // namespace

ByteRunnerTransport::ByteRunnerTransport(std::shared_ptr<RunnerByteLink> link)
    : link_(std::move(link)) {
    if (!link_) {
        throw std::invalid_argument("ByteRunnerTransport: the link is null");
    }
}

platform::Task<std::vector<WireSourceItem>>
ByteRunnerTransport::pollItems(std::vector<OrderedItem> order) {
    platform::assertMainThread("ByteRunnerTransport.pollItems");
    return pollOver(link_, std::move(order));
}

platform::Task<CapabilityInvocationResult>
ByteRunnerTransport::invoke(CapabilityInvocation invocation) {
    platform::assertMainThread("ByteRunnerTransport.invoke");
    return invokeOver(link_, std::move(invocation));
}

platform::Task<std::vector<std::string>> ByteRunnerTransport::decorationIDs() {
    platform::assertMainThread("ByteRunnerTransport.decorationIDs");
    return decorationIDsOver(link_);
}

platform::Task<std::optional<WireDecorationResult>>
ByteRunnerTransport::decorate(DecorationRequest request) {
    platform::assertMainThread("ByteRunnerTransport.decorate");
    return decorateOver(link_, std::move(request));
}

} // namespace vorlane
