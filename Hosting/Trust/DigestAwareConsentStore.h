// The consent store the program gives the loader: consent pinned to the digest of the image it
// was given for, so a changed image has to be consented to again. The pin is a string under
// "vorlane.trust.pin." followed by the extension identifier.
#pragma once

#include "Engine/Trust/ConsentStore.h"
#include "Platform/Storage/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane {

// Main thread only: every entry point asserts it. Nothing here throws (see
// PersistentConsentStore).
class DigestAwareConsentStore final : public ConsentStore {
public:
    // Throws std::invalid_argument for a null store or null defaults.
    DigestAwareConsentStore(std::shared_ptr<ConsentStore> underlying,
                            std::shared_ptr<platform::UserDefaults> defaults);

    static std::string pinKey(const std::string& id);

    // False without underlying consent (asked without a digest). True when no current digest is
    // given. Without a pin: false, changing nothing. True when the pin equals the digest
    // exactly; otherwise the image changed since consent: the underlying consent is revoked, the
    // pin removed, and the answer is false.
    bool hasConsent(const std::string& id,
                    const std::optional<std::string>& currentDigest) override;
    // Grants the underlying consent without touching the pin.
    void grantConsent(const std::string& id) override;
    // Pins the digest, then grants the underlying consent.
    void grantConsent(const std::string& id, const std::string& imageDigest);
    // Removes the pin, then revokes the underlying consent.
    void revokeConsent(const std::string& id) override;

    const std::shared_ptr<ConsentStore>& underlying() const { return underlying_; }
    const std::shared_ptr<platform::UserDefaults>& defaults() const { return defaults_; }

private:
    std::shared_ptr<ConsentStore> underlying_;
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace vorlane
