// The case names of expansion triggers, which give their case-object JSON form.
#include "Engine/Surface/ExpansionTrigger.h"

namespace vorlane {

const platform::CaseNameTable<ExpansionTrigger>& caseNameTable(ExpansionTrigger) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<ExpansionTrigger> table("ExpansionTrigger",
                                                                 {"hover", "click"});
    return table;
}

} // namespace vorlane
