// Badge visibility from stored settings.
#include "Engine/Rendering/BadgeVisibilityPolicy.h"

#include "Engine/Rendering/BadgeKindSettings.h"

namespace vorlane {

// Decides whether a kind is drawn from either a claim or its own toggle, and collects the kinds
// that are not.
bool BadgeVisibilityPolicy::draws(const BadgeKindDescriptor& descriptor,
                                  const StoredSettingValue& storedValue) {
    if (const auto* claim = descriptor.visibility.as<BadgeVisibilityDeclaration::ClaimedBy>()) {
        // Looks keys up under the claiming extension, not the kind's own, and returns at once, so
        // a claimed kind's own toggle is never read.
        return claim->condition.isSatisfied(
            [&](const std::string& key) { return storedValue(claim->extensionID, key); });
    }
    const auto stored =
        storedValue(descriptor.extensionID, BadgeKindSettings::visibilityKey(descriptor.kind));
    // An unset key, "true" or even "False" all draw the badge.
    return !(stored && *stored == "false");
}

BadgeKinds BadgeVisibilityPolicy::hiddenKinds(const std::vector<BadgeKindDescriptor>& descriptors,
                                              const StoredSettingValue& storedValue) {
    BadgeKinds hidden;
    for (const auto& descriptor : descriptors) {
        if (!draws(descriptor, storedValue)) {
            hidden.insert(descriptor.kind);
        }
    }
    return hidden;
}

} // namespace vorlane
