// The plate solver: the opaque test and a bisection of the plate's opacity per plate colour.
#include "Engine/Rendering/LegibilityFillSolver.h"

#include "Engine/Rendering/Contrast.h"
#include "Platform/Faults/PlantedFault.h"

#include <array>

namespace vorlane {

namespace {

// Collects the marks that need help with their raised floors, tests them over the darkest and
// lightest colours of the backdrop, and bisects a plate's opacity only when one fails. Black and
// white serve twice, as the two plates and as the extremes of an unmeasured backdrop. Marks are
// blended with the ground before they are measured, so a translucent mark counts as it is seen.
constexpr CodableColor kBlack{0, 0, 0, 1};
constexpr CodableColor kWhite{1, 1, 1, 1};
constexpr double kOpacityStep = 1.0 / 256.0;

struct NeedyMark {
    CodableColor color;
    double required;
};

// Whether the mark, laid over the ground at its own alpha, contrasts enough with the ground.
bool passes(const NeedyMark& mark, const CodableColor& ground) {
    // A fully transparent mark blends into the ground itself, giving a ratio of 1, so it fails any
    // requirement above 1.
    const CodableColor seen = Contrast::composited(mark.color, ground, mark.color.alpha);
    return Contrast::ratio(Contrast::relativeLuminance(seen),
                           Contrast::relativeLuminance(ground)) >= mark.required;
}

bool allPass(const std::vector<NeedyMark>& marks, const std::vector<CodableColor>& grounds) {
    for (const auto& ground : grounds) {
        for (const auto& mark : marks) {
            if (!passes(mark, ground)) {
                return false;
            }
        }
    }
    return true;
}

// The grounds the plate makes over each backdrop colour at opacity t.
std::vector<CodableColor> platedGrounds(const CodableColor& plate,
                                        const std::vector<CodableColor>& backdrop, double t) {
    std::vector<CodableColor> grounds;
    grounds.reserve(backdrop.size());
    for (const auto& colour : backdrop) {
        grounds.push_back(Contrast::composited(plate, colour, t));
    }
    return grounds;
}

// The lowest opacity, in steps of 1/256, at which the plate carries every mark; nullopt when
// even the opaque plate does not.
std::optional<double> plateOpacity(const CodableColor& plate, const std::vector<NeedyMark>& marks,
                                   const std::vector<CodableColor>& backdrop) {
    // The opaque plate hides the backdrop, so its own colour is the one ground to test. Passing
    // here also gives the bisection an upper end known to pass.
    if (!allPass(marks, {plate})) {
        return std::nullopt;
    }
    // high holds an opacity that passed; low holds one that failed, or 0, the bare backdrop the
    // caller has already seen fail. Eight halvings bring the gap to 1/256. For opaque white ink
    // needing 4.95 over white, a black plate fails at 0.5, passes at 0.75, 0.625 and 0.5625, then
    // fails below, so 0.5625 is returned.
    double low = 0;
    double high = 1;
    while (high - low > kOpacityStep) {
        const double t = (low + high) / 2;
        if (allPass(marks, platedGrounds(plate, backdrop, t))) {
            high = t;
        } else {
            low = t;
        }
    }
    return high;
}

} // namespace

std::optional<LegibilityFill> LegibilityFillSolver::fill(const std::vector<MarkInk>& marks,
                                                         const BackdropReading& backdrop) {
    std::vector<NeedyMark> needy;
    for (const auto& mark : marks) {
        if (const auto floor = mark.backdropFloor()) {
            needy.push_back(NeedyMark{mark.color, *floor * Contrast::renderMargin});
        }
    }
    if (needy.empty()) {
        return std::nullopt;
    }
    std::vector<CodableColor> colours;
    if (const auto* measured = backdrop.as<BackdropReading::Measured>()) {
        colours = {measured->darkest, measured->lightest};
    } else {
        colours = {kBlack, kWhite};
    }
    if (allPass(needy, colours)) {
        if (platform::plantedFault("legibility-solver-plates-passing-ink")) {
            return LegibilityFill{kBlack, 1.0};
        }
        return std::nullopt;
    }
    std::optional<LegibilityFill> chosen;
    // Black wins a tie because it is tried first and the comparison below is strict; changing
    // either changes the plate chosen.
    for (const auto& plate : std::array<CodableColor, 2>{kBlack, kWhite}) {
        const auto opacity = plateOpacity(plate, needy, colours);
        if (opacity && (!chosen || *opacity < chosen->alpha)) {
            chosen = LegibilityFill{plate, *opacity};
        }
    }
    if (chosen) {
        return chosen;
    }
    // An opaque ink's ratios over black and white multiply to 21, so at 4.95 both plates fail only
    // for inks between about 4.24 and 4.95 over black. Luminance 0.17 gives 4.4 over black and
    // 4.77 over white, so white is chosen.
    const NeedyMark& first = needy.front();
    const double overBlack = Contrast::ratio(
        Contrast::relativeLuminance(Contrast::composited(first.color, kBlack, first.color.alpha)),
        0.0);
    const double overWhite = Contrast::ratio(
        Contrast::relativeLuminance(Contrast::composited(first.color, kWhite, first.color.alpha)),
        1.0);
    return LegibilityFill{overBlack < overWhite ? kWhite : kBlack, 1.0};
}

std::optional<LegibilityFill>
LegibilityFillSolver::fill(const CodableColor& ink, const BackdropReading& backdrop, double floor) {
    // A self contrast of 1 is below the self-carrying threshold of 1.5, so the mark is always
    // among those tested.
    return fill(std::vector<MarkInk>{MarkInk{ink, floor, 1}}, backdrop);
}

} // namespace vorlane
