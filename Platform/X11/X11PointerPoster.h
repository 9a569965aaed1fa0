// The live desktop's pointer posting, through the XTEST extension.
#pragma once

#include "Platform/Desktop/PointerEvents.h"
#include "Platform/X11/X11DesktopCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform::x11 {

class X11PointerPoster : public PointerEventPoster {
public:
    explicit X11PointerPoster(X11DesktopCache& cache);

    // Through the XTEST extension, at root coordinates (the window server's); false without
    // the extension, for a point that is not finite or beyond X's 16-bit coordinates.
    bool post(PostedPointerEvent event, Point at) override;
    // Over a second connection to the same display, opened on first use; null when it cannot be
    // opened.
    std::shared_ptr<ThreadedPointerEventPoster> threadedPoster() override;
    // Whether a pointer button is held now (one round trip).
    bool pointerButtonHeld() const;

private:
    X11DesktopCache& cache_;
    std::shared_ptr<ThreadedPointerEventPoster> threadedPoster_;
};

} // namespace vorlane::platform::x11
