// The root of host services.
#include "Engine/Extensions/HostService.h"

namespace vorlane {

HostService::~HostService() = default;

} // namespace vorlane
