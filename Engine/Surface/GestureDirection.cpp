// Gesture directions: the opposite direction, and the case names of the JSON form.
#include "Engine/Surface/GestureDirection.h"

namespace vorlane {

GestureDirection opposite(GestureDirection direction) {
    return direction == GestureDirection::mainStart ? GestureDirection::mainEnd
                                                    : GestureDirection::mainStart;
}

const platform::CaseNameTable<GestureDirection>& caseNameTable(GestureDirection) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<GestureDirection> table("GestureDirection",
                                                                 {"mainStart", "mainEnd"});
    return table;
}

} // namespace vorlane
