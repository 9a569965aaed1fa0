// The case names of the main-axis justification, which give its case-object JSON form.
#include "Engine/Layout/MainAlign.h"

namespace vorlane {

const platform::CaseNameTable<MainAlign>& caseNameTable(MainAlign) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<MainAlign> table("MainAlign",
                                                          {"start", "center", "end", "space"});
    return table;
}

} // namespace vorlane
