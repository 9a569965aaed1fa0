// The mark plate reach check: two marks an item view draws of its own, the active indicator of an
// active item (a bar) and the border of a group item (white at 35% opacity, one point wide), each
// over a light and a dark surface in the light and the dark appearance. Each case's item view is
// built off screen over a backdrop of the surface's colour and its picture written as evidence;
// its criterion holds the view to a plate below its mark exactly when the mark alone misses its
// floor over that surface, read back from the plates the view placed. Called by start-up, it
// ends the process: status 0 when every picture was written and every case holds, else 1.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Layer.h"
#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes::marks {

inline constexpr std::string_view markPlateVariable = "VORLANE_PROBE_MARK_PLATE";
inline constexpr std::string_view markPlateEvidenceVariable = "VORLANE_PROBE_MARK_PLATE_DIR";

struct MarkPlateCase {
    std::string name;
    platform::AppearanceName appearance = platform::AppearanceName::light;
    CodableColor surface;
    // The group item's border; otherwise the active indicator.
    bool group = false;
};

// The six cases, in the order they run: light (0.93 grey) and dark (0.12 grey) surfaces.
const std::vector<MarkPlateCase>& markPlateCases();

// Whether a case's mark needs a plate: below its floor alone it does, at or above the floor
// times the solver's margin (1.1) it does not, and between the two either answer is sound (the
// solver plates there to keep a margin).
enum class PlateNeed { plate, none, either };
PlateNeed plateNeed(double aloneRatio, double floor);
std::string_view plateNeedText(PlateNeed need);
bool plateMeetsNeed(PlateNeed need, bool plated);

// The contrast of the mark's colour laid over the opaque surface at its own alpha, against the
// surface.
double aloneRatio(const CodableColor& mark, const CodableColor& surface);

// A plate the view placed: its layer, the layer's superlayer and the colour alpha it shows.
// Whether one of them lies below the mark in the mark's own superlayer, meets the mark's frame
// and shows something (a plate of alpha 0 is none); the highest such alpha, else none.
struct PlacedPlate {
    std::shared_ptr<const platform::Layer> layer;
    double alpha = 0;
};
std::optional<double> plateBelow(const platform::Layer& mark,
                                 const std::vector<PlacedPlate>& plates);

// The detail of a case's criterion line ("PROBE <case>: OK|FAIL (<detail>)"): "mark=active|group
// markColor=r,g,b,a surface=<grey> alone=<ratio> floor=3.0 needs=plate|none|either
// plated=yes|no plateAlpha=<a>|none image=<path>|none", or "mark=... markColor=none" when the
// mark was not drawn. The case holds when the plate meets the need and its picture was written.
struct MarkPlateReading {
    std::optional<CodableColor> markColor;
    std::optional<double> plateAlpha;
    std::optional<std::filesystem::path> image;
};
std::string markPlateCaseDetail(const MarkPlateCase& c, const MarkPlateReading& reading,
                                bool& passed);

// "OK|FAIL MARK-PLATE-1 wrote=<n>/6 cases=<held>/6 paths=<comma-joined paths>".
std::string markPlateVerdictLine(const std::vector<std::filesystem::path>& written, int held);

void runMarkPlateReachProbe(const ProbeRun& run);

} // namespace vorlane::probes::marks
