// The case names of pointer buttons, which give their case-object JSON form.
#include "Engine/Surface/PointerButton.h"

namespace vorlane {

const platform::CaseNameTable<PointerButton>& caseNameTable(PointerButton) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<PointerButton> table("PointerButton",
                                                              {"primary", "secondary", "middle"});
    return table;
}

} // namespace vorlane
