// Three rules of user groups under a drag, one per launch: a drag that starts to make a group
// and then leaves for the bar's end leaves no group behind (CREATE-ABORT); a member dragged out
// of a two-member group dissolves it, its remaining member taking the group's place
// (MEMBER-FLOOR); a member dragged out to the gap before a later item dissolves the group and the
// items read in the expected order (DISSOLVE-1). Each runs on a fixture bar of probe windows,
// drives the drag through the bar's drop target and prints one verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view groupLifecycleVariable = "VORLANE_PROBE_DRAG";

namespace GroupLifecycleChecks {

inline constexpr std::string_view createAbortFrame = "CREATE-ABORT";
inline constexpr std::string_view memberFloorFrame = "MEMBER-FLOOR";
inline constexpr std::string_view dissolveFrame = "DISSOLVE-1";

// Whether one of the draft's groups lists the identity among its members.
bool draftGroupsHold(const std::vector<std::pair<std::string, std::vector<std::string>>>& groups,
                     std::string_view identity);

struct CreateAbortReading {
    bool materialized = false;
    std::size_t groupsRemaining = 0;
    std::optional<std::size_t> bBefore;
    std::optional<std::size_t> bAfter;
    std::optional<std::size_t> aAfter;
    std::optional<std::size_t> cAfter;
    std::vector<std::string> order;
};
// The hover drafted a group holding the dragged item, nothing was kept, the hovered item leads
// and the dragged item stands right after the last one.
bool createAbortPassed(const CreateAbortReading& reading);
std::string createAbortDetail(const CreateAbortReading& reading);

struct MemberFloorReading {
    bool groupGone = false;
    std::optional<std::size_t> groupOrdinalBefore;
    std::optional<std::size_t> xOrdinalAfter;
    std::vector<std::string> order;
};
// No group is stored and the remaining member stands where the group stood.
bool memberFloorPassed(const MemberFloorReading& reading);
std::string memberFloorDetail(const MemberFloorReading& reading);

// The order with every identity outside `kept` left out.
std::vector<std::string> keepOnly(const std::vector<std::string>& order,
                                  const std::vector<std::string>& kept);

} // namespace GroupLifecycleChecks

// The probe's entry for one of its frames; the run ends the process.
void runGroupLifecycleProbe(const ProbeRun& run);

} // namespace vorlane::probes
