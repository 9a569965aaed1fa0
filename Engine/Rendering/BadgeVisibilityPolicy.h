// Which badge kinds are drawn, decided from stored settings: a kind's own visibility toggle, or
// the condition under which another extension's settings claim it.
#pragma once

#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Look/CodableBadge.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// The text stored under a key in an extension's settings, or nullopt when nothing is.
using StoredSettingValue = std::function<std::optional<std::string>(const std::string& extensionID,
                                                                    const std::string& key)>;

class BadgeVisibilityPolicy final {
public:
    BadgeVisibilityPolicy() = delete;

    // A kind with its own row is drawn unless its visibility key holds exactly "false" in its
    // extension's settings. A claimed kind is drawn while the claiming extension's settings
    // satisfy the claim's condition (no stored value satisfies no clause).
    static bool draws(const BadgeKindDescriptor& descriptor, const StoredSettingValue& storedValue);

    // The kinds of the descriptors that are not drawn.
    static BadgeKinds hiddenKinds(const std::vector<BadgeKindDescriptor>& descriptors,
                                  const StoredSettingValue& storedValue);
};

} // namespace vorlane
