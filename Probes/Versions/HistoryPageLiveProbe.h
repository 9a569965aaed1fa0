// The History page's list checked against the running bar, over scratch copies of the
// configuration, the bar state and the History folder: two retained versions are minted and
// listed, a row previews its version live without writing a byte, another row switches the
// preview, Apply keeps the previewed version and mints exactly one more, the user groups stay as
// they were, and a list let go with a preview open (neither Apply nor Cancel pressed) reverts
// it. The configuration, bar state and History folder the stores used when the check began keep
// their bytes.
#pragma once

#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Probes/Kit/FolderFingerprint.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Versions/HistoryLiveStores.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view historyPageVariable = "VORLANE_PROBE_HISTORY_PAGE";
inline constexpr std::string_view historyPageEvidenceVariable = "VORLANE_PROBE_HISTORY_PAGE_DIR";
inline constexpr std::string_view historyPageVerdictPrefix = "HISTORY PAGE LIVE PROBE: ";

// The build label entry B is minted under: the running version, else "Version 0.0.0", followed
// by " (seeded)".
std::string historyPageSeededBuildLabel(const std::optional<std::string>& runningVersion);

// Entry B carries the seeded label, and that label is not the running version's own.
bool historyPageEntryCarriesADifferentBuild(const std::optional<std::string>& writtenByBuild,
                                            const std::string& seededLabel,
                                            const std::optional<std::string>& runningVersion);

// The roster as one bracketed list of its rows, in roster order, each with its four fields.
std::string historyPageRosterText(const std::vector<GroupSettingsProjection::Row>& roster);

// The roster's groups are the same ones, whatever their order, names or counts.
bool historyPageRosterSurvives(const std::vector<GroupSettingsProjection::Row>& before,
                               const std::vector<GroupSettingsProjection::Row>& now);

// An item size as a detail shows it: at least one digit after the point ("44.0"); the optional
// form is "Optional(44.0)" or "nil".
std::string historyPageItemSizeText(double itemSize);
std::string historyPageOptionalItemSizeText(const std::optional<double>& itemSize);

// The list let go with its preview open. The preview must have shown another version than the
// one Apply kept, or the revert could not be told from doing nothing; after the release the bar
// must be back at what Apply kept.
struct AbandonedPreviewReading {
    double itemSizeAfterApply = 0;
    // Read after the abandoned list's preview; none when it could not be read.
    std::optional<double> itemSizeDuringPreview;
    std::optional<double> itemSizeAfterRelease;
};
bool historyPageAbandonedPreviewReverted(const AbandonedPreviewReading& reading);
std::string historyPageAbandonedPreviewDetail(const AbandonedPreviewReading& reading);

// The listing: the picture was written and the list shows exactly the two minted versions.
bool historyPageListsBothEntries(bool captured, int rowCount);

// The stores as the check found them when it began, and the judgement of them at its end: the
// configuration and History folder as every history check keeps them, and the bar state too.
struct HistoryPageRealStores : PriorHistoryStores {
    std::filesystem::path barState;
    StoredBytes barStateBytes;

    static HistoryPageRealStores read(const std::filesystem::path& configuration,
                                      const std::filesystem::path& barState,
                                      const std::filesystem::path& historyFolder);
};
using HistoryPageStoreCheck = HistoryStoreCheck;
// The three checks in order: the configuration, the bar state (holding the user groups) and the
// History folder, each unchanged when both readings are unreadable or both equal; the folder is
// compared file by file (names, sizes and digests).
std::vector<HistoryPageStoreCheck> historyPageStoreChecks(const HistoryPageRealStores& before,
                                                          const HistoryPageRealStores& now);

// Runs the check beside the running bar and ends the process with its verdict.
void runHistoryPageLiveProbe(const ProbeRun& run);

} // namespace vorlane::probes
