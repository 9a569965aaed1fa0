/*
 * Builds the engine's switches once, on the first call; the heap cap comes from scriptHeapMiB and
 * ends as --max-old-space-size=64.
 */
#include "Hosting/Canvas/CanvasEngineSwitches.h"

namespace vorlane::CanvasEngineSwitches {

const std::vector<std::string>& all() {
    static const std::vector<std::string> switches = {
        "--renderer-process-limit=1",
        "--js-flags=--max-old-space-size=" + std::to_string(scriptHeapMiB),
        "--num-raster-threads=1",
    };
    return switches;
}

} // namespace vorlane::CanvasEngineSwitches
