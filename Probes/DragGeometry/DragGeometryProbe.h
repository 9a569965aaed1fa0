// Where one synthetic drag leaves the dragged item, one rule per launch: an item dragged into the
// gap between two others lands there (REORDER-1); an item dropped on a user group becomes its
// member (JOIN-1); a member dragged out of its group stands at top level and the others stay in
// the group (MEMBER-1); a member dragged to its group's leading edge becomes the first member
// without the group changing width (INGROUP-1). Each runs on a fixture bar of probe windows,
// drives the drag through the bar's drop target and prints one verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

namespace DragGeometryChecks {

inline constexpr std::string_view reorderFrame = "REORDER-1";
inline constexpr std::string_view joinFrame = "JOIN-1";
inline constexpr std::string_view memberFrame = "MEMBER-1";
inline constexpr std::string_view inGroupFrame = "INGROUP-1";

// Whether the frame is one of the four this probe runs.
bool handlesFrame(std::string_view frame);

// The reorder lands when the four fixture items read b, c, a, d (other items left out).
bool reorderPassed(const std::vector<std::string>& order);
// "aOrdinal=<position of a, -1 when absent> order=[...]".
std::string reorderDetail(const std::vector<std::string>& order);

// The join lands when the group lists a and a no longer stands at top level.
bool joinPassed(const std::vector<std::string>& members, bool aTopLevel);
std::string joinDetail(const std::vector<std::string>& members, bool aTopLevel);

// The member leaves when the group keeps exactly x and z, in any order, and y stands at top level
// wherever it landed.
bool memberPassed(const std::vector<std::string>& order, const std::vector<std::string>& members);
std::string memberDetail(const std::vector<std::string>& order,
                         const std::vector<std::string>& members);

// The in-group move lands when y is the first member and the group's length moved by no more
// than half a point.
bool inGroupPassed(std::optional<std::size_t> yIndex, double widthDelta);
// "yIndex=<n or nil> widthDelta=<shortest decimal>".
std::string inGroupDetail(std::optional<std::size_t> yIndex, double widthDelta);

} // namespace DragGeometryChecks

// The probe's entry for one of its frames; the run ends the process.
void runDragGeometryProbe(const ProbeRun& run);

} // namespace vorlane::probes
