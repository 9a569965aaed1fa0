// What the activation of a window-chain extension throws when a host service it needs is missing
// or of another kind. It carries the service's key and no sentence of its own.
#pragma once

#include "Sources/Common/MissingServiceError.h"

namespace vorlane {

struct WindowSourceActivationTag {};
using WindowSourceActivationError = MissingServiceError<WindowSourceActivationTag>;

} // namespace vorlane
