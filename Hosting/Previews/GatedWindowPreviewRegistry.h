// One extension's view of the bar's window preview realizers: it registers realizers only for
// an extension whose manifest declares "previewRealizer", and only while the extension's
// activation lasts.
#pragma once

#include "Engine/Contributions/ContributionKind.h"
#include "Hosting/Extensions/GatedRealizerRegistry.h"
#include "Hosting/Previews/WindowPreviewRealizerRegistry.h"

namespace vorlane {

// Main thread only; see GatedRealizerRegistry.
using GatedWindowPreviewRegistry =
    GatedRealizerRegistry<WindowPreviewRealizerRegistry, ContributionKind::previewRealizer,
                          "GatedWindowPreviewRegistry">;

} // namespace vorlane
