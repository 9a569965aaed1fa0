/*
 * Turns plain readings into verdicts: a bare yes or no, or a Judgement that pairs the result with
 * the text its line prints. The size checks rest on sameSize and differentSizes, which both refuse
 * a missing reading, so a size that could not be read passes neither as equal nor as different.
 * The rest interpret the header's hidden flags, the preview position and the entry list. No bar or
 * file is touched here, so callers take their readings first and judge them afterwards.
 */
#include "Probes/Versions/HistoryStepCriteria.h"

#include "Platform/Text/NumberText.h"
#include "Probes/Kit/ProbeReport.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vorlane::probes::history_step {

std::string sizeText(Size size) {
    return size ? platform::formatDouble(*size) : std::string("nil");
}

bool sameSize(Size a, Size b) {
    return a && b && *a == *b;
}

// Not the negation of sameSize: with either reading missing both return false, so replacing one by
// the other negated would let an unread size pass.
bool differentSizes(Size a, Size b) {
    return a && b && *a != *b;
}

Judgement wantGot(Size want, Size live) {
    return {sameSize(want, live), "want=" + sizeText(want) + " got=" + sizeText(live)};
}

Judgement distinctSizes(const std::vector<LabelledSize>& sizes) {
    // Starts true, so an empty list passes with an empty detail. Sizes 32, 44, 32 fail when the
    // third meets the first, yet the detail still names all three because the loop does not stop
    // early.
    bool distinct = true;
    std::string detail;
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        // A lone fixture forms no pair, so its missing size has to fail here.
        if (!sizes[index].size) {
            distinct = false;
        }
        for (std::size_t other = 0; other < index; ++other) {
            if (!differentSizes(sizes[index].size, sizes[other].size)) {
                distinct = false;
            }
        }
        if (!detail.empty()) {
            detail += " ";
        }
        detail += sizes[index].label + "=" + sizeText(sizes[index].size);
    }
    return {distinct, detail};
}

Judgement liveDiverged(Size live, Size oldest, Size newest) {
    return {sameSize(live, oldest) && differentSizes(live, newest), "live=" + sizeText(live)};
}

bool fileUnchanged(const FileBytes& baseline, const FileBytes& now) {
    return baseline == now;
}

// One button hidden and the other shown satisfies neither this nor commitPairHidden, so a
// half-shown pair fails whichever state is expected.
bool commitPairVisible(CommitPairState pair) {
    return !pair.applyHidden && !pair.cancelHidden;
}

bool commitPairHidden(CommitPairState pair) {
    return pair.applyHidden && pair.cancelHidden;
}

std::string commitPairText(CommitPairState pair) {
    return "apply-hidden=" + truthText(pair.applyHidden) +
           " cancel-hidden=" + truthText(pair.cancelHidden);
}

std::optional<std::string> currentPreviewID(const inspection::HistoryPreviewReading& preview) {
    // The position is signed, so a negative one must be refused before the cast below. With two
    // entries, 0 and 1 pass and 2 gives none.
    if (!preview.entries || !preview.position || *preview.position < 0 ||
        *preview.position >= static_cast<std::int64_t>(preview.entries->size())) {
        return std::nullopt;
    }
    return (*preview.entries)[static_cast<std::size_t>(*preview.position)].id;
}

std::string optionalDescription(const std::optional<std::string>& text) {
    return text ? "Optional(\"" + *text + "\")" : std::string("nil");
}

Judgement highlightFollowsHeaderStep(bool row0Marked, bool row1Marked) {
    return {row0Marked && !row1Marked,
            "row 0 (older, now live) must draw highlighted and row 1 (newer, the List's own "
            "prior selection) must not: row0=" +
                truthText(row0Marked) + " row1=" + truthText(row1Marked)};
}

Judgement applyTitleFollowsHeaderStep(const std::string& olderTimestampText,
                                      const std::string& title) {
    const std::string want = "Apply " + olderTimestampText;
    return {title == want, "want=\"" + want + "\" got=\"" + title + "\""};
}

std::vector<HistoryEntry> backdated(std::vector<HistoryEntry> entries, const std::string& id,
                                    double seconds) {
    for (auto& entry : entries) {
        if (entry.id == id) {
            entry.timestamp.secondsSinceReferenceDate -= seconds;
        }
    }
    return entries;
}

bool backdateKept(const std::vector<HistoryEntry>& reloaded, const std::string& id) {
    return reloaded.size() == 2 && std::any_of(reloaded.begin(), reloaded.end(),
                                               [&id](const auto& entry) { return entry.id == id; });
}

} // namespace vorlane::probes::history_step
