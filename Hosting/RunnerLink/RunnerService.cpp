// The runner's byte exchanges: decode, ask the core, encode, and fall back where coding fails.
#include "Hosting/RunnerLink/RunnerService.h"

#include "Engine/Resolution/CapabilityInvocation.h"
#include "Engine/Resolution/OrderedItem.h"
#include "Engine/Resolution/WireSourceItem.h"
#include "Platform/Scheduling/MainThread.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>
#include <vector>

namespace vorlane {

namespace {

LinkBytes emptyList() {
    if (auto bytes = writeLinkMessage(nlohmann::json::array())) {
        return std::move(*bytes);
    }
    return LinkBytes{'[', ']'};
}

LinkBytes absentAnswer() {
    return writeLinkRecord(CapabilityInvocationResult::absent()).value_or(LinkBytes{});
}

// Holds the core for the whole exchange.
platform::Task<LinkBytes> pollCore(std::shared_ptr<RunnerCore> core, LinkBytes orderBytes) {
    auto order = readLinkArray<OrderedItem>(orderBytes);
    if (!order || !core->hasLoadedExtension()) {
        co_return emptyList();
    }
    const std::vector<WireSourceItem> items = co_await core->pollItems(std::move(*order));
    co_return writeLinkArray(items).value_or(emptyList());
}

platform::Task<LinkBytes> invokeCore(std::shared_ptr<RunnerCore> core, LinkBytes invocationBytes) {
    auto invocation = readLinkRecord<CapabilityInvocation>(invocationBytes);
    if (!invocation || !core->hasLoadedExtension()) {
        co_return absentAnswer();
    }
    const CapabilityInvocationResult result = co_await core->invoke(std::move(*invocation));
    // A failure text that is not UTF-8 cannot be written; the host then hears no answer.
    co_return writeLinkRecord(result).value_or(absentAnswer());
}

} // namespace

RunnerService::RunnerService(std::shared_ptr<RunnerCore> core) : core_(std::move(core)) {
    if (!core_) {
        throw std::invalid_argument("RunnerService: the core is null");
    }
}

platform::Task<LinkBytes> RunnerService::poll(LinkBytes order) {
    platform::assertMainThread("RunnerService.poll");
    return pollCore(core_, std::move(order));
}

platform::Task<LinkBytes> RunnerService::invoke(LinkBytes invocation) {
    platform::assertMainThread("RunnerService.invoke");
    return invokeCore(core_, std::move(invocation));
}

} // namespace vorlane
