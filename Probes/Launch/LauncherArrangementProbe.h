// The launcher arrangement probe: on the real launcher source and the real flex layout, without
// a bar, two kept applications fill the "launchers" section in their own section and lead
// "primary" ahead of the windows intermingled; the switch keeps the same items and the windows'
// order; every launcher can be activated; and a launcher whose application already has a window
// on the bar is withheld in both arrangements. Three strip pictures show the arrangements. One
// line joins the eight result texts.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/ResolvedSlot.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view launcherArrangementVariable =
    "VORLANE_PROBE_LAUNCHER_ARRANGEMENT";
inline constexpr std::string_view launcherArrangementDirVariable =
    "VORLANE_PROBE_LAUNCHER_ARRANGEMENT_DIR";
inline constexpr std::string_view launcherArrangementTag = "LAUNCHER-ARRANGEMENT";

// The two fixture applications, which share everything up to their last dot.
inline constexpr std::string_view arrangementBundlePrefix = "org.example.probe.arrangement.";
inline constexpr std::string_view arrangementBundleA = "org.example.probe.arrangement.first";
inline constexpr std::string_view arrangementBundleB = "org.example.probe.arrangement.second";

// The identifiers of a section's slots in position order.
std::vector<std::string> sectionSlotIDs(const std::vector<ResolvedSlot>& slots,
                                        std::string_view section);

// The checks, each "<tag>=OK|FAIL" and its readings; `failed` is told whether it failed.
std::string ownSectionText(const std::vector<ResolvedSlot>& own, bool& failed);
std::string intermingledText(const std::vector<ResolvedSlot>& intermingled, bool& failed);
std::string switchPreservesText(const std::vector<ItemIdentity>& ownIdentities,
                                const std::vector<ItemIdentity>& intermingledIdentities,
                                const std::vector<ResolvedSlot>& own,
                                const std::vector<ResolvedSlot>& intermingled, bool& failed);
std::string hideWhileOpenText(const std::vector<ItemIdentity>& own,
                              const std::vector<ItemIdentity>& intermingled, bool& failed);

// A box's label in the strip pictures: "L·" and the launcher's application without the shared
// prefix, "W·" and the window's name, any other identifier as it is.
std::string stripBoxLabel(const std::string& slotID);
// The width a strip of these slots takes: 12, then 82 a box and 34 before each non-empty section
// after the first.
double stripWidth(const std::vector<ResolvedSlot>& slots);

void runLauncherArrangementProbe(const ProbeRun& run);

} // namespace vorlane::probes
