// Declared item looks: hashing by case then payload.
#include "Engine/Resolution/ItemLook.h"

namespace vorlane {

std::size_t RenderSpec::hash() const {
    return RenderCase::hashCase(case_);
}

} // namespace vorlane
