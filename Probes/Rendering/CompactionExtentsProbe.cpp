#include "Probes/Rendering/CompactionExtentsProbe.h"

#include "Engine/Layout/ExtentFunction.h"
#include "Engine/Layout/PressureSchedule.h"
#include "Engine/Layout/SizeSolving.h"
#include "Hosting/Interaction/CompactionExtension.h"
#include "Platform/Text/NumberText.h"

#include <cmath>
#include <cstdint>
#include <ostream>

namespace vorlane::probes {

namespace {

constexpr int scheduleSteps = 8;
constexpr double iconFloor = 0.5;
constexpr double iconBoundary = 0.5;
constexpr double gapBoundary = 0.5;
constexpr double gapFactor = 2.0 / 9.0;

std::optional<double> readNumber(const std::optional<std::string>& value) {
    if (!value) {
        return std::nullopt;
    }
    return platform::parseCFloatingPoint(*value);
}

double numberOr(const ProbeLaunch& launch, std::string_view name, double fallback) {
    return readNumber(launch.variable(name)).value_or(fallback);
}

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A whole number for a finite side within range; otherwise the double's own text ("nan",
// "inf"), so a non-finite solve still shows on the line rather than as a made-up number.
std::string truncatedSide(double side) {
    const double whole = std::trunc(side);
    if (std::isfinite(whole) && whole >= -9.2e18 && whole <= 9.2e18) {
        return std::to_string(static_cast<std::int64_t>(whole));
    }
    return platform::formatDouble(side);
}

} // namespace

CompactionInputs::CompactionInputs() : minimumGap(CompactionExtension::defaultGapMinimum) {}

std::vector<double> parseCompactionExtents(const std::optional<std::string>& value) {
    const std::vector<double> fallback = CompactionInputs{}.extents;
    if (!value || value->empty()) {
        return fallback;
    }
    std::vector<double> extents;
    std::string_view rest = *value;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        if (!piece.empty()) {
            const auto number = platform::parseCFloatingPoint(trimBlanks(piece));
            if (!number) {
                return fallback;
            }
            extents.push_back(*number);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return extents;
}

CompactionInputs readCompactionInputs(const ProbeLaunch& launch) {
    CompactionInputs inputs;
    inputs.extents = parseCompactionExtents(launch.variable(compactionExtentsListVariable));
    inputs.availableMain = numberOr(launch, compactionAvailableVariable, inputs.availableMain);
    inputs.icon = numberOr(launch, compactionIconVariable, inputs.icon);
    inputs.restingGap = numberOr(launch, compactionGapVariable, inputs.restingGap);
    inputs.minimumGap = numberOr(launch, compactionGapMinimumVariable, inputs.minimumGap);
    return inputs;
}

std::string compactionSizeLine(const CompactionInputs& inputs) {
    const std::vector<double> scalars = PressureSchedule::sampledScalars(scheduleSteps);

    std::vector<ExtentFunction::Breakpoint> iconRows;
    for (const double scalar : scalars) {
        const double side = inputs.icon * IconScaleLever::scale(scalar, iconFloor, iconBoundary);
        iconRows.emplace_back(scalar, platform::Size{side, side});
    }
    const SiblingSet siblings{ExtentFunction(iconRows)};
    const auto iconSide = [&siblings](double scalar) {
        return siblings.sharedIconSize(scalar).width;
    };

    std::vector<ExtentDeclaration> declarations;
    for (const double extent : inputs.extents) {
        std::vector<ExtentFunction::Breakpoint> rows;
        for (const double scalar : scalars) {
            const double side = iconSide(scalar);
            rows.emplace_back(scalar,
                              platform::Size{side + std::max(extent - inputs.icon, 0.0), side});
        }
        declarations.push_back(ExtentDeclaration::function(ExtentFunction::table(rows)));
    }

    const auto gapModifier = [&inputs](double scalar) {
        return GapLever::modifier(scalar, inputs.restingGap, inputs.minimumGap, gapBoundary);
    };
    const SizeSolve::GapAtScalar gapAt = [&](std::int64_t, double scalar) {
        return gapModifier(scalar) * iconSide(scalar) * gapFactor;
    };
    const SizeSolveResult solved =
        SizeSolve::solve(declarations, Axis::row, gapAt, inputs.availableMain);
    const SizeSolve::Gap gapAtSolved = [&](std::int64_t index) {
        return gapAt(index, solved.scalar);
    };
    const double total = SizeSolve::totalMain(solved.sizes, Axis::row, gapAtSolved);

    const double modifier = gapModifier(solved.scalar);
    const double side = iconSide(solved.scalar);
    std::string line = "SIZE:scalar=" + platform::formatFixed(solved.scalar, 3);
    line += ">icon=" + truncatedSide(side);
    line += ">gap=" + platform::formatFixed(modifier * side * gapFactor, 1);
    line += ">labels=kept>";
    line += inputs.availableMain < total ? "condensed" : "fit";
    return line;
}

bool compactionExtentsProbeRequested(const ProbeLaunch& launch) {
    return launch.has(compactionExtentsVariable);
}

void runCompactionExtentsProbe(const ProbeRun& run) {
    *run.output.out << compactionSizeLine(readCompactionInputs(run.launch)) << '\n';
    run.output.endProcess(0);
}

} // namespace vorlane::probes
