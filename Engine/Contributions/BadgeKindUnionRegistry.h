// The registry of the badge kinds extensions declare, in the order they arrived. A kind
// identifier is registered at most once at a time.
#pragma once

#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Contributions/UnionRegistry.h"

#include <memory>
#include <vector>

namespace vorlane {

// Main-thread owned; constructed empty.
class BadgeKindUnionRegistry final {
public:
    using Registrations = UnionRegistry<BadgeKindDescriptor>;

    BadgeKindUnionRegistry();
    BadgeKindUnionRegistry(const BadgeKindUnionRegistry&) = delete;
    BadgeKindUnionRegistry& operator=(const BadgeKindUnionRegistry&) = delete;

    // Throws ExtensionError::duplicateBadgeKind with the kind when a live registration has the
    // same kind (whole text, letter case counts, canonically equivalent spellings are one kind);
    // the registry is then unchanged and no token is used up. Nothing else is compared. The
    // token withdraws exactly this registration, after which the kind may be registered again.
    std::shared_ptr<platform::Disposable> registerKind(BadgeKindDescriptor descriptor);

    // The live descriptors, earliest first; built on every call.
    std::vector<BadgeKindDescriptor> ordered() const;

    const Registrations& registrations() const { return *registrations_; }

private:
    std::shared_ptr<Registrations> registrations_;
};

} // namespace vorlane
