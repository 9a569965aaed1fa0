// The pressure schedule's worked cases over ten bare icons of 36 points in one section, default
// chrome (gap 8) and the default tightest gap modifier −3.375: from 1 to 0.5 the gap falls from
// 8 to −27 at 36-point icons; below 0.5 the icons fall to 18 points with a gap of −3.375 × their
// pad. Totals: 432 at rest, 353.25 at 0.875, 274.5 at 0.75, 117 at 0.5, 102.375 at 0.375,
// 87.75 at 0.25, 58.5 at 0. Shared by the solve's tests on values and the sizing stage's tests.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vorlane::test_support {

struct ScheduleCase {
    const char* name;
    bool tighten;
    bool shrink;
    double available;
    double scalar;
    double iconSide;
    double gap;
    bool fits;
};

inline const std::vector<ScheduleCase>& pressureScheduleCases() {
    static const std::vector<ScheduleCase> cases = {
        {"AtRest", true, true, 500, 1, 36, 8, true},
        {"ExactlyAtRest", true, true, 432, 1, 36, 8, true},
        {"GapsTightenFirst", true, true, 400, 0.875, 36, -0.75, true},
        {"GapsOverlap", true, true, 300, 0.75, 36, -9.5, true},
        {"GapsAtTheirMinimum", true, true, 120, 0.5, 36, -27, true},
        {"IconsShrinkBelowTheBoundary", true, true, 100, 0.25, 27, -20.25, true},
        {"MostCompressedStillOverflows", true, true, 50, 0, 18, -13.5, false},
        // Without tightening the gaps stay at 2/9 of the icon: 12 icon sides in all.
        {"ShrinkOnlyKeepsProportionalGaps", false, true, 300, 0.125, 22.5, 5, true},
        {"ShrinkOnlyOverflows", false, true, 100, 0, 18, 4, false},
        // Without shrinking the icons stay at 36 whatever the pressure.
        {"TightenOnly", true, false, 300, 0.75, 36, -9.5, true},
        {"TightenOnlyOverflows", true, false, 100, 0, 36, -27, false},
        // Neither: every declaration is the resting size.
        {"NeitherStepAnswersScalarZeroAtRest", false, false, 100, 0, 36, 8, false},
    };
    return cases;
}

// The cases with these names, in the table's order.
inline std::vector<ScheduleCase>
pressureScheduleCases(std::initializer_list<std::string_view> names) {
    std::vector<ScheduleCase> chosen;
    for (const auto& c : pressureScheduleCases()) {
        if (std::find(names.begin(), names.end(), std::string_view(c.name)) != names.end()) {
            chosen.push_back(c);
        }
    }
    return chosen;
}

} // namespace vorlane::test_support
