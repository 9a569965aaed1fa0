// The member scale policy.
#include "Strategies/Members/MemberLayout.h"

namespace vorlane {

double MemberScalePolicy::scale() const {
    if (const auto* uniformScale = std::get_if<double>(&case_)) {
        return *uniformScale;
    }
    return 1;
}

} // namespace vorlane
