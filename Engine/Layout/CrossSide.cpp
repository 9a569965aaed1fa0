// The bar's cross side: the opposite side, and the case names of the JSON form.
#include "Engine/Layout/CrossSide.h"

namespace vorlane {

CrossSide opposite(CrossSide value) {
    return value == CrossSide::start ? CrossSide::end : CrossSide::start;
}

const platform::CaseNameTable<CrossSide>& caseNameTable(CrossSide) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<CrossSide> table("CrossSide", {"start", "end"});
    return table;
}

} // namespace vorlane
