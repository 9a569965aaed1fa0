// Consent to untrusted extensions kept in user defaults, so it outlasts the program: a boolean
// under "vorlane.trust.consent." followed by the extension identifier.
#pragma once

#include "Engine/Trust/ConsentStore.h"
#include "Platform/Storage/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane {

// No state of its own beyond the defaults; used from the main thread. Nothing here throws: a
// write the defaults refuse or cannot save is dropped with a debug log line, and the extension
// then reads as not consented.
class PersistentConsentStore final : public ConsentStore {
public:
    // Throws std::invalid_argument for null defaults.
    explicit PersistentConsentStore(std::shared_ptr<platform::UserDefaults> defaults);

    static std::string consentKey(const std::string& id);

    // The stored boolean, false when absent; the digest is not consulted.
    bool hasConsent(const std::string& id,
                    const std::optional<std::string>& currentDigest) override;
    void grantConsent(const std::string& id) override;
    void revokeConsent(const std::string& id) override;

    const std::shared_ptr<platform::UserDefaults>& defaults() const { return defaults_; }

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace vorlane
