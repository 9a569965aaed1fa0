// The case names of menu sections, which give their case-object JSON form.
#include "Engine/Commands/MenuSection.h"

namespace vorlane {

const platform::CaseNameTable<MenuSection>& caseNameTable(MenuSection) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<MenuSection> table("MenuSection",
                                                            {"primary", "item", "extension"});
    return table;
}

} // namespace vorlane
