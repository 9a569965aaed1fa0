// The material make-once probe: an apply of an unchanged material keeps the installed background
// surface and lets the material's realizer update it, while a changed material and a realizer
// registered anew under the same material key each install a new surface. It drives a fixture
// bar over a private copy of the stored configuration through a first apply and four further
// applies, compares the installed surfaces by identity, and ends with one verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view materialMakeOnceVariable = "VORLANE_PROBE_MATERIAL_MAKEONCE";
inline constexpr std::string_view materialMakeOnceTag = "MATERIAL-MAKEONCE";

namespace MaterialMakeOnceProbe {

// Each leg passed (true) or not.
struct Legs {
    // The unchanged apply kept the first surface.
    bool a = false;
    // It reached the realizer's update, which replaced the marker fill.
    bool b = false;
    // The changed material installed a surface other than the first.
    bool c = false;
    // The realizer registered anew installed a surface other than the one before it.
    bool d = false;
};

// The final line and the exit status: OK when every leg passed, else the first failing leg's
// message (in the order A, B, C, D) with all four flags.
struct Verdict {
    std::string line;
    int status = 0;
};
Verdict verdict(const Legs& legs);

// The banner written to standard error before the ticks; a launch with no stored configuration
// says that the fixture starts on the defaults.
std::string banner(bool storedConfiguration);

} // namespace MaterialMakeOnceProbe

// One synchronous pass that ends the process.
void runMaterialMakeOnceProbe(const ProbeRun& run);

} // namespace vorlane::probes
