// The case names of dismiss triggers, which give their case-object JSON form.
#include "Engine/Surface/DismissTrigger.h"

namespace vorlane {

const platform::CaseNameTable<DismissTrigger>& caseNameTable(DismissTrigger) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<DismissTrigger> table("DismissTrigger",
                                                               {"pointerLeave", "commitOrOutside"});
    return table;
}

} // namespace vorlane
