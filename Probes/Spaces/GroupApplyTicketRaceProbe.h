// Two render passes that expand the same group, the older one's expansion finishing last: the bar
// must keep the newer pass's members. The checks hold the first pass inside the group's
// expansion (the kit's expansion gate), let a second pass run to its end, then let the first go,
// and read the members the bar keeps for the group after each. One run over a desktop group, one
// over a user group; each ends with one verdict line, and every wait on a pass is bounded.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Probes/Kit/ProbeRun.h"
#include "Sources/Grouping/GroupFlavour.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

// The longest any one step waits for a pass before the check fails naming that step.
inline constexpr platform::Duration ticketRaceStepBound = std::chrono::seconds(10);

// What distinguishes the two runs: the group, its flavour, its source and how the line names its
// two readings.
struct TicketRaceFixture {
    std::string_view tag;
    std::string_view groupID;
    std::string_view groupIdentity;
    std::string_view sourceID;
    GroupFlavour flavour = GroupFlavour::memberStrip;
    // "afterSecondPass" and "afterFirstPassResumed", with the desktop run's "Stash" after each.
    std::string_view readingSuffix;
    // The member items' ids: this followed by "." and the member's name.
    std::string_view memberIDPrefix;
};

const TicketRaceFixture& desktopGroupTicketRace();
const TicketRaceFixture& userGroupTicketRace();

namespace TicketRaceChecks {

// The stale pass answers three members, the fresh passes two.
inline constexpr std::size_t staleMembers = 3;
inline constexpr std::size_t freshMembers = 2;

struct Reading {
    std::optional<std::size_t> afterSecondPass;
    std::optional<std::size_t> afterFirstPassResumed;
    bool secondPassRendered = false;
    bool firstPassRendered = false;
};

// Both readings hold the fresh pass's members.
bool passed(const Reading& reading);
// "afterSecondPass<suffix>=<n|nil> afterFirstPassResumed<suffix>=<n|nil>
// secondPassRendered=<b> firstPassRendered=<b>".
std::string detail(const Reading& reading, std::string_view suffix);

} // namespace TicketRaceChecks

void runSpaceGroupTicketRaceProbe(const ProbeRun& run);
void runUserGroupTicketRaceProbe(const ProbeRun& run);

} // namespace vorlane::probes
