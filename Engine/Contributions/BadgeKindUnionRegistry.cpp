// The united badge kinds and their duplicate check.
#include "Engine/Contributions/BadgeKindUnionRegistry.h"

#include "Engine/Contributions/ExtensionError.h"
#include "Platform/Text/UnicodeText.h"

#include <utility>

namespace vorlane {

BadgeKindUnionRegistry::BadgeKindUnionRegistry()
    : registrations_(Registrations::create("BadgeKindUnionRegistry.dispose")) {}

std::shared_ptr<platform::Disposable>
BadgeKindUnionRegistry::registerKind(BadgeKindDescriptor descriptor) {
    for (const auto& registration : registrations_->registrations()) {
        if (platform::canonicallyEqual(registration.payload.kind, descriptor.kind)) {
            throw ExtensionError::duplicateBadgeKind(descriptor.kind);
        }
    }
    return registrations_->add(std::move(descriptor));
}

std::vector<BadgeKindDescriptor> BadgeKindUnionRegistry::ordered() const {
    return registrations_->payloads();
}

} // namespace vorlane
