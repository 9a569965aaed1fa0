// The extension context interface.
#include "Engine/Extensions/ExtensionContext.h"

namespace vorlane {

ExtensionContext::~ExtensionContext() = default;

} // namespace vorlane
