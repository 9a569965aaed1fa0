// Consent kept in memory, by extension identifier, usable from any thread.
#pragma once

#include "Engine/Trust/ConsentStore.h"

#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace vorlane {

// Every operation holds the store's lock for one read or one change of its set and takes no
// other lock.
class InMemoryConsentStore final : public ConsentStore {
public:
    InMemoryConsentStore() = default;
    InMemoryConsentStore(const InMemoryConsentStore&) = delete;
    InMemoryConsentStore& operator=(const InMemoryConsentStore&) = delete;

    // The digest is not consulted: consent here is per extension, not per image.
    bool hasConsent(const std::string& id,
                    const std::optional<std::string>& currentDigest) override;
    // Granting twice changes nothing.
    void grantConsent(const std::string& id) override;
    // Revoking absent consent does nothing.
    void revokeConsent(const std::string& id) override;

private:
    std::mutex mutex_;
    std::set<std::string, std::less<>> consented_;
};

} // namespace vorlane
