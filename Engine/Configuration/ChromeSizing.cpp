// The case names of the chrome's sizing mode, which give its case-object JSON form.
#include "Engine/Configuration/ChromeSizing.h"

namespace vorlane {

const platform::CaseNameTable<ChromeSizing>& caseNameTable(ChromeSizing) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<ChromeSizing> table("ChromeSizing",
                                                             {"fullAxis", "contentHugging"});
    return table;
}

} // namespace vorlane
