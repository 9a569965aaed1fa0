// The consent store interface.
#include "Engine/Extensions/ConsentStore.h"

namespace vorlane {

ConsentStore::~ConsentStore() = default;

} // namespace vorlane
