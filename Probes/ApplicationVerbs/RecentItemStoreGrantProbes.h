// Whether this program can read the desktop's store of recently used items that feeds the
// recent applications block and the recent documents block: the recently-used bookmark file,
// read and decoded as the live recents stores read it. Two one-shot diagnostics (the
// applications the file records, and one application's documents) print plain lines ending in
// one VERDICT line: GRANTED (read and decoded, status 0), DENIED (the read was refused, status
// 1) or UNMEASURED (no store at the path, a store that is no bookmark file, a read that failed
// for a reason no grant explains, or a refused application id; status 2). The file cannot tell
// whether a remembered item moved, so every entry's stale flag is "unknown".
#pragma once

#include "Hosting/Files/RecentItemsStores.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view recentApplicationsGrantVariable =
    "VORLANE_PROBE_RECENT_APPS_GRANT";
inline constexpr std::string_view recentDocumentsGrantVariable = "VORLANE_PROBE_RECENT_DOCS_GRANT";
inline constexpr std::string_view recentDocumentsGrantApplicationVariable =
    "VORLANE_PROBE_RECENT_DOCS_GRANT_BUNDLE_ID";
// The application whose documents are read when the launch names none: the fixture editor.
inline constexpr std::string_view recentDocumentsGrantDefaultApplication =
    "app.vorlane.fixture.editor.desktop";

// One remembered item as the store gives it: the name the file keeps for it, and whether it
// still leads somewhere (an installed application; a document file that exists).
struct RecentStoreEntry {
    std::optional<std::string> cachedName;
    bool resolves = false;

    bool operator==(const RecentStoreEntry&) const = default;
};

// Every application the file records, by its latest use, each once (also those no installed
// application answers to, which do not resolve); absent when the text is no bookmark file.
std::optional<std::vector<RecentStoreEntry>>
recentApplicationStoreEntries(std::string_view xbel, const RecentApplicationResolver& resolve);

// The documents the application used, most recent first, each once, named by their file name
// (or their URI when it is no local file); a document resolves when `exists` finds its local
// path. Absent when the text is no bookmark file.
std::optional<std::vector<RecentStoreEntry>>
recentDocumentStoreEntries(std::string_view xbel, const std::string& applicationID,
                           const std::function<bool(const std::string& path)>& exists);

// "  [<index>] <name or <no cached name>> resolves=<true|false> stale=unknown", the name
// escaped.
std::string recentStoreEntryLine(std::size_t index, const RecentStoreEntry& entry);

// Why an application id is refused before anything is read: empty, holding "/" or beginning
// with "."; absent when it is taken.
std::optional<std::string> recentDocumentsGrantRefusal(const std::string& applicationID);

// The entries; each ends the process with its verdict.
void runRecentApplicationsGrantProbe(const ProbeRun& run);
void runRecentDocumentsGrantProbe(const ProbeRun& run);

} // namespace vorlane::probes
