// The consent store interface.
#include "Engine/Trust/ConsentStore.h"

namespace vorlane {

ConsentStore::~ConsentStore() = default;

} // namespace vorlane
