// What the checks that save, load and review shared configuration files have in common:
//
// - openSharedConfigScratch / removeScratchDefaults: the scratch store (a private folder the
//   configuration, bar-state and history stores point into, seeded with a copy of the launch's
//   configuration, never the user's own) and a defaults suite of the check's own, and its
//   removal. The stores go back with clearProbeStoreOverrides (ProbeReport's finish does it,
//   after the bar has stopped).
// - configurationTextOf / searchFilesForTokens / occurrenceCount: searching written files for
//   tokens that must not be there. A package is searched in its configuration entry (its
//   compressed bytes would never hit); a file that is neither text nor a readable package is
//   listed "unsearched:<name>", and a search with such a file fails.
// - modalVerdict: "no modal stood": no application-modal or window-modal window is up
//   (modalCensusNow), and the ledger of modals the bar's panels showed did not move (the ledger:
//   driving::recordConfigurationPanelModals on the fixture's services before the bar is built).
// - compareVersionIds: two readings of the retained versions compared by their entry ids, so an
//   eviction that keeps the count cannot pass for "nothing new".
// - chromeMembersOf / caseNameOf: the chrome members a configuration file stores, and the case
//   an enumeration value names.
#pragma once

#include "Hosting/History/HistoryEntry.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Support/ModalWindowCensus.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// A check's scratch store and defaults suite.
struct SharedConfigScratch {
    // The private folder the stores point into; empty when none could be made (the running
    // probe has then refused, status 2).
    std::filesystem::path folder;
    // The launch's configuration as it stood when the check began, copied to the folder's
    // "config.vorlanepreset"; none when there was none or it could not be read.
    std::optional<std::vector<std::uint8_t>> developerConfiguration;
    // "vorlane.probe.<token>.<UUID>".
    std::string suiteName;
    // A file-backed suite under the launch's configuration home, or an in-memory one when that
    // cannot be opened; never the standard defaults.
    std::shared_ptr<platform::UserDefaults> defaults;
    bool defaultsInMemory = false;
    std::filesystem::path defaultsFile;
};

// Reads the configuration the configuration store points at now (in a probe launch, the
// launch's seeded one), isolates the stores into "vorlane-probe-<token>-XXXXXX"
// (isolateNamedProbeStores), writes the bytes there as "config.vorlanepreset", and opens the
// suite in `defaultsFolder` (the launch's configuration home when empty). Main thread only.
SharedConfigScratch openSharedConfigScratch(std::string_view token,
                                            const std::filesystem::path& defaultsFolder = {});

// Forgets the suite's values and deletes its file. Never fails, prints nothing.
void removeScratchDefaults(const SharedConfigScratch& scratch);

// Whether the configuration holds at least one chrome value ("config" -> "chrome", an object
// with a member).
bool holdsChromeValue(std::span<const std::uint8_t> configuration);

// The text a search reads of a file: a package's configuration entry, or the file itself when
// it is text (valid UTF-8 without NUL). None when it is neither.
std::optional<std::string> configurationTextOf(std::span<const std::uint8_t> bytes);

// How often `token` occurs in `text`, occurrences not overlapping; 0 for an empty token.
std::size_t occurrenceCount(std::string_view text, std::string_view token);

struct SearchedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct TokenSearch {
    // Per token, its occurrences over every searched file.
    std::map<std::string, std::size_t> occurrences;
    // "<file>:<token>" for every file a token occurs in, file by file.
    std::vector<std::string> hits;
    // "unsearched:<file>" for every file that could not be searched.
    std::vector<std::string> unsearched;

    // No token found and every file searched.
    bool clean() const { return hits.empty() && unsearched.empty(); }
    // The hits, then the unsearched files, ", " between each two.
    std::string detail() const;
};

TokenSearch searchFilesForTokens(const std::vector<SearchedFile>& files,
                                 const std::vector<std::string>& tokens);

struct ModalVerdict {
    bool passed = false;
    std::string detail;
};

// Passes when nothing modal stands (the census, modalCensusNow for the live one) and the ledger
// (every modal the panels showed, in order) reads the same after as before.
ModalVerdict modalVerdict(const ModalCensus& census, const std::vector<std::string>& ledgerBefore,
                          const std::vector<std::string>& ledgerAfter);

// Two readings of the retained versions, compared by entry id.
struct VersionIdDelta {
    // Ids in `after` that `before` lacks, in `after`'s order.
    std::vector<std::string> added;
    // Ids in `before` that `after` lacks, in `before`'s order.
    std::vector<std::string> removed;

    bool unchanged() const { return added.empty() && removed.empty(); }
    // "added=[...] removed=[...]".
    std::string detail() const;
};

VersionIdDelta compareVersionIds(const std::vector<HistoryEntry>& before,
                                 const std::vector<HistoryEntry>& after);

// The chrome members of a configuration file ("config" -> "chrome"), a package read through its
// configuration entry; empty when anything is missing or of another kind.
std::map<std::string, nlohmann::json> chromeMembersOf(std::span<const std::uint8_t> bytes);

// The single key of an object with exactly one key (an enumeration value's case); none
// otherwise.
std::optional<std::string> caseNameOf(const nlohmann::json& value);

} // namespace vorlane::probes
