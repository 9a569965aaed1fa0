// How item badges hang over their items' corners, drawn for a person to look at: the four
// corners with one and two characters, large items, the badge place before and after its
// overhang, an item at a panel strip's edge, neighbours with facing badges, a sweep of the gap
// and the item size down to where facing badges overlap, and an application's own icon beside a
// notification badge. Each drawing is written as a PNG into the evidence folder; the sweep must
// reach an overlap, every other leg only its capture. One synchronous pass that ends the process.
#pragma once

#include "Engine/Look/BadgeCorner.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view badgeOverhangVariable = "VORLANE_PROBE_BADGE_OVERHANG";
inline constexpr std::string_view badgeOverhangDirVariable = "VORLANE_PROBE_BADGE_OVERHANG_DIR";
// The fixture application whose icon the native comparison draws.
inline constexpr std::string_view nativeComparisonApplication = "app.vorlane.fixture.editor";

// An item view of `side` points with one value badge of `text` at `corner`, laid out.
std::shared_ptr<driving::FixtureItemView> makeOverhangItemView(const std::string& identity,
                                                               const BadgeCorner& corner,
                                                               const std::string& text,
                                                               double side);

// The gap between two facing badges of `text` on items of `side` points `gap` apart: the right
// item's badge's leading edge less the left item's badge's trailing edge. Negative when they
// overlap; infinite when either item placed no badge.
double facingBadgeClearance(const std::string& text, double side, double gap);

// Lays the view out, draws it and writes "<folder>/<name>"; prints its image line when the
// capture was written, or "BADGE-OVERHANG: image=none (<name>)" when it could not be drawn or
// written. Whether the file was written.
bool writeOverhangCapture(std::ostream& out, platform::View& view,
                          const std::filesystem::path& folder, std::string_view name);

// The sweep of the gap, then of the item size, to the first overlap of facing badges, with its
// three captures. `clearance` answers (text, side, gap) as facingBadgeClearance does.
using ClearanceFunction = std::function<double(const std::string&, double, double)>;
bool runOverhangSweep(std::ostream& out, const std::filesystem::path& folder,
                      const ClearanceFunction& clearance);

// The icon the native comparison shows: the fixture application's own, else none.
using NativeIconFunction = std::function<std::optional<platform::Image>()>;

// Every leg in order, then the verdict line; whether all passed.
bool runBadgeOverhangLegs(std::ostream& out, const std::filesystem::path& folder,
                          const NativeIconFunction& nativeIcon);

// The probe's entry: the legs and the end of the process with the verdict.
void runBadgeOverhangProbe(const ProbeRun& run);

} // namespace vorlane::probes
