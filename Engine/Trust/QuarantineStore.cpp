// The quarantine store interface.
#include "Engine/Trust/QuarantineStore.h"

namespace vorlane {

QuarantineStore::~QuarantineStore() = default;

} // namespace vorlane
