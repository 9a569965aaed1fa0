// What a workspace without a way to activate applications answers.
#include "Platform/Desktop/Workspace.h"

namespace vorlane::platform {

bool Workspace::activate(std::int32_t) {
    return false;
}

} // namespace vorlane::platform
