// The service gate interface.
#include "Engine/Extensions/ServiceGateReading.h"

namespace vorlane {

ServiceGateReading::~ServiceGateReading() = default;

} // namespace vorlane
