// Consent pinned to image digests.
#include "Hosting/Trust/DigestAwareConsentStore.h"

#include "Hosting/Trust/TrustDefaults.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

// Answers for consent from two records: the underlying store's yes or no, and a pinned image
// digest in user defaults. hasConsent asks the underlying store first and compares the pin second,
// and a mismatch withdraws both, so asking can itself change what is stored. Pin changes go
// through TrustDefaults::change, which catches standard exceptions, so the step after a refused
// pin change still runs. The pointers are checked here because the methods use them unchecked.
DigestAwareConsentStore::DigestAwareConsentStore(std::shared_ptr<ConsentStore> underlying,
                                                 std::shared_ptr<platform::UserDefaults> defaults)
    : underlying_(std::move(underlying)), defaults_(std::move(defaults)) {
    if (!underlying_) {
        throw std::invalid_argument("DigestAwareConsentStore: null underlying consent store");
    }
    if (!defaults_) {
        throw std::invalid_argument("DigestAwareConsentStore: null user defaults");
    }
}

std::string DigestAwareConsentStore::pinKey(const std::string& id) {
    return "vorlane.trust.pin." + id;
}

bool DigestAwareConsentStore::hasConsent(const std::string& id,
                                         const std::optional<std::string>& currentDigest) {
    platform::assertMainThread("DigestAwareConsentStore.hasConsent");
    // The digest is withheld from the underlying store: it settles only whether consent was given
    // at all, and the pin below settles for which image.
    if (!underlying_->hasConsent(id, std::nullopt)) {
        return false;
    }
    if (!currentDigest) {
        return true;
    }
    const auto pinned = defaults_->string(pinKey(id));
    // Consent granted without a digest, with no earlier pin, ends here: it counts when no digest
    // is asked about and does not count when one is.
    if (!pinned) {
        return false;
    }
    if (*pinned == *currentDigest) {
        return true;
    }
    // With a pin of "aa11" and an image that now hashes to "bb22", both records go. Once the
    // revocation is stored, bringing the "aa11" image back does not restore consent. If only one
    // of the two removals takes effect, the next question with "bb22" is still answered false.
    underlying_->revokeConsent(id);
    TrustDefaults::change("DigestAwareConsentStore.hasConsent",
                          [&] { defaults_->remove(pinKey(id)); });
    return false;
}

void DigestAwareConsentStore::grantConsent(const std::string& id) {
    platform::assertMainThread("DigestAwareConsentStore.grantConsent");
    // An earlier pin stays in force, so this consent still holds only for the digest pinned
    // before.
    underlying_->grantConsent(id);
}

void DigestAwareConsentStore::grantConsent(const std::string& id, const std::string& imageDigest) {
    platform::assertMainThread("DigestAwareConsentStore.grantConsent");
    // If this write is refused, the grant below still happens, but without a matching pin
    // hasConsent answers false for this digest.
    TrustDefaults::change("DigestAwareConsentStore.grantConsent",
                          [&] { defaults_->set(pinKey(id), std::string_view(imageDigest)); });
    underlying_->grantConsent(id);
}

void DigestAwareConsentStore::revokeConsent(const std::string& id) {
    platform::assertMainThread("DigestAwareConsentStore.revokeConsent");
    TrustDefaults::change("DigestAwareConsentStore.revokeConsent",
                          [&] { defaults_->remove(pinKey(id)); });
    underlying_->revokeConsent(id);
}

} // namespace vorlane
