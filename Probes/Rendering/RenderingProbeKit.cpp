#include "Probes/Rendering/RenderingProbeKit.h"

#include "Platform/UI/Screens.h"

#include <optional>

namespace vorlane::probes {

double mainScreenBackingScale() {
    const std::optional<platform::Screen> screen = platform::QtScreens().main();
    return screen ? screen->backingScale : 1.0;
}

} // namespace vorlane::probes
