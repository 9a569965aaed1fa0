// The quarantine store interface.
#include "Engine/Extensions/QuarantineStore.h"

namespace vorlane {

QuarantineStore::~QuarantineStore() = default;

} // namespace vorlane
