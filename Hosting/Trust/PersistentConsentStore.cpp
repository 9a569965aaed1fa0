// The consent store over user defaults.
#include "Hosting/Trust/PersistentConsentStore.h"

#include "Hosting/Trust/TrustDefaults.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

// Keeps one boolean per extension in user defaults: granting writes true and revoking removes the
// key, so revoked consent and consent never given read alike. Both changes go through
// TrustDefaults::change, while hasConsent reads the defaults directly. The pointer is checked only
// here, and every method relies on it.
PersistentConsentStore::PersistentConsentStore(std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {
    if (!defaults_) {
        throw std::invalid_argument("PersistentConsentStore: null user defaults");
    }
}

// The prefix differs from that of DigestAwareConsentStore::pinKey, so both stores can share the
// same defaults.
std::string PersistentConsentStore::consentKey(const std::string& id) {
    return "vorlane.trust.consent." + id;
}

bool PersistentConsentStore::hasConsent(const std::string& id, const std::optional<std::string>&) {
    return defaults_->boolean(consentKey(id)).value_or(false);
}

void PersistentConsentStore::grantConsent(const std::string& id) {
    TrustDefaults::change("PersistentConsentStore.grantConsent",
                          [&] { defaults_->set(consentKey(id), true); });
}

void PersistentConsentStore::revokeConsent(const std::string& id) {
    TrustDefaults::change("PersistentConsentStore.revokeConsent",
                          [&] { defaults_->remove(consentKey(id)); });
}

} // namespace vorlane
