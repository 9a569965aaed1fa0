// The choice of a tower child's picture.
#include "Hosting/Previews/TowerChildImageSource.h"

namespace vorlane {

TowerChildImageSource TowerChildImageSource::resolve(const std::optional<ImageRef>& leafImageRef,
                                                     const ImageRef& liveCaptureRef) {
    if (!leafImageRef || *leafImageRef == liveCaptureRef) {
        return liveCapture();
    }
    return reshaped(*leafImageRef);
}

} // namespace vorlane
