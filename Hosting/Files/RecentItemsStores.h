// The desktop's recently used items, from the freedesktop recently-used bookmark file
// ($XDG_DATA_HOME/recently-used.xbel): the applications used most recently, and an application's
// recent documents. Both only read, read the file afresh at each call and keep nothing; the file
// is read only up to a size cap, and any fault reads as an empty list.
#pragma once

#include "Platform/Files/BookmarkFile.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"
#include "Sources/Applications/RecentApplicationsReader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// $XDG_DATA_HOME/recently-used.xbel, or under $HOME/.local/share; absent without either.
std::optional<std::string> recentlyUsedFileLocation();

// An application as the bookmark file names it (its name and the command it was run with),
// resolved to the identifier the bar knows it by (its desktop-file id); absent when no installed
// application answers to it.
using RecentApplicationResolver =
    std::function<std::optional<std::string>(const std::string& name, const std::string& exec)>;

// The desktop's own resolution: "<name>.desktop", then the name lower-cased, among the installed
// desktop entries. It reads no entry's command: it runs for every application of the file each
// time the recent applications are listed, too often to read every installed entry.
std::optional<std::string> desktopApplicationId(const std::string& name, const std::string& exec);

// The applications of the bookmark file's text, most recently used first, each once; those the
// resolver does not know are left out.
std::vector<std::string> recentApplicationsFromBookmarks(std::string_view xbel,
                                                         const RecentApplicationResolver& resolve);

// The local paths of the documents the application named `name` used, most recent first, at
// most `limit` (entries that are no local file count toward the limit and are left out).
std::vector<std::string> recentDocumentsFromBookmarks(std::string_view xbel,
                                                      const std::string& name, std::size_t limit);

// Whether the bookmark file's application name is the installed application with the identifier
// (a desktop-file id): the name itself, or the name or its lower-case form followed by
// ".desktop", as desktopApplicationId resolves names.
bool bookmarkNamesApplication(const std::string& name, const std::string& applicationID);

// The base name of the program a bookmark's command runs (its first word); empty for none.
std::string bookmarkProgram(const std::string& exec);

// The file URIs of the documents the application with the identifier used (every name the file
// gives it counts, and, when `executable` is given, every use whose command runs that program:
// a GTK program names itself by its own name, "Mousepad", not by its entry's id), most recent
// first, each once, at most `limit` (entries that are no local file count toward the limit and
// are left out).
std::vector<std::string> recentDocumentURIsOfApplication(std::string_view xbel,
                                                         const std::string& applicationID,
                                                         std::size_t limit,
                                                         const std::string& executable = {});

// The program the installed application with the identifier runs, when it opens files and no
// other installed application that opens files runs it too (so a document that program opened
// can only be this application's: an entry of the same program that takes no files, such as its
// preferences, opens none); empty otherwise.
std::string programOwnedByApplication(const std::string& applicationID);

class LiveRecentApplicationsStore final : public RecentApplicationsReader {
public:
    // The location and resolver default to the desktop's own.
    explicit LiveRecentApplicationsStore(
        std::optional<std::string> location = recentlyUsedFileLocation(),
        RecentApplicationResolver resolve = &desktopApplicationId);
    platform::Task<std::vector<std::string>> recentBundleIDs() override;

private:
    std::optional<std::string> location_;
    RecentApplicationResolver resolve_;
};

// The recently-used file as the bar keeps it between reads: the uses read last, and a read on the
// worker whenever the file's size or modification time changed since, so that a menu takes what
// was read last at once and never waits for the file. Main thread.
class RecentlyUsedFile final : public std::enable_shared_from_this<RecentlyUsedFile> {
public:
    using Uses = std::shared_ptr<const std::vector<platform::BookmarkUse>>;

    // The location defaults to the desktop's own; the worker outlives the file.
    static std::shared_ptr<RecentlyUsedFile>
    make(platform::Worker& worker,
         std::optional<std::string> location = recentlyUsedFileLocation());

    // What was read last (none before a first read ended; empty for a missing or refused file).
    // A file changed since starts a read, one at a time, whose uses replace these when it ends.
    Uses uses();

    // Private: through make().
    RecentlyUsedFile(platform::Worker& worker, std::optional<std::string> location);

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written{};
        bool operator==(const Stamp&) const = default;
    };
    std::optional<Stamp> stampNow() const;
    static platform::Task<void> read(std::weak_ptr<RecentlyUsedFile> weak, platform::Worker* worker,
                                     std::optional<std::string> location);

    platform::Worker& worker_;
    std::optional<std::string> location_;
    Uses kept_;
    // The file as the read under way, or the last one, found it; none: never read.
    std::optional<std::optional<Stamp>> readStamp_;
    platform::TaskHandle<void> reading_;
};

namespace LiveRecentDocumentsStore {
// At most ten recent documents of the application the bookmark file names `name`.
std::vector<std::string>
recentDocumentPaths(const std::string& name,
                    std::optional<std::string> location = recentlyUsedFileLocation());
// At most ten recent documents (file URIs) of the application with the identifier; the file's
// location is worked out at each call.
std::vector<std::string> recentDocumentURLs(const std::string& applicationID);
std::vector<std::string> recentDocumentURLs(const std::string& applicationID,
                                            std::optional<std::string> location);
// The same from what the kept file read last, without waiting for it.
std::vector<std::string> recentDocumentURLs(const std::string& applicationID,
                                            RecentlyUsedFile& file);
} // namespace LiveRecentDocumentsStore

} // namespace vorlane
