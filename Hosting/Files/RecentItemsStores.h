// The desktop's recently used items, from the freedesktop recently-used bookmark file
// ($XDG_DATA_HOME/recently-used.xbel): the applications used most recently, and an application's
// recent documents. Both only read, read the file afresh at each call and keep nothing; the file
// is read only up to a size cap, and any fault reads as an empty list.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Sources/Applications/RecentApplicationsReader.h"

#include <cstddef>
#include <functional>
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
} // namespace LiveRecentDocumentsStore

} // namespace vorlane
