// A right press on a member shown inside a group's item resolves that member, not the group: in a
// user group of two windows the input router's hit test answers the member's own view and the
// menu built for it is the member's item menu (it offers "Activate"); in a user group of two
// application groups the press resolves the nested member and the router finds its live item.
// Each leg runs on a fixture bar of its own; the presses go straight to the router's hit test.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeRun.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
class BoxItemView;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view memberMenuVariable = "VORLANE_PROBE_MEMBER_MENU";

// The titles of the rows of the item menu the controller's input router builds for the view's
// item (its identity, section, capability keys and traits), in order; empty without a router.
std::vector<std::string> itemMenuTitles(const BoxItemView& view, const BarController& controller);

// The probe's entry: starts both legs on the launch's executor; the run ends the process.
void runMemberMenuProbe(const ProbeRun& run);

} // namespace vorlane::probes
