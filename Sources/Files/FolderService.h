// How the folder source reaches the file system: whether a held folder exists, opening a folder
// or file, and listing a folder. Listing is asynchronous and bounded, so a folder of a hundred
// thousand entries is read away from the bar's thread and never whole.
#pragma once

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Files/FolderEntryDescriptor.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Called on the main thread; nothing fails.
class FolderService {
public:
    // A FolderService.
    static constexpr std::string_view serviceKey = HostServiceKeys::folderService;
    // A membership reader of the folder source, in the global context.
    static constexpr std::string_view membershipKey = HostServiceKeys::folderMembership;

    virtual ~FolderService() = default;

    // Whether a folder exists at the path now.
    virtual bool exists(const std::string& path) const = 0;
    // Opens the path with the desktop (a folder in the file manager, a file with the default
    // application of its type, never run itself); true when it was opened.
    virtual platform::Task<bool> open(std::string path) = 0;
    // At most `limit` entries of the folder, in the order the service reads them; empty when the
    // folder has none or cannot be read. The reading happens off the main thread and stops once
    // `limit` entries are read; the answer arrives back on the main thread (OffMainFolderListing
    // does this for a blocking reader).
    virtual platform::Task<std::vector<FolderEntryDescriptor>> entries(std::string path,
                                                                       std::size_t limit) = 0;
};

} // namespace vorlane
