// Where the History page puts what a user needs: the version list built in memory over
// synthetic retained versions, once at the default automatic cap and once at a smaller count,
// must keep its Apply control inside one viewport and in the same place however long the list
// grows, titled with the version it applies; the settings search for "history" must name one
// surface called History and reach the retention cap through it; and the cap's row must resolve
// to a control. No bar, no window and no store: the probe writes nothing but its pictures.
#pragma once

#include "Hosting/History/HistoryEntry.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/Settings/SettingsSearchIndex.h"
#include "Probes/Kit/ProbeRun.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view historyPageIAVariable = "VORLANE_PROBE_HISTORY_IA";
inline constexpr std::string_view historyPageIAFolderVariable = "VORLANE_PROBE_HISTORY_IA_DIR";
inline constexpr std::string_view historyPageIATagVariable = "VORLANE_PROBE_HISTORY_IA_TAG";

namespace HistoryPageIAProbe {

// The height of the one screenful the Apply control must stay within, in points.
inline constexpr double viewport = 480;
// The default automatic cap, and a count of versions well below it.
inline constexpr int atCapEntries = 100;
inline constexpr int atRealEntries = 44;
inline constexpr std::string_view defaultTag = "history-ia";
inline constexpr std::string_view verdictName = "HISTORY PAGE IA PROBE";

// One list built and measured.
struct Measurement {
    int entries = 0;
    // The list view's height once laid out with its first row previewed.
    double viewHeight = 0;
    // From the top of the list view down to the top of the Apply button.
    double applyTopY = 0;
    std::string applyTitle;

    bool operator==(const Measurement&) const = default;
};

// A criterion as the probe judged it, before it is reported.
struct Judgement {
    std::string criterion;
    bool passed = false;
    std::string detail;

    bool operator==(const Judgement&) const = default;
};

// Entry i: a new id, "probe-<i>.vorlanepreset", 1,760,000,000 s after the Unix epoch plus i
// minutes, automatic, captioned "initial snapshot" for the first and otherwise by the i mod 5th of
// "item size", "gap", "corner radius", "opacity", "shadow", written by `runningBuild`, format 7,
// nothing applied.
std::vector<HistoryEntry> makeSyntheticEntries(int count,
                                               const std::optional<std::string>& runningBuild);

// The position of the first title that begins with "Apply" (a widget that is no button has
// none); none when no title does.
std::optional<std::size_t> firstApplyTitle(const std::vector<std::optional<std::string>>& titles);

// The value of the tag variable when it is present (the empty value too), else the default.
std::string evidenceTag(const ProbeLaunch& launch);

// "%.1f".
std::string oneDecimal(double value);

// "HISTORY-IA: entries=<n> viewHeight=<h> applyTopY=<y> viewport=480.0 applyTitle="<title>"".
std::string measurementLine(const Measurement& measurement);

// The three layout criteria, in their order: within one viewport (at the cap), staying put as
// the list grows (less than one point between the two), and a title naming its version ("Apply"
// followed by something).
std::vector<Judgement> layoutJudgements(const Measurement& atCap, const Measurement& atReal);

// The surfaces the results call History, sorted, each once: a destination titled History by its
// title, a section titled History by its destination's title, " > " and the section's title.
std::vector<std::string> surfacesNamedHistory(const std::vector<SettingsSearchResult>& results);

// One surface named History, and the retention cap row reached through the History destination.
std::vector<Judgement> searchJudgements(const std::vector<SettingsSearchResult>& results);

// The lines of the search: the count, each result's path, then the surfaces named History.
std::vector<std::string> searchLines(const std::vector<SettingsSearchResult>& results);

// Where pictures go and what their names start with. No folder: pictures are skipped.
struct Evidence {
    std::optional<std::filesystem::path> folder;
    std::string tag;
};

// Writes the picture to "<tag><suffix>.png" in the folder; the path only when written.
std::optional<std::filesystem::path>
captureEvidence(const std::optional<std::vector<std::uint8_t>>& png, const Evidence& evidence,
                std::string_view suffix);

// Builds the list over `entries` synthetic versions, previews its first row and measures its
// Apply control, picturing the list when `evidence` is given; none without an Apply control. The
// second member is the path of a picture written.
struct MeasuredList {
    std::optional<Measurement> measurement;
    std::optional<std::filesystem::path> picture;
};
MeasuredList measure(int entries, const Evidence* evidence);

} // namespace HistoryPageIAProbe

// Runs every step synchronously and ends the process (0 passed, 1 failed). Main thread only.
void runHistoryPageIAProbe(const ProbeRun& run);

} // namespace vorlane::probes
