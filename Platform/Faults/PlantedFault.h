// Planted faults: named places where the code can be told to go wrong on purpose, so that each
// self-check is seen to report FAIL on the criterion that names the fault. Only the test
// command's builds can arm them (the CMake option VORLANE_PLANT_FAULTS); everywhere else no
// fault is ever armed and the environment is not read for them.
#pragma once

#include <string_view>

namespace vorlane::platform {

// The variable that arms one fault by its name for a whole launch.
inline constexpr std::string_view plantedFaultVariable = "VORLANE_PLANT_FAULT";

// Whether this build can arm planted faults at all.
bool plantedFaultsCompiled();

// Whether the fault `name` is armed in this launch: the build can arm faults and
// VORLANE_PLANT_FAULT holds exactly that name. Read once; safe from any thread.
bool plantedFault(std::string_view name);

} // namespace vorlane::platform
