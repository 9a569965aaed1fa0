// The member motion parity probe.
#include "Probes/Members/MemberMotionParityProbe.h"

#include "Hosting/Interaction/MemberMotionResolution.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorlane::probes {

namespace MemberMotionParityChecks {

// Feeds the same frame tables to two motion deciders, compares their answers, and then draws the
// moved member's glide. The entry asks for an evidence folder first and ends with status 2 before
// any scenario when there is none. The scenarios add up to one verdict and also hand on the moved
// member's start and end rectangles. The pictures need those rectangles, so they come after the
// scenarios, and they have no say in the verdict.
std::string rectText(const platform::Rect& rect) {
    char text[128];
    // A text longer than the buffer is cut off, not written past its end; "(50.0,0.0,44.0,44.0)"
    // takes 20 characters.
    std::snprintf(text, sizeof text, "(%.1f,%.1f,%.1f,%.1f)", rect.minX(), rect.minY(),
                  rect.width(), rect.height());
    return text;
}

std::string motionText(const std::optional<FrameMotionPolicy::Motion>& motion) {
    if (!motion) {
        return "nil";
    }
    if (const auto* move = motion->as<FrameMotionPolicy::Motion::Move>()) {
        return "move" + rectText(move->from);
    }
    // Whatever is neither a move nor a snap prints as "appear", so a further kind of motion needs
    // its own branch before this line.
    return motion->as<FrameMotionPolicy::Motion::Snap>() ? "snap" : "appear";
}

std::optional<FrameMotionPolicy::Motion> decisionFor(const Decisions& decisions,
                                                     const ItemIdentity& identity) {
    const auto found = decisions.find(identity);
    return found == decisions.end() ? std::nullopt : std::optional(found->second);
}

namespace {

const ItemIdentity m0{"fixture.strip.0"};
const ItemIdentity m1{"fixture.strip.1"};
const ItemIdentity m2{"fixture.strip.2"};
const ItemIdentity joining{"fixture.strip.joining"};

// Slots start 50 apart and are 44 wide, which leaves a gap of 6; slot 2 covers x 100 to 144.
platform::Rect slot(int index) {
    return {{50.0 * index, 0}, {44, 44}};
}

// This and the plain counterpart take the same four arguments, so a scenario can swap one decider
// for the other; the argument that differs between them is filled in here.
Decisions memberPath(const FrameMotionPolicy::Frames& previous,
                     const FrameMotionPolicy::Frames& target,
                     const FrameMotionPolicy::Frames& origins, bool reduce) {
    return MemberMotionResolution::decisions(previous, target, origins, {0, 0}, reduce);
}

Decisions plainPath(const FrameMotionPolicy::Frames& previous,
                    const FrameMotionPolicy::Frames& target,
                    const FrameMotionPolicy::Frames& origins, bool reduce) {
    return FrameMotionPolicy::decisions(previous, target, origins, true, reduce);
}

// False both for an identity without a decision and for one with another motion.
bool appears(const Decisions& decisions, const ItemIdentity& identity) {
    const auto motion = decisionFor(decisions, identity);
    return motion && motion->as<FrameMotionPolicy::Motion::Appear>();
}

bool allSnap(const Decisions& decisions) {
    return std::all_of(decisions.begin(), decisions.end(), [](const auto& entry) {
        return entry.second.template as<FrameMotionPolicy::Motion::Snap>() != nullptr;
    });
}

std::string tableText(const Decisions& decisions) {
    std::vector<std::string> entries;
    for (const auto& [identity, motion] : decisions) {
        entries.push_back(identity.token + "=" + motionText(motion));
    }
    // The table is an unordered map with no fixed iteration order; sorting gives the same text for
    // the same decisions.
    std::sort(entries.begin(), entries.end());
    std::string text = "[";
    for (std::size_t index = 0; index < entries.size(); ++index) {
        text += (index == 0 ? "" : ", ") + entries[index];
    }
    return text + "]";
}

} // namespace

ParityOutcome runScenarios() {
    // The reorder is a rotation: m0 goes from x 0 to x 100, while m1 and m2 each step 50 to the
    // left.
    const FrameMotionPolicy::Frames previous{{m0, slot(0)}, {m1, slot(1)}, {m2, slot(2)}};
    const FrameMotionPolicy::Frames target{{m1, slot(0)}, {m2, slot(1)}, {m0, slot(2)}};
    ParityOutcome outcome;
    bool verdict = true;

    const auto memberReorder = memberPath(previous, target, {}, false);
    const auto plainReorder = plainPath(previous, target, {}, false);
    const auto moved = decisionFor(memberReorder, m0);
    const auto* glide = moved ? moved->as<FrameMotionPolicy::Motion::Move>() : nullptr;
    // Everything below reads the glide's origin and looks m0 up in the target, so a missing one
    // has to end the check here.
    if (!glide || !target.contains(m0)) {
        outcome.early =
            "moved identity did not resolve to .move, decisions=" + tableText(memberReorder);
        return outcome;
    }
    // Compares the whole tables, so a difference for m1 or m2 counts as much as one for m0.
    const bool reorderEqual = memberReorder == plainReorder;
    verdict = verdict && reorderEqual &&
              decisionFor(plainReorder, m0) == FrameMotionPolicy::Motion::move(glide->from);
    outcome.movedFrom = glide->from;
    outcome.movedTo = target.at(m0);
    std::vector<std::string> lines;
    lines.push_back("reorderDecisionsEqual=" + truthText(reorderEqual) +
                    " count=" + std::to_string(memberReorder.size()));
    lines.push_back("movedFrom=" + rectText(outcome.movedFrom) +
                    " movedTo=" + rectText(outcome.movedTo));

    auto joined = target;
    // The newcomer shares slot 0 with m1. That overlap has no bearing here, because only the
    // decision for the identity absent from the previous frames is read.
    joined[joining] = slot(0);
    const bool joinAppears = appears(memberPath(previous, joined, {}, false), joining) &&
                             appears(plainPath(previous, joined, {}, false), joining);
    verdict = verdict && joinAppears;
    lines.push_back("joinAppearsBothPaths=" + truthText(joinAppears));

    // Uses the very frames of the reorder, so the only thing changed is the reduce flag.
    const bool bothSnap = allSnap(memberPath(previous, target, {}, true)) &&
                          allSnap(plainPath(previous, target, {}, true));
    verdict = verdict && bothSnap;
    lines.push_back("reduceMotionBothSnap=" + truthText(bothSnap));

    // The previous frames serve as the target too, so no slot changes; the release origin, 40 to
    // the right of m0's slot, is the only difference given to the deciders.
    const FrameMotionPolicy::Frames release{{m0, {{40, 0}, {44, 44}}}};
    const auto memberSettle = decisionFor(memberPath(previous, previous, release, false), m0);
    const auto plainSettle = decisionFor(plainPath(previous, previous, release, false), m0);
    // A decision missing on either side is no parity: both paths must decide the settle.
    verdict = verdict && memberSettle && plainSettle && *memberSettle == *plainSettle;
    lines.push_back("settleOriginBothPaths=" + motionText(memberSettle));

    outcome.passed = verdict;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        outcome.lines += (index == 0 ? "" : "; ") + lines[index];
    }
    return outcome;
}

// The curve gives time and progress as two cubics of a shared parameter s. The parameter is first
// searched for on the time axis, then put into the progress axis.
double glideProgress(double t) {
    const auto curve = platform::TimingFunction::easeOut();
    const auto bezier = [](double s, double p1, double p2) {
        const double r = 1 - s;
        // A cubic Bezier running from 0 to 1: the start term vanishes and the end term has the
        // factor 1, so only the two control values are passed in.
        return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
    };
    double lo = 0;
    double hi = 1;
    // Each step halves the interval, so 40 steps leave a width of 2^-40, about 1e-12. The search
    // relies on time rising with s, which holds while the control x values lie within 0 to 1.
    for (int step = 0; step < 40; ++step) {
        const double mid = (lo + hi) / 2;
        if (bezier(mid, curve.x1, curve.x2) < t) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return bezier((lo + hi) / 2, curve.y1, curve.y2);
}

namespace {

// Packs an opaque pixel with alpha in the top byte, then red, green and blue. (0.2, 0.5, 0.95)
// gives channels 51, 128 and 242, so 0xFF3380F2.
std::uint32_t argb(double red, double green, double blue) {
    const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    return 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

// An opaque square of `side` with corners of radius 6 at (x, y), bottom-left origin.
void fillSquare(platform::Bitmap& bitmap, double x, double y, double side, std::uint32_t color) {
    constexpr double radius = 6;
    for (int row = 0; row < bitmap.height; ++row) {
        // Rows run from the top; the square's y is from the bottom.
        const double py = bitmap.height - row - 0.5;
        for (int column = 0; column < bitmap.width; ++column) {
            // Pixels are tested at their centres, hence the half.
            const double px = column + 0.5;
            if (px < x || px > x + side || py < y || py > y + side) {
                continue;
            }
            // The nearest point of the square inset by the radius. In a 44 square at the origin,
            // the pixel centre (0.5, 0.5) maps to (6, 6); its squared distance 60.5 exceeds 36, so
            // the corner stays empty. At (0.5, 20.5) it is 30.25, so the edge is filled. The side
            // must be at least 12, or the clamp bounds cross.
            const double cx = std::clamp(px, x + radius, x + side - radius);
            const double cy = std::clamp(py, y + radius, y + side - radius);
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius) {
                bitmap.setPixel(column, row, color);
            }
        }
    }
}

struct GlideFrame {
    std::string label;
    double t;
};

// The three glide pictures in the folder; each frame's text, with the path of a picture written.
std::vector<std::string> writeGlideFrames(const std::filesystem::path& folder,
                                          const platform::Rect& from, double toX) {
    std::vector<std::string> texts;
    for (const auto& frame :
         {GlideFrame{"00", 0.0}, GlideFrame{"05", 0.5}, GlideFrame{"100", 1.0}}) {
        // The ends are set exactly, since the bisection only comes close to 0 and 1.
        const double progress = frame.t == 0 ? 0 : frame.t == 1 ? 1 : glideProgress(frame.t);
        const double x = from.minX() + (toX - from.minX()) * progress;
        std::string text = "frame=" + frame.label + " t=" + platform::formatDouble(frame.t) +
                           " progress=" + platform::formatDouble(progress) +
                           " memberX=" + platform::formatDouble(x) +
                           " plainX=" + platform::formatDouble(x);
        // For the glide from 0 to 100 this is 100 + 44 + 20 = 164, which leaves 20 free to the
        // right of the final position.
        const int width = static_cast<int>((toX - from.minX()) + from.width() + 20);
        auto bitmap = platform::Bitmap::blank(width, 128, 1.0);
        if (!bitmap.isEmpty()) {
            std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), argb(0.12, 0.12, 0.12));
            // With a side of 44 the two squares cover heights 68 to 112 and 16 to 60, so they stay
            // 8 apart within the 128 high picture.
            fillSquare(bitmap, x, 68, from.width(), argb(0.2, 0.5, 0.95));
            fillSquare(bitmap, x, 16, from.width(), argb(0.95, 0.55, 0.15));
            // A picture that cannot be encoded or written only loses its "file=" part; the frame's
            // numbers are still reported.
            if (const auto png = platform::pngBytes(bitmap)) {
                if (const auto written = writeProbeEvidence(
                        folder, "member-motion-parity-" + frame.label + ".png", *png)) {
                    text += " file=" + written->string();
                }
            }
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

} // namespace

} // namespace MemberMotionParityChecks

void runMemberMotionParityProbe(const ProbeRun& run) {
    using namespace MemberMotionParityChecks;
    platform::assertMainThread("MemberMotionParityProbe.run");
    ProbeReport report(run.output);
    const auto folder = probeEvidenceFolder(run.launch, memberMotionParityFolderVariable,
                                            "vorlane-member-motion-parity-");
    if (!folder.folder) {
        report.endWith("UNMEASURED " + std::string(tag) +
                           " unmeasured=every-leg reason=" + folder.missingReason(),
                       2);
        return;
    }
    const auto outcome = runScenarios();
    // An early outcome carries no moved rectangles, so there is nothing to draw.
    if (outcome.early) {
        report.endWith("FAIL " + std::string(tag) + " " + *outcome.early, 1);
        return;
    }
    const auto texts = writeGlideFrames(*folder.folder, outcome.movedFrom, outcome.movedTo.minX());
    std::string line = std::string(tag) + " PNG: ";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        line += (index == 0 ? "" : " | ") + texts[index];
    }
    // Reported ahead of the verdict, because endWith closes the report.
    report.fact(line);
    report.endWith(std::string(outcome.passed ? "OK " : "FAIL ") + std::string(tag) + " " +
                       outcome.lines,
                   outcome.passed ? 0 : 1);
}

} // namespace vorlane::probes
