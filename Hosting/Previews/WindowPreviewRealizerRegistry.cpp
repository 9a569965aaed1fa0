// The window preview realizer registry interface.
#include "Hosting/Previews/WindowPreviewRealizerRegistry.h"

namespace vorlane {

WindowPreviewRealizerRegistry::~WindowPreviewRealizerRegistry() = default;

} // namespace vorlane
