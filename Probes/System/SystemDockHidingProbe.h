// The system dock hiding probe: the choice to hide the system dock, carried out by the bar's
// SystemDockHiding service through the dock's own auto-hide, over a simulated dock (this
// desktop has none). Leg by leg: the dock process is never restarted (C), the dock's whole
// preference file is byte-identical once the choice goes off again (D), a hiding the person had
// set is recorded and left on (E), a relaunch keeps the choice and the value recorded (G), no
// file the program writes carries the choice or a dock value (H), and the probe puts back what it
// found (Z). The dock's strip and the person's own route are the simulator's own script there,
// so legs B and F are unmeasured. On the live desktop, which has no system dock, the probe
// refuses at once and writes nothing.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view systemDockHidingVariable = "VORLANE_PROBE_SYSTEM_DOCK_HIDING";

// How two exports of the dock's preferences differ, line by line (a text ending in a line feed
// has an empty last line): at most six "line <n>: before=<a> after=<b>" entries joined by " | ",
// "<absent>" for the side without the line; "lengths <a> vs <b>, no line differed" when none does.
std::string dockDomainDifference(const std::string& before, const std::string& after);

void runSystemDockHidingProbe(const ProbeRun& run);

} // namespace vorlane::probes
