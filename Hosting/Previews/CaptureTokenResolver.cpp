// Capture tokens for items the cache holds pictures of.
#include "Hosting/Previews/CaptureTokenResolver.h"

#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

CaptureTokenResolver::CaptureTokenResolver(std::shared_ptr<const GrantPreflightReading> grants,
                                           std::shared_ptr<WindowCaptureCache> cache)
    : grants_(std::move(grants)), cache_(std::move(cache)) {
    if (!grants_ || !cache_) {
        throw std::invalid_argument("CaptureTokenResolver: null grants or cache");
    }
}

std::optional<std::string> CaptureTokenResolver::token(const ItemIdentity& identity) const {
    platform::assertMainThread("CaptureTokenResolver.token");
    if (!grants_->isGranted(GrantKind::screenCapture) || !cache_->frame(identity)) {
        return std::nullopt;
    }
    return identity.token;
}

} // namespace vorlane
