// The folder source's live service: whether a held folder exists, opening a folder or an entry
// with the desktop, and listing a folder's visible entries. A listing reads at most the asked
// number of entries on a worker, so a huge folder or a dead network mount never holds the bar's
// thread; the kind of each entry comes from its content type guessed by name, which reads
// nothing of the file.
#pragma once

#include "Hosting/Files/DesktopOpener.h"
#include "Platform/Scheduling/Worker.h"
#include "Sources/Files/FolderService.h"
#include "Sources/Files/OffMainFolderListing.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vorlane {

// The blocking read behind a listing: one level of the folder, names beginning with "." left
// out, entries that lead nowhere (a broken symbolic link) left out, at most `limit` entries kept,
// then sorted by name as a file manager sorts them (case-insensitive, numbers by value). A
// symbolic link is listed under its own name and path, with its target's kind. An unreadable
// folder is an empty list. Runs on any thread.
std::vector<FolderEntryDescriptor> readFolderEntries(const std::string& folder, std::size_t limit);

// The readable description of the content type a file of this name and kind would have
// ("PDF document", "Folder"), from the name alone; absent when the desktop knows no description.
std::optional<std::string> contentKindByName(const std::string& name, bool isDirectory);

class LiveFolderService final : public FolderService {
public:
    // The worker and the opener must outlive the service.
    LiveFolderService(platform::Worker& worker, DesktopOpener& opener);

    // True only for a folder (a symbolic link to one counts); a plain file answers false.
    bool exists(const std::string& path) const override;
    platform::Task<bool> open(std::string path) override;
    platform::Task<std::vector<FolderEntryDescriptor>> entries(std::string path,
                                                               std::size_t limit) override;

private:
    DesktopOpener* opener_;
    OffMainFolderListing listing_;
};

} // namespace vorlane
