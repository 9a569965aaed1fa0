// What assistive technologies are handed of the running bar: one bar window, a named bar
// container, no element of unknown role, items that are named and pressable, described images,
// children in the bar's visual order, a selected state that tells items apart and press targets
// that are not tiny. It reads the accessibility tree the program serves, in process (the
// identifiers that find the bar and its items never leave the process), so it checks our
// accessibility model rather than what the accessibility bus exports.
#pragma once

#include "Platform/UI/ServedAccessibility.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

class ProbeReport;

inline constexpr std::string_view accessibilitySemanticsVariable = "VORLANE_PROBE_AX_SEMANTICS";
inline constexpr std::string_view barAccessibilityIdentifier = "vorlane.bar";

using AccessibleElement = platform::ServedAccessibleElement;

// Pre-order search of the element and its descendants, descending no further than eight levels
// below where `depth` 0 starts.
const AccessibleElement* findAXElementWithIdentifier(const AccessibleElement& element,
                                                     std::string_view identifier, int depth);
// The children, then each child's own collected subtree in order, down to eight levels.
std::vector<const AccessibleElement*> collectAXDescendants(const AccessibleElement& element,
                                                           int depth);
// The windows holding the bar container, in their order.
std::vector<const AccessibleElement*> barWindows(const std::vector<AccessibleElement>& windows);

// Reports every criterion over the windows found holding the bar and ends the process with the
// verdict: FAIL and status 1 with a failed criterion; UNMEASURED and status 2 when a criterion
// had no subject (no item carried an item identifier, or none reported a selected state);
// otherwise OK and status 0.
void judgeAccessibilitySemantics(const std::vector<const AccessibleElement*>& windows,
                                 ProbeReport& report);

// The probe's entry, started beside the running bar: waits for the bar window, then judges.
void runAccessibilitySemanticsProbe(const ProbeRun& run);

} // namespace vorlane::probes
