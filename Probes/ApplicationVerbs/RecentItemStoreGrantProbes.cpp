// The recent item store grant probes.
#include "Probes/ApplicationVerbs/RecentItemStoreGrantProbes.h"

#include "Engine/Extensions/Identity.h"
#include "Platform/Files/BookmarkFile.h"
#include "Platform/Files/DesktopHandlers.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Support/ProbeText.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace vorlane::probes {

namespace {

using Use = platform::BookmarkUse;

enum class GrantStore { applications, documents };

constexpr std::string_view granted =
    "VERDICT: GRANTED (Vorlane reads this store with no extra grant)";
constexpr std::string_view denied = "VERDICT: DENIED (grant needed, Vorlane does not hold it)";

// Each key's latest use, in the order the keys first appear, newest first (equal moments keep
// that order).
template <typename Key> std::vector<Use> latestUses(const std::vector<Use>& uses, Key key) {
    std::vector<Use> latest;
    for (const Use& use : uses) {
        auto known = std::find_if(latest.begin(), latest.end(),
                                  [&](const Use& other) { return key(other) == key(use); });
        if (known == latest.end()) {
            latest.push_back(use);
        } else if (use.when > known->when) {
            *known = use;
        }
    }
    std::stable_sort(latest.begin(), latest.end(),
                     [](const Use& a, const Use& b) { return a.when > b.when; });
    return latest;
}

bool deniesAccess(const std::error_code& code) {
    return code == std::errc::permission_denied || code == std::errc::operation_not_permitted;
}

void driveRecentGrant(GrantStore kind, const ProbeRun& probe) {
    ProbeReport report(probe.output);
    report.fact("bundleIdentifier=" + std::string(Identity::bundleID));
    std::string applicationID(recentDocumentsGrantDefaultApplication);
    if (kind == GrantStore::documents) {
        if (auto named = probe.launch.variable(recentDocumentsGrantApplicationVariable)) {
            applicationID = *named;
        }
        report.fact("targetApplicationBundleID=" + applicationID);
        if (auto refusal = recentDocumentsGrantRefusal(applicationID)) {
            report.endWith("VERDICT: UNMEASURED (the application id is refused: " + *refusal +
                               "; no store was read)",
                           2);
            return;
        }
    }
    const auto location = recentlyUsedFileLocation();
    if (!location) {
        report.endWith("VERDICT: UNMEASURED (no data folder is set, so the store has no path)", 2);
        return;
    }
    report.fact("path=" + *location);

    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        // The fixture's store is a few records; the grant shows in whether it reads at all.
        constexpr std::size_t kMostBytesRead = 8 * 1024 * 1024;
        bytes =
            platform::readRegularFile(*location, kMostBytesRead, platform::SymbolicLinks::follow);
    } catch (const std::system_error& error) {
        report.fact("READ FAILED domain=" + std::string(error.code().category().name()) +
                    " code=" + std::to_string(error.code().value()) +
                    " description=" + error.code().message());
        if (deniesAccess(error.code())) {
            report.endWith(denied, 1);
        } else {
            report.endWith("VERDICT: UNMEASURED (the store could not be read for a reason no "
                           "grant explains)",
                           2);
        }
        return;
    }
    if (!bytes) {
        // Nothing to be granted or refused: an absent store says nothing about the grant.
        report.fact("STORE ABSENT: nothing is at the path");
        report.endWith("VERDICT: UNMEASURED (no store at this path, so no grant was tested)", 2);
        return;
    }
    report.fact("bytes=" + std::to_string(bytes->size()));

    const std::string text(bytes->begin(), bytes->end());
    const auto entries =
        kind == GrantStore::applications
            ? recentApplicationStoreEntries(text, &desktopApplicationId)
            : recentDocumentStoreEntries(text, applicationID, [](const std::string& path) {
                  std::error_code error;
                  return std::filesystem::exists(path, error);
              });
    if (!entries) {
        report.fact("DECODE FAILED: archive read but did not decode to the expected shape");
        report.endWith("VERDICT: UNMEASURED (file readable, decode shape unverified)", 2);
        return;
    }
    report.fact("entries=" + std::to_string(entries->size()));
    for (std::size_t index = 0; index < entries->size(); ++index) {
        report.fact(recentStoreEntryLine(index, (*entries)[index]));
    }
    report.endWith(granted, 0);
}

} // namespace

std::optional<std::vector<RecentStoreEntry>>
recentApplicationStoreEntries(std::string_view xbel, const RecentApplicationResolver& resolve) {
    const auto uses = platform::readBookmarkUses(xbel);
    if (!uses) {
        return std::nullopt;
    }
    std::vector<RecentStoreEntry> entries;
    for (const Use& use : latestUses(*uses, [](const Use& u) { return u.application; })) {
        RecentStoreEntry entry;
        if (!use.application.empty()) {
            entry.cachedName = use.application;
        }
        entry.resolves = resolve(use.application, use.exec).has_value();
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<RecentStoreEntry>>
recentDocumentStoreEntries(std::string_view xbel, const std::string& applicationID,
                           const std::function<bool(const std::string& path)>& exists) {
    const auto all = platform::readBookmarkUses(xbel);
    if (!all) {
        return std::nullopt;
    }
    std::vector<Use> uses;
    std::copy_if(all->begin(), all->end(), std::back_inserter(uses), [&](const Use& use) {
        return bookmarkNamesApplication(use.application, applicationID);
    });
    std::vector<RecentStoreEntry> entries;
    for (const Use& use : latestUses(uses, [](const Use& u) { return u.uri; })) {
        RecentStoreEntry entry;
        if (const auto path = platform::pathOfFileURI(use.uri)) {
            const auto name = std::filesystem::path(*path).filename().string();
            if (!name.empty()) {
                entry.cachedName = name;
            }
            entry.resolves = exists(*path);
        } else if (!use.uri.empty()) {
            entry.cachedName = use.uri;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string recentStoreEntryLine(std::size_t index, const RecentStoreEntry& entry) {
    return "  [" + std::to_string(index) + "] " +
           (entry.cachedName ? escapeProbeText(*entry.cachedName) : "<no cached name>") +
           " resolves=" + (entry.resolves ? "true" : "false") + " stale=unknown";
}

std::optional<std::string> recentDocumentsGrantRefusal(const std::string& applicationID) {
    if (applicationID.empty()) {
        return "it is empty";
    }
    if (applicationID.find('/') != std::string::npos) {
        return "it holds \"/\"";
    }
    if (applicationID.front() == '.') {
        return "it begins with \".\"";
    }
    return std::nullopt;
}

void runRecentApplicationsGrantProbe(const ProbeRun& probe) {
    driveRecentGrant(GrantStore::applications, probe);
}

void runRecentDocumentsGrantProbe(const ProbeRun& probe) {
    driveRecentGrant(GrantStore::documents, probe);
}

} // namespace vorlane::probes
