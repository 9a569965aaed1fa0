// Loading the extension the runner hosts, and polling, invoking and decorating for it.
#include "Hosting/RunnerLink/RunnerCore.h"

#include "Engine/Resolution/DecorationApplication.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Resolution/WireLowering.h"
#include "Hosting/RunnerLink/RunnerContext.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace vorlane {

namespace {

// The failure text of a handler whose error is not a std::exception.
constexpr const char* kUnnamedFailure = "the capability handler failed with an unnamed error";

// Every item of the sources for `order`, in source order; the sources are held for the whole
// walk, so unloading meanwhile cannot free one that is still answering.
platform::Task<std::vector<SourceItem>> gatherItems(RunnerCore::Sources sources,
                                                    std::vector<OrderedItem> order) {
    std::vector<SourceItem> gathered;
    for (const auto& source : sources) {
        std::vector<SourceItem> items = co_await source->items(order);
        for (auto& item : items) {
            gathered.push_back(std::move(item));
        }
    }
    co_return gathered;
}

// The poll and the invocation run without their core: they hold the sources they were given, so
// unloading or destroying the core meanwhile leaves them to finish on what they started with.
platform::Task<std::vector<WireSourceItem>> pollLowered(RunnerCore::Sources sources,
                                                        std::vector<OrderedItem> order) {
    std::vector<WireSourceItem> wire;
    const std::vector<SourceItem> items =
        co_await gatherItems(std::move(sources), std::move(order));
    for (const auto& item : items) {
        try {
            wire.push_back(loweredToWire(item));
        } catch (const WireLoweringError&) {
            // The bar cannot show this look from another process; it simply lacks the item.
        }
    }
    co_return wire;
}

platform::Task<CapabilityInvocationResult> invokeOn(RunnerCore::Sources sources,
                                                    CapabilityInvocation invocation) {
    // Items are gathered as for a source that does not read the order.
    std::vector<OrderedItem> noOrder;
    const std::vector<SourceItem> items =
        co_await gatherItems(std::move(sources), std::move(noOrder));
    for (const auto& item : items) {
        if (invocation.identity && !(item.identity == *invocation.identity)) {
            continue;
        }
        if (!textSetContains(item.capabilities.keys(), invocation.key)) {
            continue;
        }
        std::optional<std::string> failure;
        try {
            std::optional<CapabilityBytes> answer =
                co_await item.capabilities.invokeRaw(invocation.key, invocation.argumentData);
            if (answer) {
                co_return CapabilityInvocationResult::value(std::move(*answer));
            }
        } catch (const platform::CancellationError&) {
            throw;
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (...) {
            failure = kUnnamedFailure;
        }
        if (failure) {
            co_return CapabilityInvocationResult::failure(std::move(*failure));
        }
    }
    co_return CapabilityInvocationResult::absent();
}

} // namespace

RunnerLoadStatus RunnerLoadStatus::refusedContribution(std::string kind) {
    return RunnerLoadStatus(RefusedContribution{std::move(kind)});
}

RunnerLoadStatus RunnerLoadStatus::ready() {
    return RunnerLoadStatus(Ready{});
}

RunnerLoadStatus RunnerLoadStatus::crashedOnActivate() {
    return RunnerLoadStatus(CrashedOnActivate{});
}

RunnerLoadStatus RunnerLoadStatus::missingLocalization() {
    return RunnerLoadStatus(MissingLocalization{});
}

std::string RunnerLoadStatus::description() const {
    if (const auto* refused = as<RefusedContribution>()) {
        return "refusedContribution(" + refused->kind + ")";
    }
    if (is<Ready>()) {
        return "ready";
    }
    if (is<CrashedOnActivate>()) {
        return "crashedOnActivate";
    }
    return "missingLocalization";
}

RunnerCore::RunnerCore(std::shared_ptr<HostServiceTransport> hostServiceTransport,
                       std::shared_ptr<DecorationRefreshTransport> decorationRefreshTransport)
    : hostServiceTransport_(std::move(hostServiceTransport)),
      decorationRefreshTransport_(std::move(decorationRefreshTransport)) {}

RunnerCore::~RunnerCore() {
    empty();
}

void RunnerCore::empty() {
    sources_.clear();
    decorations_.clear();
    extension_.reset();
}

RunnerLoadStatus RunnerCore::load(const ExtensionCandidate& candidate) {
    platform::assertMainThread("RunnerCore.load");
    empty();
    if (candidate.manifest.strings.en.empty()) {
        return RunnerLoadStatus::missingLocalization();
    }
    auto context = RunnerContext::create(candidate.manifest, hostServiceTransport_,
                                         decorationRefreshTransport_);
    std::shared_ptr<Extension> extension;
    try {
        extension = candidate.make();
        if (!extension) {
            return RunnerLoadStatus::crashedOnActivate();
        }
        extension->activate(context);
    } catch (...) {
        // What the activation captured before it threw stays in the context, never here.
        return RunnerLoadStatus::crashedOnActivate();
    }
    if (const auto& refused = context->refusedContribution()) {
        return RunnerLoadStatus::refusedContribution(*refused);
    }
    sources_ = context->capturedSources();
    decorations_ = context->capturedDecorations();
    extension_ = std::move(extension);
    return RunnerLoadStatus::ready();
}

platform::Task<std::vector<WireSourceItem>> RunnerCore::pollItems(std::vector<OrderedItem> order) {
    platform::assertMainThread("RunnerCore.pollItems");
    return pollLowered(sources_, std::move(order));
}

platform::Task<CapabilityInvocationResult> RunnerCore::invoke(CapabilityInvocation invocation) {
    platform::assertMainThread("RunnerCore.invoke");
    return invokeOn(sources_, std::move(invocation));
}

WireDecorationResult RunnerCore::decorate(const RenderAttributes& attributes,
                                          const ItemFacts& facts) const {
    platform::assertMainThread("RunnerCore.decorate");
    return WireDecorationResult{DecorationApplication::apply(attributes, facts, decorations_),
                                DecorationApplication::injectedTraits(facts, decorations_)};
}

} // namespace vorlane
