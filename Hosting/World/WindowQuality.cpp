// Case names of the capture verdict, as the capture pass logs them.
#include "Hosting/World/WindowQuality.h"

namespace vorlane {

std::string_view caseName(CaptureVerdict verdict) {
    return verdict == CaptureVerdict::real ? "real" : "phantom";
}

} // namespace vorlane
