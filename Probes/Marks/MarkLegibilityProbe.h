// The mark legibility check: the marks of bar items (a label, an icon, the keyboard focus ring
// and a caption) keep their contrast floor over every kind of bar surface, in the light and the
// dark appearance, with their legibility plates below them; then the named criteria (the
// artwork's surround, equal pixels, a surface changed under the items, a proportionate solver,
// the fill switched off, the host's own artwork) and the instruments' own readability and
// registration. Every line is made before any is printed; one verdict line ends the run.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Probes/Marks/MarkLegibilityStage.h"
#include "Probes/Marks/MarkMeasurement.h"
#include "Probes/Marks/MarkReadings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes::marks {

inline constexpr std::string_view legibilityVariable = "VORLANE_PROBE_LEGIBILITY";
inline constexpr std::string_view legibilityEvidenceVariable = "VORLANE_PROBE_LEGIBILITY_DIR";

// The counters every line builder shares with the run.
struct LegibilityCounters {
    int failures = 0;
    int unmeasured = 0;
    int platesChecked = 0;
    int placementsRecorded = 0;
};

// "LEGIBILITY: <label> <name> ratio=… floor=… surface=… ink=… surround=… solvedInk=… alpha=…
// OK|FAIL" per measurement (a failure each that misses its floor); one NO-MEASUREMENT FAIL line
// for none.
std::vector<std::string> measurementLines(const std::vector<MarkMeasurement>& measurements,
                                          const std::string& label, LegibilityCounters& counters);
// One UNMEASURED line per bound (each counted), or one NO-MARKS line for none.
std::vector<std::string> unmeasuredLines(const std::vector<SurroundBound>& bounds,
                                         const std::string& label, LegibilityCounters& counters);
// The placement lines of a pass: none when no plate went over a drawn mark.
std::optional<std::string> placementLine(const PlateTally& tally, const std::string& label,
                                         std::string_view pass);
// The plate checks of a stage as laid out and after its legibility pass ran again in place.
std::vector<std::string> plateLines(MarkLegibilityStage& stage, const std::string& label,
                                    LegibilityCounters& counters);
// The closing lines that keep the plate checks from passing on nothing.
std::string platesCheckedLine(int count, LegibilityCounters& counters);
std::string placementRecordedLine(int count, LegibilityCounters& counters);

// AC3's line of one artwork reading; `selfContrast` is none without an ink reading.
std::string artworkLine(const std::string& name, std::optional<double> selfContrast, double around,
                        double beneath, bool& passed);
// AC6's line of one pair.
std::string equalPixelsLine(const MarkMeasurement& solid, const MarkMeasurement& image,
                            bool& passed);
// AC9 from the solver itself.
std::string proportionateLine(LegibilityCounters& counters);
// The registration check's informational line of one mark.
std::string displacementLine(const MarkDisplacement& displacement, const std::string& label);
// "LEGIBILITY VERDICT: OK|FAIL failures=… unmeasured=… capture=… displayAsleep=…".
std::string verdictLine(const LegibilityCounters& counters, bool captureAtStart, bool captureAtEnd,
                        bool asleepAtStart, bool asleepAtEnd);

// The whole run's lines over the stages (main thread), evidence into the folder.
std::vector<std::string> legibilityLines(const std::filesystem::path& folder,
                                         LegibilityCounters& counters);

void runMarkLegibilityProbe(const ProbeRun& run);

} // namespace vorlane::probes::marks
