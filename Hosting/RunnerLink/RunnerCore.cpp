// Polling, invoking and decorating for the extension the runner hosts.
#include "Hosting/RunnerLink/RunnerCore.h"

#include "Engine/Resolution/DecorationApplication.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Resolution/WireLowering.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"

#include <exception>
#include <optional>
#include <stdexcept>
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

void RunnerCore::markExtensionLoaded() {
    platform::assertMainThread("RunnerCore.markExtensionLoaded");
    loaded_ = true;
}

void RunnerCore::unloadExtension() {
    platform::assertMainThread("RunnerCore.unloadExtension");
    loaded_ = false;
    sources_.clear();
    decorations_.clear();
}

void RunnerCore::addSource(std::shared_ptr<ItemSource> source) {
    platform::assertMainThread("RunnerCore.addSource");
    if (!source) {
        throw std::invalid_argument("RunnerCore.addSource: the source is null");
    }
    if (!loaded_) {
        throw std::logic_error("RunnerCore.addSource: no extension is loaded");
    }
    sources_.push_back(std::move(source));
}

void RunnerCore::addDecoration(std::shared_ptr<ItemDecoration> decoration) {
    platform::assertMainThread("RunnerCore.addDecoration");
    if (!decoration) {
        throw std::invalid_argument("RunnerCore.addDecoration: the decoration is null");
    }
    if (!loaded_) {
        throw std::logic_error("RunnerCore.addDecoration: no extension is loaded");
    }
    decorations_.push_back(std::move(decoration));
}

platform::Task<std::vector<WireSourceItem>> RunnerCore::pollItems(std::vector<OrderedItem> order) {
    platform::assertMainThread("RunnerCore.pollItems");
    // Without a loaded extension no source is asked and the task finishes at once, empty.
    Sources sources = loaded_ ? sources_ : Sources{};
    return pollLowered(std::move(sources), std::move(order));
}

platform::Task<CapabilityInvocationResult> RunnerCore::invoke(CapabilityInvocation invocation) {
    platform::assertMainThread("RunnerCore.invoke");
    // Without a loaded extension no source is asked and the task finishes at once, absent.
    Sources sources = loaded_ ? sources_ : Sources{};
    return invokeOn(std::move(sources), std::move(invocation));
}

WireDecorationResult RunnerCore::decorate(const RenderAttributes& attributes,
                                          const ItemFacts& facts) const {
    platform::assertMainThread("RunnerCore.decorate");
    return WireDecorationResult{DecorationApplication::apply(attributes, facts, decorations_),
                                DecorationApplication::injectedTraits(facts, decorations_)};
}

} // namespace vorlane
