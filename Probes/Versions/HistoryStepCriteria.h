// The judgements of the history step probes over plain readings: live item sizes (none when the
// bar has no preset coordinator to read them from), the configuration file's bytes (none when it
// cannot be read), the header's and the list's states. Each answers whether the criterion held
// and the detail its line carries.
#pragma once

#include "Hosting/History/HistoryEntry.h"
#include "Probes/Seam/BarReadings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::history_step {

using Size = std::optional<double>;
using FileBytes = std::optional<std::vector<std::uint8_t>>;

struct Judgement {
    bool passed = false;
    std::string detail;
};

// The shortest decimal text that reads back as the same double, always with a fractional part
// ("32.0"); "nil" for no reading.
std::string sizeText(Size size);
// Exact equality of two readings that both exist.
bool sameSize(Size a, Size b);
// Two readings that both exist and differ.
bool differentSizes(Size a, Size b);

// "want=" + want + " got=" + live, passing when they are the same size.
Judgement wantGot(Size want, Size live);

// One size per labelled fixture, in mint order.
struct LabelledSize {
    std::string label;
    Size size;
};
// Passes when every size was read and no two are equal; the detail lists "label=size" pieces
// separated by blanks.
Judgement distinctSizes(const std::vector<LabelledSize>& sizes);

// The live configuration after the fixture went back to the oldest version's settings: it must
// equal the oldest size and differ from the newest, or the first step back would not show.
Judgement liveDiverged(Size live, Size oldest, Size newest);

// Whether the file's bytes stayed as the baseline: both unreadable count as the same, exactly one
// unreadable as different.
bool fileUnchanged(const FileBytes& baseline, const FileBytes& now);

// The header's Apply and Cancel: visible when neither is hidden, hidden when both are.
struct CommitPairState {
    bool applyHidden = true;
    bool cancelHidden = true;
};
bool commitPairVisible(CommitPairState pair);
bool commitPairHidden(CommitPairState pair);
// "apply-hidden=<bool> cancel-hidden=<bool>".
std::string commitPairText(CommitPairState pair);

// The identifier of the version the coordinator previews now: the entry at the preview position,
// none when either is absent or the position is out of range.
std::optional<std::string> currentPreviewID(const inspection::HistoryPreviewReading& preview);
// Optional("<text>") or nil.
std::string optionalDescription(const std::optional<std::string>& text);

// The list's highlight after the header stepped from the list's row 1 to row 0: row 0 marked,
// row 1 not.
Judgement highlightFollowsHeaderStep(bool row0Marked, bool row1Marked);
// The list's Apply names the version the header stepped to: "Apply " + its timestamp text.
Judgement applyTitleFollowsHeaderStep(const std::string& olderTimestampText,
                                      const std::string& title);

// The entry list with the entry of that identifier moved `seconds` earlier; unchanged when no
// entry has it.
std::vector<HistoryEntry> backdated(std::vector<HistoryEntry> entries, const std::string& id,
                                    double seconds);
// Whether a reloaded index still carries the backdated entry among exactly two.
bool backdateKept(const std::vector<HistoryEntry>& reloaded, const std::string& id);

} // namespace vorlane::probes::history_step
