// The recently-used bookmark file, through the platform's bookmark-file reader.
#include "Hosting/Files/RecentItemsStores.h"

#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Files/BookmarkFile.h"
#include "Platform/Files/DesktopHandlers.h"
#include "Platform/Logging/RefusalLog.h"
#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace vorlane {

namespace {

using Use = platform::BookmarkUse;

// The uses the file at the location keeps, read as a stream; a file too large to read at all is
// said in the log (once for each size it is found at), since it leaves the recent rows empty.
std::optional<std::vector<platform::BookmarkUse>>
readUses(const std::optional<std::string>& location) {
    if (!location) {
        return std::nullopt;
    }
    const platform::BookmarkStreamLimits limits;
    auto read = platform::readBookmarkFile(*location, limits);
    if (read.status == platform::BookmarkFileStatus::tooLarge) {
        platform::noticeRefusal("recently used file " + *location,
                                std::to_string(read.fileBytes) + " bytes, more than the " +
                                    std::to_string(limits.maximumFileBytes) + " read");
    }
    if (read.status != platform::BookmarkFileStatus::read) {
        return std::nullopt;
    }
    // The move is written out because a member of a local is not moved implicitly on return;
    // without it the whole list would be copied.
    return std::move(read.uses);
}

// Wraps a list that is already complete in a task. The list is taken by value, so the coroutine
// owns it for as long as the task needs it.
platform::Task<std::vector<std::string>> answered(std::vector<std::string> ids) {
    co_return ids;
}

// Newest first; equal times keep the file's order.
void sortNewestFirst(std::vector<Use>& uses) {
    std::stable_sort(uses.begin(), uses.end(),
                     [](const Use& a, const Use& b) { return a.when > b.when; });
}

// The latest use of each key, each key in the place of its first use. Looked up by key, as a file
// another program writes may name tens of thousands of applications or documents.
template <class Key> std::vector<Use> latestUsePerKey(const std::vector<Use>& uses, Key key) {
    // Uses a at 5, b at 7, a at 9 give a at 9, then b at 7: the later use of a overwrites slot 0.
    // The result is therefore not in time order, and callers sort it afterwards.
    std::vector<Use> latest;
    std::unordered_map<std::string, std::size_t> places;
    for (const Use& use : uses) {
        // The size is taken before the push, so it is the index the new element is about to get.
        // For a known key try_emplace leaves the stored index alone.
        const auto [place, added] = places.try_emplace(key(use), latest.size());
        if (added) {
            latest.push_back(use);
        } else if (use.when > latest[place->second].when) {
            latest[place->second] = use;
        }
    }
    return latest;
}

} // namespace

std::optional<std::string> recentlyUsedFileLocation() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts. An empty or relative value falls through to HOME, so "data"
    // with HOME=/home/u gives /home/u/.local/share/recently-used.xbel.
    if (dataHome != nullptr && dataHome[0] == '/') {
        return (std::filesystem::path(dataHome) / "recently-used.xbel").string();
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return (std::filesystem::path(home) / ".local/share/recently-used.xbel").string();
    }
    return std::nullopt;
}

// The second parameter is there only to fit RecentApplicationResolver. "Firefox" is tried as
// Firefox.desktop first and as firefox.desktop next, so an exact-case entry wins.
std::optional<std::string> desktopApplicationId(const std::string& name, const std::string&) {
    const std::string lowered = platform::asciiLowercased(name);
    for (const std::string& candidate : {name, lowered}) {
        // The name comes from the bookmark file; a slash in it would turn the id into a path, and
        // an empty one would look up a bare ".desktop".
        if (candidate.empty() || candidate.find('/') != std::string::npos) {
            continue;
        }
        const std::string id = candidate + ".desktop";
        if (platform::desktopEntryInstalled(id)) {
            return id;
        }
    }
    return std::nullopt;
}

// "  /usr/bin/gimp %u" has start 2 and end 15, so the first word is the 13 characters
// "/usr/bin/gimp" and the result is "gimp". A command of blanks alone gives an empty string.
std::string bookmarkProgram(const std::string& exec) {
    const auto start = exec.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return {};
    }
    const auto end = exec.find_first_of(" \t", start);
    const std::string first = exec.substr(start, end == std::string::npos ? end : end - start);
    return std::filesystem::path(first).filename().string();
}

// Takes two passes over one reading of the entries: the first finds the program behind the
// identifier, the second counts who else runs it. The count has to wait for the program to be
// known.
std::string programOwnedByApplication(const std::string& applicationID) {
    const std::string id = platform::desktopFileID(applicationID);
    std::string program;
    std::size_t running = 0;
    const auto entries = platform::readInstalledDesktopEntries();
    for (const auto& entry : entries) {
        if (entry.id == id && entry.takesFiles) {
            program = entry.executable;
        }
    }
    if (program.empty()) {
        return {};
    }
    for (const auto& entry : entries) {
        running += !entry.hidden && entry.takesFiles && entry.executable == program ? 1 : 0;
    }
    // Two visible entries that open files with the same executable make the count 2, so neither
    // owns the program and matching falls back to names alone.
    return running == 1 ? program : std::string();
}

namespace {

// Merging by the file's own names comes first, so the resolver, which may look up installed
// entries, runs once per distinct name rather than once per bookmark.
std::vector<std::string> recentApplicationsOf(const std::vector<Use>& uses,
                                              const RecentApplicationResolver& resolve) {
    std::vector<std::string> result;
    // Each application's latest use over every bookmark.
    auto latest = latestUsePerKey(uses, [](const Use& use) { return use.application; });
    sortNewestFirst(latest);
    for (const auto& use : latest) {
        auto id = resolve(use.application, use.exec);
        // Different names can resolve to one id. If "Firefox" at 9 and "firefox" at 4 both give
        // firefox.desktop, the list is already newest first, so the id keeps the place of the use
        // at 9 and the second is dropped.
        if (id && std::find(result.begin(), result.end(), *id) == result.end()) {
            result.push_back(std::move(*id));
        }
    }
    return result;
}

std::vector<std::string> recentDocumentsOf(const std::vector<Use>& all, const std::string& name,
                                           std::size_t limit) {
    std::vector<std::string> result;
    std::vector<Use> uses;
    for (const Use& use : all) {
        if (use.application == name) {
            uses.push_back(use);
        }
    }
    sortNewestFirst(uses);
    // The limit bounds the uses looked at, not the paths returned. With limit 10 and 12 uses,
    // three of the newest ten being remote, seven paths come back and the two oldest are never
    // tried.
    const std::size_t examined = std::min(limit, uses.size());
    for (std::size_t i = 0; i < examined; ++i) {
        if (auto path = platform::pathOfFileURI(uses[i].uri)) {
            result.push_back(std::move(*path));
        }
    }
    return result;
}

} // namespace

// Text that cannot be parsed gives the same empty list as text without bookmarks.
std::vector<std::string> recentApplicationsFromBookmarks(std::string_view xbel,
                                                         const RecentApplicationResolver& resolve) {
    const auto uses = platform::readBookmarkUses(xbel);
    return uses ? recentApplicationsOf(*uses, resolve) : std::vector<std::string>{};
}

std::vector<std::string> recentDocumentsFromBookmarks(std::string_view xbel,
                                                      const std::string& name, std::size_t limit) {
    const auto uses = platform::readBookmarkUses(xbel);
    return uses ? recentDocumentsOf(*uses, name, limit) : std::vector<std::string>{};
}

bool bookmarkNamesApplication(const std::string& name, const std::string& applicationID) {
    // Without this check two empty strings would compare equal, and an empty name would match the
    // identifier ".desktop".
    if (name.empty() || applicationID.empty()) {
        return false;
    }
    return name == applicationID || name + ".desktop" == applicationID ||
           platform::asciiLowercased(name) + ".desktop" == applicationID;
}

namespace {

std::vector<std::string> recentDocumentURIsOf(const std::vector<Use>& all,
                                              const std::string& applicationID, std::size_t limit,
                                              const std::string& executable) {
    std::vector<std::string> result;
    // One use per document: an application known by two names has used it once, at its latest.
    std::vector<Use> named;
    for (const Use& use : all) {
        // The executable must be non-empty before it is compared: bookmarkProgram returns an empty
        // string for a blank command, so every such use would otherwise match an application that
        // owns no program.
        if (bookmarkNamesApplication(use.application, applicationID) ||
            (!executable.empty() && bookmarkProgram(use.exec) == executable)) {
            named.push_back(use);
        }
    }
    // Merging by URI comes before the limit, so a document recorded under two names takes one of
    // the places, not two.
    auto uses = latestUsePerKey(named, [](const Use& use) { return use.uri; });
    sortNewestFirst(uses);
    const std::size_t examined = std::min(limit, uses.size());
    for (std::size_t i = 0; i < examined; ++i) {
        // The conversion serves only as a test for a local file; the URI itself is returned as the
        // bookmark file spells it.
        if (platform::pathOfFileURI(uses[i].uri)) {
            result.push_back(uses[i].uri);
        }
    }
    return result;
}

} // namespace

std::vector<std::string> recentDocumentURIsOfApplication(std::string_view xbel,
                                                         const std::string& applicationID,
                                                         std::size_t limit,
                                                         const std::string& executable) {
    const auto uses = platform::readBookmarkUses(xbel);
    return uses ? recentDocumentURIsOf(*uses, applicationID, limit, executable)
                : std::vector<std::string>{};
}

RecentlyUsedFile::RecentlyUsedFile(platform::Worker& worker, std::optional<std::string> location)
    : worker_(worker), location_(std::move(location)) {}

// The object has to be owned by a shared_ptr, because uses() hands weak_from_this() to the read.
// Without an owner that pointer is empty and each finished read would be discarded.
std::shared_ptr<RecentlyUsedFile> RecentlyUsedFile::make(platform::Worker& worker,
                                                         std::optional<std::string> location) {
    return std::make_shared<RecentlyUsedFile>(worker, std::move(location));
}

// Uses the error_code overloads, so a missing or unreadable file gives no stamp instead of an
// exception.
std::optional<RecentlyUsedFile::Stamp> RecentlyUsedFile::stampNow() const {
    if (!location_) {
        return std::nullopt;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(*location_, error);
    if (error) {
        return std::nullopt;
    }
    const auto written = std::filesystem::last_write_time(*location_, error);
    if (error) {
        return std::nullopt;
    }
    return Stamp{size, written};
}

RecentlyUsedFile::Uses RecentlyUsedFile::uses() {
    // A stat costs the main thread nothing it would notice; the read goes to the worker.
    auto stamp = stampNow();
    const bool readRuns = reading_.isValid() && !reading_.isFinished();
    // The outer optional tells "never read" from "read while the file had no stamp". A missing
    // file is thus read once, which turns the null list into an empty one, and is not read again
    // until a stamp appears.
    if (!readRuns && (!readStamp_ || *readStamp_ != stamp)) {
        // The stamp is taken before the read starts. If the file changes during the read, the next
        // call after it ends sees a different stamp and reads again.
        readStamp_ = stamp;
        reading_ = platform::spawn(platform::mainExecutor(),
                                   [weak = weak_from_this(), worker = &worker_,
                                    location = location_] { return read(weak, worker, location); });
    }
    return kept_;
}

// Static, and given copies of what it needs, so a read in flight does not keep the
// RecentlyUsedFile alive or touch it until the work is done.
platform::Task<void> RecentlyUsedFile::read(std::weak_ptr<RecentlyUsedFile> weak,
                                            platform::Worker* worker,
                                            std::optional<std::string> location) {
    auto work = [location] { return readUses(location); };
    auto uses = co_await platform::runOffMain(*worker, std::move(work));
    // The owner may have gone during the wait, so ownership is taken only now and the result is
    // dropped if nobody is left to hold it.
    const auto self = weak.lock();
    if (!self) {
        co_return;
    }
    // A new list replaces the old one rather than changing it, so a caller still holding the
    // earlier pointer keeps a stable list. A failed read stores an empty list.
    self->kept_ =
        std::make_shared<const std::vector<Use>>(uses ? std::move(*uses) : std::vector<Use>{});
}

LiveRecentApplicationsStore::LiveRecentApplicationsStore(std::optional<std::string> location,
                                                         RecentApplicationResolver resolve)
    : location_(std::move(location)), resolve_(std::move(resolve)) {}

// This is not a coroutine itself: the file is read and every name resolved on the calling thread,
// before the task is returned.
platform::Task<std::vector<std::string>> LiveRecentApplicationsStore::recentBundleIDs() {
    const auto uses = readUses(location_);
    std::vector<std::string> ids;
    if (uses) {
        ids = recentApplicationsOf(*uses, resolve_);
    }
    return answered(std::move(ids));
}

std::vector<std::string>
LiveRecentDocumentsStore::recentDocumentPaths(const std::string& name,
                                              std::optional<std::string> location) {
    const auto uses = readUses(location);
    if (!uses) {
        return {};
    }
    return recentDocumentsOf(*uses, name, 10);
}

std::vector<std::string>
LiveRecentDocumentsStore::recentDocumentURLs(const std::string& applicationID) {
    return recentDocumentURLs(applicationID, recentlyUsedFileLocation());
}

std::vector<std::string>
LiveRecentDocumentsStore::recentDocumentURLs(const std::string& applicationID,
                                             std::optional<std::string> location) {
    const auto uses = readUses(location);
    if (!uses) {
        return {};
    }
    // The owned program is worked out from the installed entries at each call, so uses recorded
    // under a name unlike the identifier still count when their command runs it.
    return recentDocumentURIsOf(*uses, applicationID, 10, programOwnedByApplication(applicationID));
}

std::vector<std::string>
LiveRecentDocumentsStore::recentDocumentURLs(const std::string& applicationID,
                                             RecentlyUsedFile& file) {
    // The local shared pointer keeps the list alive while it is searched. It is null until the
    // first read has ended, so a first call usually answers with an empty list.
    const auto uses = file.uses();
    if (!uses) {
        return {};
    }
    return recentDocumentURIsOf(*uses, applicationID, 10, programOwnedByApplication(applicationID));
}

} // namespace vorlane
