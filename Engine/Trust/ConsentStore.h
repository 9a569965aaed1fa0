// Whether the user agreed to run an extension whose image is untrusted.
#pragma once

#include <optional>
#include <string>

namespace vorlane {

class ConsentStore {
public:
    virtual ~ConsentStore();
    // Whether consent stands for the extension and, where the store pins images, for the image
    // with `currentDigest`.
    virtual bool hasConsent(const std::string& id,
                            const std::optional<std::string>& currentDigest) = 0;
    virtual void grantConsent(const std::string& id) = 0;
    virtual void revokeConsent(const std::string& id) = 0;
};

} // namespace vorlane
