// Activating a member of a group raises exactly that member's window and asks for exactly one
// switch, to the member's Space (CLICK-FOCUS-1): once entered at the member view's resolved
// interaction point as a click is, once through the hover tower's child activation. The Space
// double only records the switch, so the verdict judges the request and never its effect, and
// says so. A bar configured without the Spaces source measures nothing. One verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view memberActivateVariable = "VORLANE_PROBE_MEMBER_ACTIVATE";

namespace MemberActivateChecks {

inline constexpr std::string_view tag = "CLICK-FOCUS-1";
inline constexpr std::string_view blindSpot = "recorded-switch-no-real-Space";

// What the doubles recorded for one path.
struct Recorded {
    std::vector<std::string> switches;
    std::vector<std::string> raised;
};
struct PathOutcome {
    bool passed = false;
    std::string detail;
};
// Exactly one switch, to the away Space, and exactly the member raised: "[<label> switches=<list>
// raised=<list> switched=<b> raisedMember=<b>]".
PathOutcome judgeActivation(const Recorded& recorded, const std::string& member,
                            const std::string& label);
// "click=<click> menuRaise=<tower> blindSpot=recorded-switch-no-real-Space".
std::string verdictDetail(const PathOutcome& click, const PathOutcome& tower);

} // namespace MemberActivateChecks

// The probe's entry; the run ends the process.
void runMemberActivateProbe(const ProbeRun& run);

} // namespace vorlane::probes
