/*
 * Builds the version list in memory at two lengths, measures where its Apply button lands, then
 * searches the settings for the page and its retention cap. Measuring and searching produce plain
 * values, the judging functions turn those into named criteria, and small helpers hand them to the
 * report. Nothing is searched unless both lists gave a measurement. The verdict is drawn from the
 * criteria recorded so far, so finishing has to be the last step on every path.
 */
#include "Probes/Versions/HistoryPageIAProbe.h"

#include "Hosting/History/HistoryPage.h"
#include "Hosting/History/RunningVersion.h"
#include "Hosting/History/StoredDate.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace HistoryPageIAProbe {

namespace {

constexpr double firstTimestamp = 1'760'000'000.0;
constexpr double entrySpacingSeconds = 60.0;
constexpr std::int64_t syntheticFormatVersion = 7;
// The size is tied to the `index % 5` in makeSyntheticEntries; a shorter array would be indexed
// out of range, and a longer one would leave captions unused.
constexpr std::array<std::string_view, 5> changeCaptions{"item size", "gap", "corner radius",
                                                         "opacity", "shadow"};
constexpr std::string_view applyPrefix = "Apply";
constexpr std::string_view searchQuery = "history";
constexpr std::string_view listPictureSuffix = "-history-page";
constexpr std::string_view capPictureSuffix = "-retention-cap";

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Reads the failures gathered up to this call, so a criterion reported later could not change the
// verdict or the exit code.
void finishHistoryPageIA(ProbeReport& report) {
    if (report.passed()) {
        report.endWith(std::string(verdictName) + ": OK", 0);
    } else {
        report.endWith(std::string(verdictName) + ": FAIL (" + joinedTexts(report.failures()) + ")",
                       1);
    }
}

void reportJudgements(ProbeReport& report, const std::vector<Judgement>& judgements) {
    for (const auto& judgement : judgements) {
        report.criterion(judgement.criterion, judgement.passed, judgement.detail);
    }
}

// A missing picture is passed over in silence and adds no criterion, so pictures do not decide
// whether this probe passes.
void reportPicture(ProbeReport& report, const std::optional<std::filesystem::path>& picture) {
    if (picture) {
        report.fact("HISTORY-IA: image " + picture->string());
    }
}

} // namespace

std::vector<HistoryEntry> makeSyntheticEntries(int count,
                                               const std::optional<std::string>& runningBuild) {
    std::vector<HistoryEntry> entries;
    // A count of zero or less gives an empty list. Index 7 gets the timestamp 1,760,000,000 + 7 *
    // 60 = 1,760,000,420 and, as 7 % 5 is 2, the caption "corner radius". Index 0 is captioned
    // apart, so "item size" first appears at index 5.
    for (int index = 0; index < count; ++index) {
        HistoryEntry entry;
        entry.id = platform::makeUuidString();
        entry.filename = "probe-" + std::to_string(index) + ".vorlanepreset";
        entry.timestamp = StoredDate::fromUnixSeconds(firstTimestamp + index * entrySpacingSeconds);
        entry.kind = HistoryEntryKind::automatic;
        entry.diffSummary = {index == 0 ? std::string("initial snapshot")
                                        : std::string(changeCaptions[index % 5])};
        entry.writtenByBuild = runningBuild;
        entry.formatVersion = syntheticFormatVersion;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::size_t> firstApplyTitle(const std::vector<std::optional<std::string>>& titles) {
    for (std::size_t index = 0; index < titles.size(); ++index) {
        // A bare "Apply" is accepted here too. The button is then measured, and layoutJudgements
        // fails it for naming no version, instead of the run ending as if there were no button.
        if (titles[index] && titles[index]->starts_with(applyPrefix)) {
            return index;
        }
    }
    return std::nullopt;
}

std::string evidenceTag(const ProbeLaunch& launch) {
    const auto tag = launch.variable(historyPageIATagVariable);
    return tag ? *tag : std::string(defaultTag);
}

std::string oneDecimal(double value) {
    std::array<char, 64> text{};
    // The buffer size bounds the write, so a very large value is cut to 63 characters. The text is
    // for reading only: 480.04 prints as "480.0", while the viewport judgement compares the
    // unrounded value and fails it.
    std::snprintf(text.data(), text.size(), "%.1f", value);
    return text.data();
}

std::string measurementLine(const Measurement& measurement) {
    return "HISTORY-IA: entries=" + std::to_string(measurement.entries) +
           " viewHeight=" + oneDecimal(measurement.viewHeight) +
           " applyTopY=" + oneDecimal(measurement.applyTopY) + " viewport=" + oneDecimal(viewport) +
           " applyTitle=" + quoted(measurement.applyTitle);
}

std::vector<Judgement> layoutJudgements(const Measurement& atCap, const Measurement& atReal) {
    const double top = atCap.applyTopY;
    // The limit is inclusive: a top at 480.0 passes and one at 480.5 fails.
    const bool withinViewport = !std::isnan(top) && top <= viewport;
    // A top that is not a number differs from everything, itself included.
    const bool staysPut = std::fabs(top - atReal.applyTopY) < 1.0;
    const bool namesVersion =
        atCap.applyTitle.starts_with(applyPrefix) && atCap.applyTitle != applyPrefix;
    return {
        {"history-ia-apply-within-one-viewport", withinViewport,
         "applyTopY=" + oneDecimal(top) + " viewport=" + oneDecimal(viewport)},
        {"history-ia-apply-stays-put-as-the-list-grows", staysPut,
         "atCap=" + oneDecimal(top) + " atReal=" + oneDecimal(atReal.applyTopY)},
        {"history-ia-apply-names-its-version", namesVersion, "title=" + quoted(atCap.applyTitle)},
    };
}

std::vector<std::string> surfacesNamedHistory(const std::vector<SettingsSearchResult>& results) {
    // The set both merges repeated hits and sorts them. Two rows under the History destination
    // plus a section of that name under a destination "Advanced" give "Advanced > History" and
    // "History", two surfaces, which fails the one-surface criterion.
    std::set<std::string> surfaces;
    for (const auto& result : results) {
        // The destination's title is tested first, so a History section inside the History
        // destination counts as that destination and not as a second surface.
        if (result.destinationTitle == HistoryPage::title) {
            surfaces.insert(result.destinationTitle);
        } else if (result.sectionTitle == HistoryPage::title) {
            surfaces.insert(result.destinationTitle + " > " + result.sectionTitle);
        }
    }
    return {surfaces.begin(), surfaces.end()};
}

std::vector<Judgement> searchJudgements(const std::vector<SettingsSearchResult>& results) {
    const auto surfaces = surfacesNamedHistory(results);
    bool capReached = false;
    for (const auto& result : results) {
        // Both parts must hold for the same result: the cap's row found under another destination
        // does not count.
        capReached = capReached || (result.destinationTitle == HistoryPage::title &&
                                    result.rowKey == HistoryPage::retentionCapViewKey);
    }
    return {
        {"history-ia-one-surface-named-history", surfaces.size() == 1,
         "surfaces=" + quotedTexts(surfaces)},
        {"history-ia-cap-reached-through-the-history-destination", capReached, ""},
    };
}

std::vector<std::string> searchLines(const std::vector<SettingsSearchResult>& results) {
    std::vector<std::string> lines{"HISTORY-IA-SEARCH: results=" + std::to_string(results.size())};
    for (const auto& result : results) {
        lines.push_back("HISTORY-IA-SEARCH: " + result.path());
    }
    lines.push_back("HISTORY-IA-SEARCH: surfaces-named-history=" +
                    quotedTexts(surfacesNamedHistory(results)));
    return lines;
}

std::optional<std::filesystem::path>
captureEvidence(const std::optional<std::vector<std::uint8_t>>& png, const Evidence& evidence,
                std::string_view suffix) {
    if (!evidence.folder || !png) {
        return std::nullopt;
    }
    return writeProbeEvidence(*evidence.folder, evidence.tag + std::string(suffix) + ".png", *png);
}

MeasuredList measure(int entries, const Evidence* evidence) {
    platform::assertMainThread("HistoryPageIAProbe.measure");
    const auto build = RunningVersion::current();
    const auto synthetic = makeSyntheticEntries(entries, build);
    // One slot shared by the preview, revert and current-preview closures, so the list reads back
    // the id it has just previewed. Shared ownership keeps the slot alive for as long as a closure
    // holding it exists, wherever the list keeps them.
    const auto previewed = std::make_shared<std::optional<std::string>>();
    driving::HistoryListReach controls;
    // The entries are captured by value, so each call hands out the same ids in the same order,
    // whatever is previewed in between.
    controls.entries = [synthetic] { return synthetic; };
    controls.runningBuild = [build] { return build; };
    controls.shareableParts = [] { return std::vector<SharedConfigPart>{}; };
    controls.preview = [previewed](const std::string& id) {
        *previewed = id;
        return true;
    };
    // Refuses to commit; this function only previews a row and does not click Apply.
    controls.commit = [](const std::string&) { return false; };
    controls.revert = [previewed] { previewed->reset(); };
    controls.currentPreviewID = [previewed] { return *previewed; };

    driving::HeldHistoryList list(std::move(controls), driving::HeldHistoryList::Layout::asMade);
    list.layOutAtFittingSize();
    // Previewing puts the Apply and Cancel pair on the view.
    list.clickRow(0);
    // Laid out again because the click has added buttons; the reading that follows needs their
    // frames and the new height.
    list.layOutAtFittingSize();
    const auto layout = list.layoutReading();

    // Runs parallel to `layout.buttons`, one title for each button, because the index found here
    // is used to pick the button itself.
    std::vector<std::optional<std::string>> titles;
    titles.reserve(layout.buttons.size());
    for (const auto& button : layout.buttons) {
        titles.emplace_back(button.title);
    }
    MeasuredList measured;
    // Without an Apply button both members stay empty and no picture is taken, which the caller
    // reports as a view that did not build.
    if (const auto found = firstApplyTitle(titles)) {
        const auto& apply = layout.buttons[*found];
        measured.measurement =
            Measurement{entries, layout.size.height, apply.frame.origin.y, apply.title};
        if (evidence) {
            measured.picture = captureEvidence(list.picturePNG(), *evidence, listPictureSuffix);
        }
    }
    return measured;
}

} // namespace HistoryPageIAProbe

void runHistoryPageIAProbe(const ProbeRun& run) {
    using namespace HistoryPageIAProbe;
    platform::assertMainThread("HistoryPageIAProbe.run");
    ProbeReport report(run.output);
    auto folder =
        probeEvidenceFolder(run.launch, historyPageIAFolderVariable, "vorlane-history-ia-");
    // The folder may be absent; the tag is still set, and captureEvidence then skips the write.
    const Evidence evidence{std::move(folder.folder), evidenceTag(run.launch)};

    const auto atCap = measure(atCapEntries, &evidence);
    reportPicture(report, atCap.picture);
    // Skipped when the first list had no Apply button, since there would be nothing to compare. No
    // evidence is passed, as a second picture would carry the same tag and suffix and so the same
    // file name as the first.
    const auto atReal = atCap.measurement ? measure(atRealEntries, nullptr) : MeasuredList{};
    // Must stay ahead of the dereferences below, which rely on both measurements being present.
    if (!atCap.measurement || !atReal.measurement) {
        report.criterion("history-ia-view-builds", false, "no Apply control in the built view");
        finishHistoryPageIA(report);
        return;
    }
    report.fact(measurementLine(*atCap.measurement));
    report.fact(measurementLine(*atReal.measurement));
    reportJudgements(report, layoutJudgements(*atCap.measurement, *atReal.measurement));

    const auto results =
        SettingsSearchIndex::results(searchQuery, inspection::settingsHostDestinations());
    for (const auto& line : searchLines(results)) {
        report.fact(line);
    }
    reportJudgements(report, searchJudgements(results));

    const auto cap = inspection::settingsCustomView(std::string(HistoryPage::retentionCapViewKey));
    // The criterion rests on the control being found; whether its picture is then written has no
    // effect on the verdict.
    report.criterion("history-ia-cap-resolves-to-a-control", cap.has_value());
    if (cap) {
        reportPicture(report, captureEvidence(cap->png, evidence, capPictureSuffix));
    }
    finishHistoryPageIA(report);
}

} // namespace vorlane::probes
