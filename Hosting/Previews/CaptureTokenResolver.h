// Whether the capture cache holds a picture of an item, told by the item's token, and only while
// the screen capture grant is held. It reads the cache; it never captures.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Capture/WindowCaptureCache.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane {

// Main thread only, like the cache.
class CaptureTokenResolver final {
public:
    // Throws std::invalid_argument when either is null.
    CaptureTokenResolver(std::shared_ptr<const GrantPreflightReading> grants,
                         std::shared_ptr<WindowCaptureCache> cache);

    // The identity's token while the grant is held and the cache has a frame for it. The token
    // names the item, not the frame, so it stays while the cache replaces the frame.
    std::optional<std::string> token(const ItemIdentity& identity) const;

private:
    std::shared_ptr<const GrantPreflightReading> grants_;
    std::shared_ptr<WindowCaptureCache> cache_;
};

} // namespace vorlane
