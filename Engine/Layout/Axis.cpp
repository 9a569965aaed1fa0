// The case names of the axis, which give its case-object JSON form.
#include "Engine/Layout/Axis.h"

namespace vorlane {

const platform::CaseNameTable<Axis>& caseNameTable(Axis) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<Axis> table("Axis", {"row", "column"});
    return table;
}

} // namespace vorlane
