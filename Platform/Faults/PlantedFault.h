// Planted faults: named places where the code can be told to go wrong on purpose, so that each
// self-check is seen to report FAIL on the criterion that names the fault. Only the test
// command's builds can arm them (the CMake option VORLANE_PLANT_FAULTS, which defines the macro
// for every unit); everywhere else no fault is ever armed and the environment is not read for
// them.
#pragma once

#include <string_view>

namespace vorlane::platform {

// The variable that arms one fault by its name for a whole launch.
inline constexpr std::string_view plantedFaultVariable = "VORLANE_PLANT_FAULT";

#ifdef VORLANE_PLANT_FAULTS

// Whether this build can arm planted faults at all.
inline constexpr bool plantedFaultsCompiled() {
    return true;
}

// Whether the fault `name` is armed in this launch: VORLANE_PLANT_FAULT holds exactly that name.
// Read once; safe from any thread.
bool plantedFault(std::string_view name);

#else

inline constexpr bool plantedFaultsCompiled() {
    return false;
}

// A constant, so that in the bar as it ships every branch on a fault folds away, and with it the
// fault's name.
inline constexpr bool plantedFault(std::string_view) {
    return false;
}

#endif

} // namespace vorlane::platform
