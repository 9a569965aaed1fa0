// The per-extension gating interface.
#include "Engine/Extensions/PerExtensionGating.h"

namespace vorlane {

PerExtensionGating::~PerExtensionGating() = default;

} // namespace vorlane
