// The case names of the cross alignment, which give its case-object JSON form.
#include "Engine/Layout/CrossAlign.h"

namespace vorlane {

const platform::CaseNameTable<CrossAlign>& caseNameTable(CrossAlign) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<CrossAlign> table("CrossAlign",
                                                           {"start", "center", "end", "stretch"});
    return table;
}

} // namespace vorlane
