// The registry of the item decorations that extensions contribute, in the order they arrived,
// which is the order they are applied to an item's look.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Contributions/UnionRegistry.h"

#include <memory>
#include <vector>

namespace vorlane {

// Main-thread owned; constructed empty.
class DecorationUnionRegistry final {
public:
    using Registrations = UnionRegistry<std::shared_ptr<ItemDecoration>>;

    DecorationUnionRegistry();
    DecorationUnionRegistry(const DecorationUnionRegistry&) = delete;
    DecorationUnionRegistry& operator=(const DecorationUnionRegistry&) = delete;

    // Never refuses a decoration (identifier checks belong to the extension's context); throws
    // std::invalid_argument for a null one. The token withdraws exactly this registration.
    std::shared_ptr<platform::Disposable>
    registerDecoration(std::shared_ptr<ItemDecoration> decoration);

    // The live decorations, earliest first; built on every call.
    std::vector<std::shared_ptr<ItemDecoration>> ordered() const;

    const Registrations& registrations() const { return *registrations_; }

private:
    std::shared_ptr<Registrations> registrations_;
};

} // namespace vorlane
