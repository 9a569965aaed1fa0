// Changes of user defaults made by the trust stores.
#include "Hosting/Trust/TrustDefaults.h"

#include "Platform/Logging/DebugLog.h"

#include <exception>
#include <string>

namespace vorlane::TrustDefaults {

void change(const char* where, const std::function<void()>& change) {
    try {
        change();
    } catch (const std::exception& error) {
        platform::debugLog(
            [&] { return std::string(where) + ": user defaults not changed: " + error.what(); });
    }
}

} // namespace vorlane::TrustDefaults
