// The case names of the bar's orientation, which give its case-object JSON form.
#include "Engine/Layout/Orientation.h"

namespace vorlane {

const platform::CaseNameTable<Orientation>& caseNameTable(Orientation) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<Orientation> table("Orientation",
                                                            {"horizontal", "vertical"});
    return table;
}

} // namespace vorlane
