// The order of window identities.
#include "Hosting/World/WindowIdentityKey.h"

namespace vorlane {

bool windowNumberOrder(const WindowIdentityKey& a, const WindowIdentityKey& b) {
    if (a.cgWindowID != b.cgWindowID) {
        return a.cgWindowID < b.cgWindowID;
    }
    return a.ownerBundleID < b.ownerBundleID;
}

} // namespace vorlane
