// Wire render looks: hashing by case then payload.
#include "Engine/Resolution/WireItemLook.h"

namespace vorlane {

std::size_t WireRenderSpec::hash() const {
    return RenderCase::hashCase(case_);
}

} // namespace vorlane
