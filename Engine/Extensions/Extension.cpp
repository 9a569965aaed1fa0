// The extension interface.
#include "Engine/Extensions/Extension.h"

namespace vorlane {

Extension::~Extension() = default;

} // namespace vorlane
