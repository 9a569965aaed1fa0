// The window preview realizer interface.
#include "Hosting/Previews/WindowPreviewRealizer.h"

namespace vorlane {

WindowPreviewRealizer::~WindowPreviewRealizer() = default;

} // namespace vorlane
