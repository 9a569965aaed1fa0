// The in-memory consent store.
#include "Engine/Trust/InMemoryConsentStore.h"

namespace vorlane {

// Keeps consented identifiers in one set behind one mutex, so a query sees a grant or revocation
// either whole or not at all; nothing outlasts the object.
bool InMemoryConsentStore::hasConsent(const std::string& id, const std::optional<std::string>&) {
    std::lock_guard lock(mutex_);
    return consented_.contains(id);
}

void InMemoryConsentStore::grantConsent(const std::string& id) {
    std::lock_guard lock(mutex_);
    consented_.insert(id);
}

void InMemoryConsentStore::revokeConsent(const std::string& id) {
    std::lock_guard lock(mutex_);
    consented_.erase(id);
}

} // namespace vorlane
