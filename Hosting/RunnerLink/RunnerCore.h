// The runner program's side of an extension it hosts: the item sources and decorations the
// loaded extension registered, polled, invoked and applied on behalf of the bar.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Resolution/CapabilityInvocation.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/OrderedItem.h"
#include "Engine/Resolution/WireDecorationResult.h"
#include "Engine/Resolution/WireSourceItem.h"
#include "Platform/Scheduling/Task.h"

#include <memory>
#include <vector>

namespace vorlane {

// Main thread only. Starts with no extension loaded; registrations belong to the loaded
// extension and go with it when it is unloaded.
class RunnerCore final {
public:
    using Sources = std::vector<std::shared_ptr<ItemSource>>;
    using Decorations = std::vector<std::shared_ptr<ItemDecoration>>;

    RunnerCore() = default;

    // From now on an extension is loaded, with nothing registered yet.
    void markExtensionLoaded();
    // No extension is loaded any more; its sources and decorations are dropped.
    void unloadExtension();
    bool hasLoadedExtension() const { return loaded_; }

    // Registrations of the loaded extension, kept in registration order. Null is refused with
    // std::invalid_argument, a registration without a loaded extension with std::logic_error.
    void addSource(std::shared_ptr<ItemSource> source);
    void addDecoration(std::shared_ptr<ItemDecoration> decoration);
    const Sources& sources() const { return sources_; }
    const Decorations& decorations() const { return decorations_; }

    // Every source's items for `order`, sources in registration order and each source's items
    // in its order, lowered to the wire. An item whose look cannot cross (a live view) is left
    // out without a word; the others keep their order. Empty without a loaded extension.
    platform::Task<std::vector<WireSourceItem>> pollItems(std::vector<OrderedItem> order);

    // Runs the capability on the runner's items, gathered with an empty order. When the
    // invocation names an item, only items with that identity are asked, so the handler of the
    // item the call was made on answers even when an earlier item offers the same key; without
    // an identity every item is. The first asked item listing the key whose handler gives bytes
    // answers value; one listing the key without a handler is passed over; a handler that fails
    // answers failure with the error's text. Otherwise, and at once without a loaded extension,
    // absent.
    platform::Task<CapabilityInvocationResult> invoke(CapabilityInvocation invocation);

    // The attributes with the registered decorations applied, and the traits they inject.
    WireDecorationResult decorate(const RenderAttributes& attributes, const ItemFacts& facts) const;

private:
    bool loaded_ = false;
    Sources sources_;
    Decorations decorations_;
};

} // namespace vorlane
