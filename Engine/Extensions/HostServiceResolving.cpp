// The host service directory interface.
#include "Engine/Extensions/HostServiceResolving.h"

namespace vorlane {

HostServiceResolving::~HostServiceResolving() = default;

} // namespace vorlane
